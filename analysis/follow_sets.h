// FOLLOW of every rule: the tokens that the uses of its name in the
// reachable rules are followed by, joined over the graph of rules whose end
// a use reaches, and end of input for the start symbol.
#pragma once

#include <vector>

#include "analysis/grammar_tree.h"
#include "analysis/node_sets.h"
#include "analysis/token_sets.h"

namespace gramvik::analysis {

// By RuleId, end of input as the id after the last token; empty for a
// rule that is not reachable. The sets are made with `setUnion`.
std::vector<TokenSet> ruleFollows(const GrammarTree& tree, const NodeSets& nodeSets, RuleId start, SetUnion& setUnion);

}  // namespace gramvik::analysis
