#include "analysis/first_sets.h"

namespace gramvik::analysis {

std::vector<TokenSet> ruleFirsts(const Corners& corners, const Components& leftCornerComponents, SetPool& pool,
                                 SetUnion& setUnion) {
  return closeOverGraph(corners.leftCorners, leftCornerComponents, pool, setUnion,
                        [&corners](std::uint32_t r, SetUnion& u) {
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
        const RuleId rule = tree.names[node.symbol].rule;
        if (rule != None) first[*n] = ruleFirst[rule];
        break;
      }
      case NodeKind::Option:
      case NodeKind::Repetition: first[*n] = first[tree.childrenOf(*n)[0]]; break;
      case NodeKind::Alternative:
        for (NodeIndex factor : tree.childrenOf(*n)) {
          setUnion.add(pool, first[factor]);
          if (!nullable.node[factor]) break;
        }
        first[*n] = setUnion.take(pool);
        break;
      case NodeKind::Expression:
        for (NodeIndex alternative : tree.childrenOf(*n)) setUnion.add(pool, first[alternative]);
        first[*n] = setUnion.take(pool);
        break;
    }
  }
  return first;
}

}  // namespace gramvik::analysis
