/*
 * Runs the check and then the analysis, which takes the check's result, and turns exceptions into
 * a failure text, so that the caller gets an Analysed with uri and generation either way.
 */
#include "lsp/document_analysis.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <new>

#include "analysis/analyse.h"
#include "checker/check_engine.h"

namespace gramvik::lsp {

Analysed analyseDocument(const AnalysisJob& job, ThreadPool& pool) {
  Analysed found;
  found.uri = job.uri;
  found.generation = job.generation;
  try {
    found.check = checkText(job.text, Encoding::Utf8, LineEnds::AsGiven, pool);
    found.analysis = analysis::analyseText(job.text, Encoding::Utf8, LineEnds::AsGiven, found.check, pool);
  } catch (const std::bad_alloc&) {
    // Caught ahead of std::exception, its base, to give the system's message for lack of memory.
    found.failure = std::strerror(ENOMEM);
  } catch (const std::exception& failure) {
    found.failure = failure.what();
  }
  return found;
}

}  // namespace gramvik::lsp
