// Checks one grammar file and reports on standard output.
#pragma once

#include "cli/options.h"

namespace gramvik::cli {

// Exit status: 0 when the Error area stays empty, 1 when it holds a line,
// 2 when the input cannot be read or the report cannot be written.
int checkCommand(const Options& options);

}  // namespace gramvik::cli
