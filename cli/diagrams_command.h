// --diagrams DIR: the syntax diagram of every rule of a grammar that passed
// the check, as DIR/NAME.svg, and all of them in DIR/index.html.
#pragma once

#include <string_view>

#include "checker/check_result.h"
#include "checker/thread_pool.h"
#include "cli/options.h"

namespace gramvik::cli {

// `text` is the whole grammar as read, `result` its check. Returns 0, or 2
// when the folder or a file in it could not be written, which it tells on
// standard error. A grammar with a faulty line gets no diagram.
int drawDiagrams(std::string_view text, const Options& options, const CheckResult& result, ThreadPool& pool);

}  // namespace gramvik::cli
