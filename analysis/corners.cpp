#include "analysis/corners.h"

#include <vector>

namespace gramvik::analysis {
namespace {

// The factors of an alternative up to its first that is not nullable.
template <class OnFactor>
void forEachLeadingFactor(const GrammarTree& tree, NodeIndex alternative, const DerivationFlags& nullable,
                          OnFactor&& onFactor) {
  for (NodeIndex factor : tree.childrenOf(alternative)) {
    onFactor(factor);
    if (!nullable.node[factor]) return;
  }
}

// The factors of an alternative that can derive something alone: all when
// all are nullable, the one that is not when only one is not, else none.
template <class OnFactor>
void forEachSingleFactor(const GrammarTree& tree, NodeIndex alternative, const DerivationFlags& nullable,
                         OnFactor&& onFactor) {
  NodeIndex required = None;
  for (NodeIndex factor : tree.childrenOf(alternative)) {
    if (nullable.node[factor]) continue;
    if (required != None) return;
    required = factor;
  }
  if (required != None) {
    onFactor(required);
    return;
  }
  for (NodeIndex factor : tree.childrenOf(alternative)) onFactor(factor);
}

enum class Walk { Start, Singles };

// Walks rule r from its expression into the parts that `walk` follows,
// handing each Name and Terminal reached to onLeaf.
template <class OnLeaf>
void walkRule(const GrammarTree& tree, RuleId r, const DerivationFlags& nullable, Walk walk,
              std::vector<NodeIndex>& stack, OnLeaf&& onLeaf) {
  const auto push = [&stack](NodeIndex n) { stack.push_back(n); };
  stack.assign(1, tree.rules[r].expression);
  while (!stack.empty()) {
    const NodeIndex n = stack.back();
    stack.pop_back();
    const Node& node = tree.nodes[n];
    switch (node.kind) {
      case NodeKind::Expression:
      case NodeKind::Option:
      case NodeKind::Repetition:
        for (NodeIndex child : tree.childrenOf(n)) push(child);
        break;
      case NodeKind::Alternative:
        if (walk == Walk::Start)
          forEachLeadingFactor(tree, n, nullable, push);
        else
          forEachSingleFactor(tree, n, nullable, push);
        break;
      case NodeKind::Name:
      case NodeKind::Terminal: onLeaf(node); break;
      case NodeKind::EmptyTerminal: break;
    }
  }
}

}  // namespace

Corners cornersOf(const GrammarTree& tree, const RuleForest& forest, const DerivationFlags& nullable,
                  ThreadPool& pool) {
  const auto listOf = [&](Walk walk, NodeKind leaf) {
    return ruleListsOf(forest, pool, [&tree, &nullable, walk, leaf](RuleId r, std::vector<std::uint32_t>& out) {
      thread_local std::vector<NodeIndex> stack;
      walkRule(tree, r, nullable, walk, stack, [&](const Node& node) {
        if (node.kind != leaf) return;
        if (leaf == NodeKind::Terminal) {
          out.push_back(node.symbol);
        } else if (const RuleId used = tree.names[node.symbol].rule; used != None) {
          out.push_back(used);
        }
      });
    });
  };
  return Corners{listOf(Walk::Start, NodeKind::Terminal), listOf(Walk::Start, NodeKind::Name),
                 listOf(Walk::Singles, NodeKind::Name)};
}

}  // namespace gramvik::analysis
