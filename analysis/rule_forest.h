// The rules' trees as the analysis walks them: every node of every rule in
// pre-order, rule after rule, with each node's parent, and every use of a
// rule's name with the rule it stands in. Walking `order` forwards visits a
// parent before its children, backwards the children first: the passes are
// loops, whatever the nesting.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "analysis/grammar_tree.h"
#include "checker/thread_pool.h"

namespace gramvik::analysis {

struct RuleForest {
  std::vector<NodeIndex> order;
  std::vector<std::size_t> ruleBegin;  // rule r's nodes are order[ruleBegin[r], ruleBegin[r + 1])
  std::vector<NodeIndex> parent;       // None for a rule's expression and for nodes of no rule

  std::span<const NodeIndex> nodesOf(RuleId rule) const noexcept {
    return {order.data() + ruleBegin[rule], ruleBegin[rule + 1] - ruleBegin[rule]};
  }
};

RuleForest forestOf(const GrammarTree& tree, ThreadPool& pool);

// Lists of ids, one list for each rule, stored end to end.
struct RuleLists {
  std::vector<std::size_t> begin;  // list r is items[begin[r], begin[r + 1])
  std::vector<std::uint32_t> items;

  std::span<const std::uint32_t> operator[](std::size_t r) const noexcept {
    return {items.data() + begin[r], begin[r + 1] - begin[r]};
  }
};

// Every Name node that stands for a rule, listed under that rule, each with
// the rule it is in.
struct NameUses {
  RuleLists nodes;
  std::vector<RuleId> owner;  // beside nodes.items
};

NameUses nameUsesOf(const GrammarTree& tree, const RuleForest& forest);

// The rules cut into blocks of about equal work, for the pool.
std::vector<RuleId> ruleBlocks(const RuleForest& forest, std::size_t blocks);

// Runs body(first, last) on the rules [first, last) of each block, on the pool.
template <class Body>
void forEachRuleBlock(const RuleForest& forest, ThreadPool& pool, Body&& body) {
  const std::vector<RuleId> bounds = ruleBlocks(forest, 4 * static_cast<std::size_t>(pool.size()));
  pool.forEach(bounds.size() - 1, [&](std::size_t b) { body(bounds[b], bounds[b + 1]); });
}

// Lists made for every rule, block by block on the pool: list(rule, out)
// appends rule's items to out.
template <class List>
RuleLists ruleListsOf(const RuleForest& forest, ThreadPool& pool, List&& list) {
  const std::size_t rules = forest.ruleBegin.size() - 1;
  const std::vector<RuleId> bounds = ruleBlocks(forest, 4 * static_cast<std::size_t>(pool.size()));
  std::vector<std::vector<std::uint32_t>> items(bounds.size() - 1);
  RuleLists lists;
  lists.begin.assign(rules + 1, 0);
  pool.forEach(bounds.size() - 1, [&](std::size_t b) {
    for (RuleId r = bounds[b]; r < bounds[b + 1]; ++r) {
      list(r, items[b]);
      lists.begin[r + 1] = items[b].size();
    }
  });
  std::size_t offset = 0;
  for (std::size_t b = 0; b + 1 < bounds.size(); ++b) {
    for (RuleId r = bounds[b]; r < bounds[b + 1]; ++r) lists.begin[r + 1] += offset;
    offset += items[b].size();
  }
  lists.items.reserve(offset);
  for (auto& block : items) lists.items.insert(lists.items.end(), block.begin(), block.end());
  return lists;
}

}  // namespace gramvik::analysis
