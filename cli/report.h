// Writes the result of a check in one of the command line's three forms:
// the Error area and the tables as text, editor-style lines, or the
// members of the JSON object. The pieces are formatted on the threads of
// the pool and written in order.
#pragma once

#include "checker/check_result.h"
#include "cli/output.h"

namespace gramvik::cli {

void writeReport(const CheckResult& result, Output& output);

}  // namespace gramvik::cli
