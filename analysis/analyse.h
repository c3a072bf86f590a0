// The analysis of a grammar: whether a recursive-descent parser can be
// written from it (the LL(1) conditions), and the rules that can never take
// part in a sentence. It runs on a grammar whose check passed the gate, and
// reads the lines as the check did.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "analysis/analysis_result.h"
#include "analysis/tree_building.h"
#include "checker/check_engine.h"

namespace gramvik::analysis {

// Analyses `text`, whose check is `check`. The start symbol is `start`
// (UTF-8, compared ignoring case) when given, else the name of the first
// rule line. Lines are cut into chunks of about `chunkBytes`, each read on
// the pool; the result does not depend on either.
AnalysisResult analyseText(std::string_view text, Encoding encoding, LineEnds lineEnds, const CheckResult& check,
                           ThreadPool& pool, std::optional<std::string_view> start = std::nullopt,
                           std::size_t chunkBytes = TreeChunkBytes);

// The same, of the grammar whose tree is `tree`, built from a text whose
// check is `check`; the tree becomes the result's. When the check did not
// pass its gate there is no tree, and nothing is analysed.
AnalysisResult analyseTree(GrammarTree tree, const CheckResult& check, ThreadPool& pool,
                           std::optional<std::string_view> start = std::nullopt);

}  // namespace gramvik::analysis
