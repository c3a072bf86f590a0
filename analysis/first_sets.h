// FIRST, the tokens a node's sentences can begin with: for the rules, their
// start tokens joined over the graph of left corners; for every node of a
// rule, from its children up, the rules' sets shared where a node's set is
// one of theirs.
#pragma once

#include <vector>

#include "analysis/components.h"
#include "analysis/corners.h"
#include "analysis/derivation_flags.h"
#include "analysis/grammar_tree.h"
#include "analysis/rule_forest.h"
#include "analysis/token_sets.h"

namespace gramvik::analysis {

std::vector<TokenSet> ruleFirsts(const Corners& corners, const Components& leftCornerComponents, SetPool& pool,
                                 SetUnion& setUnion);

// By NodeIndex; empty for nodes of no rule.
std::vector<TokenSet> nodeFirsts(const GrammarTree& tree, const RuleForest& forest, const DerivationFlags& nullable,
                                 const std::vector<TokenSet>& ruleFirst, SetPool& pool, SetUnion& setUnion);

}  // namespace gramvik::analysis
