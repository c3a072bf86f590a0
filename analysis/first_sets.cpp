#include "analysis/first_sets.h"

#include "analysis/block_sets.h"

namespace gramvik::analysis {
namespace {

// F of node n from those of its children.
TokenSet firstOf(const GrammarTree& tree, const RuleForest& forest, NodeIndex n, const DerivationFlags& nullable,
                 const std::vector<TokenSet>& ruleFirst, const std::vector<TokenSet>& first, SetUnion& setUnion) {
  const Node& node = tree.nodes[n];
  switch (node.kind) {
    case NodeKind::Terminal: return TokenSet{node.symbol, 1};
    case NodeKind::EmptyTerminal: return {};
    case NodeKind::Name: {
      const RuleId rule = forest.ruleOf(node);
      return rule != None ? ruleFirst[rule] : TokenSet{};
    }
    case NodeKind::Option:
    case NodeKind::Repetition: return first[tree.childrenOf(n)[0]];
    case NodeKind::Alternative: {
      // The only alternative of a rule's expression begins as the rule does.
      if (const NodeIndex parent = forest.parent[n];
          forest.parent[parent] == None && tree.nodes[parent].childCount == 1)
        return ruleFirst[forest.ruleOfExpression(parent)];
      for (NodeIndex factor : tree.childrenOf(n)) {
        setUnion.add(first[factor]);
        if (!nullable.node[factor]) break;
      }
      return setUnion.take();
    }
    case NodeKind::Expression:
      if (forest.parent[n] == None) return ruleFirst[forest.ruleOfExpression(n)];
      for (NodeIndex alternative : tree.childrenOf(n)) setUnion.add(first[alternative]);
      return setUnion.take();
  }
  return {};
}

}  // namespace

std::vector<TokenSet> ruleFirsts(const Corners& corners, const Components& leftCornerComponents, SetUnion& setUnion) {
  return closeOverGraph(corners.leftCorners, leftCornerComponents, setUnion, [&corners](std::uint32_t r, SetUnion& u) {
    for (TokenId token : corners.firstTokens[r]) u.addId(token);
  });
}

std::vector<TokenSet> nodeFirsts(const GrammarTree& tree, const RuleForest& forest, const DerivationFlags& nullable,
                                 const std::vector<TokenSet>& ruleFirst, SetPool& pool, ThreadPool& threads) {
  std::vector<TokenSet> first(tree.nodes.size());
  const auto ids = static_cast<std::uint32_t>(tree.tokens.size() + 1);
  makeSetsInBlocks(forest, threads, pool, ids, first, [&](RuleId from, RuleId to, SetUnion& setUnion) {
    for (RuleId r = to; r-- > from;) {
      const auto nodes = forest.nodesOf(r);
      for (auto n = nodes.rbegin(); n != nodes.rend(); ++n)
        first[*n] = firstOf(tree, forest, *n, nullable, ruleFirst, first, setUnion);
    }
  });
  return first;
}

}  // namespace gramvik::analysis
