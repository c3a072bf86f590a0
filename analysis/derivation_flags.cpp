#include "analysis/derivation_flags.h"

#include <algorithm>
#include <utility>

namespace gramvik::analysis {
namespace {

// The two differ only in their leaves: a terminal and an undefined name are
// productive but not nullable; `""`, options and repetitions are both.
DerivationFlags leastFixedPoint(const GrammarTree& tree, const RuleForest& forest, const NameUses& uses,
                                bool terminalsHold) {
  DerivationFlags flags{std::vector<std::uint8_t>(tree.nodes.size(), 0),
                        std::vector<std::uint8_t>(tree.rules.size(), 0)};
  std::vector<std::uint32_t> missing(tree.nodes.size(), 0);  // factors of an alternative not yet true
  std::vector<NodeIndex> work;
  const auto mark = [&](NodeIndex n) {
    if (flags.node[n]) return;
    flags.node[n] = 1;
    work.push_back(n);
  };
  for (NodeIndex n : forest.order) {
    const Node& node = tree.nodes[n];
    switch (node.kind) {
      case NodeKind::Expression: break;
      case NodeKind::Alternative:
        missing[n] = node.childCount;
        if (node.childCount == 0) mark(n);
        break;
      case NodeKind::Option:
      case NodeKind::Repetition:
      case NodeKind::EmptyTerminal: mark(n); break;
      case NodeKind::Terminal:
        if (terminalsHold) mark(n);
        break;
      case NodeKind::Name:
        if (terminalsHold && tree.names[node.symbol].rule == None) mark(n);
        break;
    }
  }

  std::vector<std::pair<NodeIndex, RuleId>> roots;
  for (RuleId r = 0; r < tree.rules.size(); ++r) roots.emplace_back(tree.rules[r].expression, r);
  std::sort(roots.begin(), roots.end());

  while (!work.empty()) {
    const NodeIndex n = work.back();
    work.pop_back();
    const NodeIndex parent = forest.parent[n];
    if (parent == None) {
      const RuleId r = std::lower_bound(roots.begin(), roots.end(), std::pair{n, RuleId{0}})->second;
      flags.rule[r] = 1;
      for (NodeIndex use : uses.nodes[r]) mark(use);
      continue;
    }
    switch (tree.nodes[parent].kind) {
      case NodeKind::Alternative:
        if (--missing[parent] == 0) mark(parent);
        break;
      case NodeKind::Expression: mark(parent); break;
      default: break;  // an option or a repetition is true already
    }
  }
  return flags;
}

}  // namespace

DerivationFlags nullableOf(const GrammarTree& tree, const RuleForest& forest, const NameUses& uses) {
  return leastFixedPoint(tree, forest, uses, false);
}

DerivationFlags productiveOf(const GrammarTree& tree, const RuleForest& forest, const NameUses& uses) {
  return leastFixedPoint(tree, forest, uses, true);
}

}  // namespace gramvik::analysis
