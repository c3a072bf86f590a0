// The rules' trees as the analysis walks them: every node of every rule in
// pre-order, rule after rule, with each node's parent, and the rules cut
// into blocks of about equal work, which every pass over the nodes shares,
// each block on a thread of its own. Walking `order` forwards visits a
// parent before its children, backwards the children first: the passes are
// loops, whatever the nesting.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "analysis/grammar_tree.h"
#include "analysis/node_array.h"
#include "analysis/parallel_for.h"
#include "checker/thread_pool.h"

namespace gramvik::analysis {

struct RuleForest {
  NodeArray<NodeIndex> order;
  std::vector<std::size_t> ruleBegin;  // rule r's nodes are order[ruleBegin[r], ruleBegin[r + 1])
  NodeArray<NodeIndex> parent;         // by NodeIndex, for the nodes of rules; None for a rule's expression
  std::vector<RuleId> ruleOfName;      // by NameId, kept apart from the names' texts so that look-ups stay close
  std::vector<std::pair<NodeIndex, RuleId>> roots;  // each rule's expression, sorted
  std::vector<RuleId> blocks;                       // block b is the rules [blocks[b], blocks[b + 1])

  // The rule a Name node stands for; None for an undefined name and for
  // every other node.
  RuleId ruleOf(const Node& node) const noexcept {
    return node.kind == NodeKind::Name ? ruleOfName[node.symbol] : None;
  }

  // The rule whose expression `expression` is.
  RuleId ruleOfExpression(NodeIndex expression) const noexcept;

  std::span<const NodeIndex> nodesOf(RuleId rule) const noexcept {
    return {order.data() + ruleBegin[rule], ruleBegin[rule + 1] - ruleBegin[rule]};
  }
  std::size_t blockCount() const noexcept { return blocks.size() - 1; }
};

RuleForest forestOf(const GrammarTree& tree, ThreadPool& pool);

// Runs body(block, first, last) for the rules [first, last) of each block,
// on the pool.
template <class Body>
void forEachRuleBlock(const RuleForest& forest, ThreadPool& pool, Body&& body) {
  parallelFor(pool, forest.blockCount(), [&](std::size_t b) { body(b, forest.blocks[b], forest.blocks[b + 1]); });
}

// Lists of ids, one list for each rule, stored end to end.
struct RuleLists {
  std::vector<std::size_t> begin;  // list r is items[begin[r], begin[r + 1])
  std::vector<std::uint32_t> items;

  std::span<const std::uint32_t> operator[](std::size_t r) const noexcept {
    return {items.data() + begin[r], begin[r + 1] - begin[r]};
  }
};

// Lists made block by block: each block appends the items of its rules in
// their order, and says where each rule's end.
class BlockLists {
 public:
  BlockLists(const RuleForest& forest) : forest_(forest), items_(forest.blockCount()) {
    lists_.begin.assign(forest.ruleBegin.size(), 0);
  }
  std::vector<std::uint32_t>& of(std::size_t block) { return items_[block].value; }
  // Rule r of block b has its items appended.
  void endRule(std::size_t block, RuleId r) { lists_.begin[r + 1] = items_[block].value.size(); }
  RuleLists join() &&;

 private:
  const RuleForest& forest_;
  std::vector<Apart<std::vector<std::uint32_t>>> items_;
  RuleLists lists_;
};

// Lists made for every rule, block by block on the pool: list(rule, out)
// appends rule's items to out.
template <class List>
RuleLists ruleListsOf(const RuleForest& forest, ThreadPool& pool, List&& list) {
  BlockLists lists(forest);
  forEachRuleBlock(forest, pool, [&](std::size_t b, RuleId first, RuleId last) {
    for (RuleId r = first; r < last; ++r) {
      list(r, lists.of(b));
      lists.endRule(b, r);
    }
  });
  return std::move(lists).join();
}

}  // namespace gramvik::analysis
