#include "analysis/rule_forest.h"

#include <algorithm>

namespace gramvik::analysis {
namespace {

// A line's nodes are one run, in pre-order, from its expression up to the
// next line's; the rules' own expressions of several lines come after all.
struct LineRuns {
  explicit LineRuns(const GrammarTree& tree) : tree_(tree) {
    std::size_t merged = 0;
    for (const Rule& rule : tree.rules) merged += rule.definitionCount > 1 ? 1 : 0;
    firstMerged_ = tree.nodes.size() - merged;
  }
  NodeIndex begin(std::uint32_t line) const { return tree_.lines[line].expression; }
  NodeIndex end(std::uint32_t line) const {
    return line + 1 < tree_.lines.size() ? tree_.lines[line + 1].expression : static_cast<NodeIndex>(firstMerged_);
  }

 private:
  const GrammarTree& tree_;
  std::size_t firstMerged_;
};

std::size_t sizeOf(const GrammarTree& tree, const LineRuns& runs, RuleId r) {
  const auto lines = tree.definitionsOf(r);
  if (lines.size() == 1) return runs.end(lines[0]) - runs.begin(lines[0]);
  std::size_t size = 1;
  for (std::uint32_t line : lines) size += runs.end(line) - runs.begin(line) - 1;
  return size;
}

void fillRule(const GrammarTree& tree, const LineRuns& runs, RuleId r, RuleForest& forest) {
  NodeIndex* out = forest.order.data() + forest.ruleBegin[r];
  const auto lines = tree.definitionsOf(r);
  if (lines.size() == 1) {
    for (NodeIndex n = runs.begin(lines[0]); n < runs.end(lines[0]); ++n) *out++ = n;
  } else {
    // The lines' own expressions give way to the rule's.
    *out++ = tree.rules[r].expression;
    for (std::uint32_t line : lines)
      for (NodeIndex n = runs.begin(line) + 1; n < runs.end(line); ++n) *out++ = n;
  }
  const auto nodes = forest.nodesOf(r);
  forest.parent[nodes.front()] = None;
  for (NodeIndex node : nodes)
    for (NodeIndex child : tree.childrenOf(node)) forest.parent[child] = node;
}

// Blocks of about equal numbers of nodes, several for each thread, so that
// no thread waits long for an uneven one.
std::vector<RuleId> blocksOf(const RuleForest& forest, std::size_t blocks) {
  const std::size_t rules = forest.ruleBegin.size() - 1;
  std::vector<RuleId> bounds{0};
  if (rules == 0) return bounds;
  const std::size_t share = forest.ruleBegin.back() / blocks + 1;
  for (RuleId r = 0; r < rules; ++r)
    if (forest.ruleBegin[r + 1] - forest.ruleBegin[bounds.back()] >= share) bounds.push_back(r + 1);
  if (bounds.back() != rules) bounds.push_back(static_cast<RuleId>(rules));
  return bounds;
}

// Rules of one line have their expressions in line order, which is theirs;
// those of several lines have theirs after every line's nodes, in their
// order too.
std::vector<std::pair<NodeIndex, RuleId>> rootsOf(const GrammarTree& tree) {
  std::vector<std::pair<NodeIndex, RuleId>> roots;
  roots.reserve(tree.rules.size());
  for (int merged = 0; merged < 2; ++merged)
    for (RuleId r = 0; r < tree.rules.size(); ++r)
      if ((tree.rules[r].definitionCount > 1) == (merged == 1)) roots.emplace_back(tree.rules[r].expression, r);
  if (!std::is_sorted(roots.begin(), roots.end())) std::sort(roots.begin(), roots.end());
  return roots;
}

}  // namespace

RuleForest forestOf(const GrammarTree& tree, ThreadPool& pool) {
  const LineRuns runs(tree);
  RuleForest forest;
  forest.ruleBegin.assign(tree.rules.size() + 1, 0);
  for (RuleId r = 0; r < tree.rules.size(); ++r) forest.ruleBegin[r + 1] = forest.ruleBegin[r] + sizeOf(tree, runs, r);
  forest.order = NodeArray<NodeIndex>(forest.ruleBegin.back());
  forest.parent = NodeArray<NodeIndex>(tree.nodes.size());
  forest.roots = rootsOf(tree);
  forest.ruleOfName.reserve(tree.names.size());
  for (const Name& name : tree.names) forest.ruleOfName.push_back(name.rule);
  forest.blocks = blocksOf(forest, 4 * static_cast<std::size_t>(pool.size()));
  forEachRuleBlock(forest, pool, [&](std::size_t, RuleId first, RuleId last) {
    for (RuleId r = first; r < last; ++r) fillRule(tree, runs, r, forest);
  });
  return forest;
}

RuleId RuleForest::ruleOfExpression(NodeIndex expression) const noexcept {
  return std::lower_bound(roots.begin(), roots.end(), std::pair{expression, RuleId{0}})->second;
}

RuleLists BlockLists::join() && {
  std::size_t offset = 0;
  for (std::size_t b = 0; b < items_.size(); ++b) {
    for (RuleId r = forest_.blocks[b]; r < forest_.blocks[b + 1]; ++r) lists_.begin[r + 1] += offset;
    offset += items_[b].value.size();
  }
  lists_.items.reserve(offset);
  for (const auto& block : items_) lists_.items.insert(lists_.items.end(), block.value.begin(), block.value.end());
  return std::move(lists_);
}

}  // namespace gramvik::analysis
