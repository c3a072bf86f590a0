// What the libraries find in one text of a document: the check, and the
// analysis of what passed it. This is the one place where a document's
// text is read into a grammar.
#pragma once

#include <cstdint>
#include <string>

#include "analysis/analysis_result.h"
#include "checker/check_result.h"
#include "checker/thread_pool.h"

namespace gramvik::lsp {

// A document's text to analyse, one line a line of the document.
struct AnalysisJob {
  std::string uri;
  std::uint64_t generation = 0;  // of the document's text, one more for each change
  std::string text;
};

struct Analysed {
  std::string uri;
  std::uint64_t generation = 0;
  CheckResult check;
  analysis::AnalysisResult analysis;
  std::string failure;  // why nothing was found, when the system failed
};

Analysed analyseDocument(const AnalysisJob& job, ThreadPool& pool);

}  // namespace gramvik::lsp
