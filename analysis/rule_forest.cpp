#include "analysis/rule_forest.h"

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
  for (NodeIndex node : forest.nodesOf(r))
    for (NodeIndex child : tree.childrenOf(node)) forest.parent[child] = node;
}

}  // namespace

RuleForest forestOf(const GrammarTree& tree, ThreadPool& pool) {
  const LineRuns runs(tree);
  RuleForest forest;
  forest.ruleBegin.assign(tree.rules.size() + 1, 0);
  for (RuleId r = 0; r < tree.rules.size(); ++r) forest.ruleBegin[r + 1] = forest.ruleBegin[r] + sizeOf(tree, runs, r);
  forest.order.resize(forest.ruleBegin.back());
  forest.parent.assign(tree.nodes.size(), None);
  forEachRuleBlock(forest, pool, [&](RuleId first, RuleId last) {
    for (RuleId r = first; r < last; ++r) fillRule(tree, runs, r, forest);
  });
  return forest;
}

std::vector<RuleId> ruleBlocks(const RuleForest& forest, std::size_t blocks) {
  const std::size_t rules = forest.ruleBegin.size() - 1;
  std::vector<RuleId> bounds{0};
  if (rules == 0) return bounds;
  const std::size_t share = forest.order.size() / blocks + 1;
  for (RuleId r = 0; r < rules; ++r)
    if (forest.ruleBegin[r + 1] - forest.ruleBegin[bounds.back()] >= share) bounds.push_back(r + 1);
  if (bounds.back() != rules) bounds.push_back(static_cast<RuleId>(rules));
  return bounds;
}

NameUses nameUsesOf(const GrammarTree& tree, const RuleForest& forest) {
  const std::size_t rules = tree.rules.size();
  NameUses uses;
  uses.nodes.begin.assign(rules + 1, 0);
  const auto ruleOf = [&tree](NodeIndex n) {
    const Node& node = tree.nodes[n];
    return node.kind == NodeKind::Name ? tree.names[node.symbol].rule : None;
  };
  for (NodeIndex n : forest.order)
    if (const RuleId used = ruleOf(n); used != None) ++uses.nodes.begin[used + 1];
  for (std::size_t r = 0; r < rules; ++r) uses.nodes.begin[r + 1] += uses.nodes.begin[r];
  uses.nodes.items.resize(uses.nodes.begin.back());
  uses.owner.resize(uses.nodes.begin.back());
  std::vector<std::size_t> next(uses.nodes.begin.begin(), uses.nodes.begin.end() - 1);
  for (RuleId owner = 0; owner < rules; ++owner) {
    for (NodeIndex n : forest.nodesOf(owner)) {
      const RuleId used = ruleOf(n);
      if (used == None) continue;
      uses.nodes.items[next[used]] = n;
      uses.owner[next[used]++] = owner;
    }
  }
  return uses;
}

}  // namespace gramvik::analysis
