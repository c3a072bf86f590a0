// Checks one grammar file and then analyses it, reporting both on standard
// output: the input is read whole, once, and its lines read again by the
// analysis.
#pragma once

#include <string>

#include "checker/thread_pool.h"
#include "cli/options.h"

namespace gramvik::cli {

// Exit status: 0 when the Error area stays empty and the analysis finds no
// warning or error, 1 otherwise, 2 when the input cannot be read, the
// report cannot be written, or no rule defines the start symbol asked for.
int analyzeCommand(const Options& options, int fd, const std::string& inputName, ThreadPool& pool);

}  // namespace gramvik::cli
