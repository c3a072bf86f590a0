// Nullable (the node derives the empty sequence) and productive (some
// sequence of tokens derives from it), each the least fixed point of its
// rules. One sweep from the children up takes the name of a rule not yet
// swept for false; then each rule found true makes its uses true, which
// climb towards their rule's expression as far as they change something.
// A node becomes true once at most, so each costs about one pass over the
// nodes, however the rules depend on each other.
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
