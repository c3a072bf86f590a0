// Nullable (the node derives the empty sequence) and productive (some
// sequence of tokens derives from it), each the least fixed point of its
// rules, found by propagation: a node is taken once, when it becomes true,
// and tells its parent, or, for a rule's expression, every use of the
// rule's name. So each costs one pass over the nodes, however the rules
// depend on each other.
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/grammar_tree.h"
#include "analysis/rule_forest.h"

namespace gramvik::analysis {

struct DerivationFlags {
  std::vector<std::uint8_t> node;  // by NodeIndex; false for nodes of no rule
  std::vector<std::uint8_t> rule;  // by RuleId
};

DerivationFlags nullableOf(const GrammarTree& tree, const RuleForest& forest, const NameUses& uses);
DerivationFlags productiveOf(const GrammarTree& tree, const RuleForest& forest, const NameUses& uses);

}  // namespace gramvik::analysis
