// An open document as the server holds it: its text as the client edits
// it, the symbols of its lines, and the latest analysis of its text once
// the analysing thread has made it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lsp/document_analysis.h"
#include "lsp/document_text.h"
#include "lsp/json_rpc.h"
#include "lsp/line_index.h"
#include "lsp/symbol_queries.h"

namespace gramvik::lsp {

struct Document;

// A request that needs the analysis of the text it was asked about.
struct WaitingRequest {
  Json id;
  std::function<Json(const Document&)> answer;
};

struct Document {
  std::string uri;
  Json version;                  // the client's, as it gave it
  std::uint64_t generation = 0;  // of its text, the server's count
  DocumentText text;
  LineIndex index;
  bool posted = false;  // the analysis of this generation has been asked for
  std::shared_ptr<const Analysed> analysed;
  std::vector<WaitingRequest> waiting;

  SymbolQueries symbols() const { return {text, index}; }
  bool analysisCurrent() const noexcept { return analysed && analysed->generation == generation; }
};

}  // namespace gramvik::lsp
