// The LL(1) conditions in the reachable rules: an option's or a
// repetition's body that is nullable, or that can begin with what follows
// it; and an alternative of an expression whose director set,
// D(a) = F(a) ∪ (L(x) when a is nullable), shares tokens or end of input
// with those of the alternatives before it, one finding for each such
// alternative.
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/derivation_flags.h"
#include "analysis/finding.h"
#include "analysis/grammar_tree.h"
#include "analysis/node_sets.h"
#include "analysis/rule_forest.h"
#include "analysis/token_sets.h"
#include "checker/thread_pool.h"

namespace gramvik::analysis {

struct SetsOfNodes {
  const DerivationFlags& nullable;
  const NodeSets& nodes;
  const std::vector<TokenSet>& ruleFollow;  // in `rulePool`
  const SetPool& rulePool;
};

// The empty-body and ll1-* findings, rule by rule; end of input is the id
// after the last token.
std::vector<Finding> ll1Conflicts(const GrammarTree& tree, const RuleForest& forest,
                                  const std::vector<std::uint8_t>& reachable, const SetsOfNodes& sets,
                                  ThreadPool& pool);

}  // namespace gramvik::analysis
