// --diagrams DIR: the syntax diagram of every rule of a grammar that passed
// the check, as DIR/NAME.svg, and all of them in DIR/index.html.
#pragma once

#include <string>

#include "analysis/grammar_tree.h"
#include "checker/check_result.h"
#include "checker/thread_pool.h"
#include "cli/options.h"

namespace gramvik::cli {

// Reads the grammar from `fd` whole, reports its check as ever and then
// draws its diagrams. Exit status as the check's, or 2 when the input
// cannot be read or the folder or a file in it cannot be written.
int diagramsCommand(const Options& options, int fd, const std::string& inputName, ThreadPool& pool);

// Draws the diagrams of the rules of `tree`, the tree of the grammar whose
// check is `check`. A grammar with a faulty line gets none, which it tells
// on standard error. Returns 0, or 2 when the folder or a file in it could
// not be written, which it tells there too.
int drawDiagrams(const CheckResult& check, const analysis::GrammarTree& tree, const Options& options, ThreadPool& pool);

}  // namespace gramvik::cli
