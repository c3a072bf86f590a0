// What can come right after each node of the reachable rules. The local
// follow of a node is L(x) = own[x] ∪ (FOLLOW of its rule when reachesEnd[x]):
// the part inside the rule is made from the parents down, and FOLLOW of
// every rule is then the local follows of its uses joined over the graph of
// rules whose end a use reaches.
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/derivation_flags.h"
#include "analysis/grammar_tree.h"
#include "analysis/rule_forest.h"
#include "analysis/token_sets.h"

namespace gramvik::analysis {

struct LocalFollows {
  std::vector<TokenSet> own;             // by NodeIndex
  std::vector<std::uint8_t> reachesEnd;  // by NodeIndex
};

LocalFollows localFollowsOf(const GrammarTree& tree, const RuleForest& forest,
                            const std::vector<std::uint8_t>& reachable, const DerivationFlags& nullable,
                            const std::vector<TokenSet>& first, SetPool& pool, SetUnion& setUnion);

// By RuleId, end of input as the id after the last token; empty for a
// rule that is not reachable.
std::vector<TokenSet> ruleFollows(const GrammarTree& tree, const NameUses& uses,
                                  const std::vector<std::uint8_t>& reachable, RuleId start, const LocalFollows& local,
                                  SetPool& pool, SetUnion& setUnion);

}  // namespace gramvik::analysis
