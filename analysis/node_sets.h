// FIRST and the local follow of the nodes of the rules, rule block by rule
// block on the threads: each block makes its sets in a pool of its own,
// after the shared one, where they stay. The local follow of a node is
// L(x) = follow[x] ∪ (FOLLOW of its rule when reachesEnd[x]), made inside
// the rule from the parents down; and what each block's uses of a name
// tell of FOLLOW of its rule is gathered there, rule by rule, for FOLLOW to
// be joined from.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "analysis/derivation_flags.h"
#include "analysis/grammar_tree.h"
#include "analysis/node_array.h"
#include "analysis/rule_forest.h"
#include "analysis/token_sets.h"
#include "checker/thread_pool.h"

namespace gramvik::analysis {

// The tokens that follow the uses of a rule's name in the reachable rules
// of one block, in the block's pool.
struct FollowPart {
  RuleId rule = None;
  TokenSet tokens;
};

// A use of rule's name that reaches the end of `owner`, whose FOLLOW then
// follows it too.
struct FollowEdge {
  RuleId rule = None;
  RuleId owner = None;
  friend auto operator<=>(const FollowEdge&, const FollowEdge&) = default;
};

struct NodeSets {
  std::vector<SetPool> pools;                        // block by block
  NodeArray<TokenSet> first;                         // every node of a rule
  NodeArray<TokenSet> follow;                        // the nodes of reachable rules
  NodeArray<std::uint8_t> reachesEnd;                // the nodes of reachable rules
  std::vector<std::vector<FollowPart>> followParts;  // block by block, by rule
  std::vector<std::vector<FollowEdge>> followEdges;  // block by block, each once

  std::span<const TokenId> tokens(std::size_t block, TokenSet set) const noexcept { return pools[block][set]; }
};

// `shared` holds the rules' FIRST, and must not change while the result is
// read.
NodeSets nodeSetsOf(const GrammarTree& tree, const RuleForest& forest, const std::vector<std::uint8_t>& reachable,
                    const DerivationFlags& nullable, const std::vector<TokenSet>& ruleFirst, const SetPool& shared,
                    ThreadPool& pool);

}  // namespace gramvik::analysis
