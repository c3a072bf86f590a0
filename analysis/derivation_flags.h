// Nullable (the node derives the empty sequence) and productive (some
// sequence of tokens derives from it), each the least fixed point of its
// rules. One sweep from the children up, block by block on the threads,
// takes the name of a rule not yet swept in its block for false and keeps
// it; then each rule found true makes those names true, which climb towards
// their rule's expression as far as they change something. A node becomes
// true once at most, so each costs about one pass over the nodes, however
// the rules depend on each other.
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/grammar_tree.h"
#include "analysis/node_array.h"
#include "analysis/rule_forest.h"
#include "checker/thread_pool.h"

namespace gramvik::analysis {

struct DerivationFlags {
  NodeArray<std::uint8_t> node;    // by NodeIndex, for the nodes of rules
  std::vector<std::uint8_t> rule;  // by RuleId
};

struct Derivations {
  DerivationFlags nullable, productive;
};

Derivations derivationsOf(const GrammarTree& tree, const RuleForest& forest, ThreadPool& pool);

}  // namespace gramvik::analysis
