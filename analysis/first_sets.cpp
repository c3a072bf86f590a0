#include "analysis/first_sets.h"

namespace gramvik::analysis {

std::vector<TokenSet> ruleFirsts(const Corners& corners, const Components& leftCornerComponents, SetUnion& setUnion) {
  return closeOverGraph(corners.leftCorners, leftCornerComponents, setUnion, [&corners](std::uint32_t r, SetUnion& u) {
    for (TokenId token : corners.firstTokens[r]) u.addId(token);
  });
}

std::vector<TokenSet> nodeFirsts(const GrammarTree& tree, const RuleForest& forest, const DerivationFlags& nullable,
                                 const std::vector<TokenSet>& ruleFirst, SetPool& pool, SetUnion& setUnion) {
  std::vector<TokenSet> first(tree.nodes.size());
  for (auto n = forest.order.rbegin(); n != forest.order.rend(); ++n) {
    const Node& node = tree.nodes[*n];
    switch (node.kind) {
      case NodeKind::Terminal: first[*n] = pool.singleton(node.symbol); break;
      case NodeKind::EmptyTerminal: break;
      case NodeKind::Name: {
        const RuleId rule = forest.ruleOf(node);
        if (rule != None) first[*n] = ruleFirst[rule];
        break;
      }
      case NodeKind::Option:
      case NodeKind::Repetition: first[*n] = first[tree.childrenOf(*n)[0]]; break;
      case NodeKind::Alternative:
        // The only alternative of a rule's expression begins as the rule does.
        if (const NodeIndex parent = forest.parent[*n];
            forest.parent[parent] == None && tree.nodes[parent].childCount == 1) {
          first[*n] = ruleFirst[forest.ruleOfExpression(parent)];
          break;
        }
        for (NodeIndex factor : tree.childrenOf(*n)) {
          setUnion.add(first[factor]);
          if (!nullable.node[factor]) break;
        }
        first[*n] = setUnion.take();
        break;
      case NodeKind::Expression:
        if (forest.parent[*n] == None) {
          first[*n] = ruleFirst[forest.ruleOfExpression(*n)];
          break;
        }
        for (NodeIndex alternative : tree.childrenOf(*n)) setUnion.add(first[alternative]);
        first[*n] = setUnion.take();
        break;
    }
  }
  return first;
}

}  // namespace gramvik::analysis
