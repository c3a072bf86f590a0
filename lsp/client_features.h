// What the client said at start that it can take, as far as the answers
// depend on it.
#pragma once

#include "lsp/json_rpc.h"
#include "lsp/position_encoding.h"

namespace gramvik::lsp {

struct ClientFeatures {
  PositionEncoding encoding = PositionEncoding::Utf16;
  bool prepareRename = false;
  bool hierarchicalSymbols = false;
  bool documentChanges = false;  // versioned edits of documents
};

// From the capabilities of "initialize": the encoding the client lists
// first among those it offers, UTF-16 when it offers none.
ClientFeatures clientFeaturesOf(const Json& capabilities);

}  // namespace gramvik::lsp
