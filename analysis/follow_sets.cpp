#include "analysis/follow_sets.h"

#include "analysis/components.h"

namespace gramvik::analysis {
namespace {

class LocalFollowPass {
 public:
  LocalFollowPass(const GrammarTree& tree, const DerivationFlags& nullable, const std::vector<TokenSet>& first,
                  SetPool& pool, SetUnion& setUnion, LocalFollows& local)
      : tree_(tree), nullable_(nullable), first_(first), pool_(pool), union_(setUnion), local_(local) {}

  // Gives the children of `n` their local follows from that of `n`.
  void intoChildren(NodeIndex n) {
    const Node& node = tree_.nodes[n];
    switch (node.kind) {
      case NodeKind::Expression:
      case NodeKind::Option:
        for (NodeIndex child : tree_.childrenOf(n)) copy(n, child);
        break;
      case NodeKind::Repetition: {
        // The body may come again after itself.
        const NodeIndex body = tree_.childrenOf(n)[0];
        union_.add(pool_, first_[body]);
        union_.add(pool_, local_.own[n]);
        local_.own[body] = union_.take(pool_);
        local_.reachesEnd[body] = local_.reachesEnd[n];
        break;
      }
      case NodeKind::Alternative: intoFactors(n); break;
      default: break;
    }
  }

 private:
  void copy(NodeIndex from, NodeIndex to) {
    local_.own[to] = local_.own[from];
    local_.reachesEnd[to] = local_.reachesEnd[from];
  }

  // From the last factor back: L(e_i) = F(e_i+1) ∪ (L(e_i+1) when e_i+1 is nullable).
  void intoFactors(NodeIndex alternative) {
    const auto factors = tree_.childrenOf(alternative);
    TokenSet own = local_.own[alternative];
    std::uint8_t reachesEnd = local_.reachesEnd[alternative];
    for (std::size_t i = factors.size(); i-- > 0;) {
      const NodeIndex factor = factors[i];
      local_.own[factor] = own;
      local_.reachesEnd[factor] = reachesEnd;
      if (nullable_.node[factor]) {
        union_.add(pool_, first_[factor]);
        union_.add(pool_, own);
        own = union_.take(pool_);
      } else {
        own = first_[factor];
        reachesEnd = 0;
      }
    }
  }

  const GrammarTree& tree_;
  const DerivationFlags& nullable_;
  const std::vector<TokenSet>& first_;
  SetPool& pool_;
  SetUnion& union_;
  LocalFollows& local_;
};

}  // namespace

LocalFollows localFollowsOf(const GrammarTree& tree, const RuleForest& forest,
                            const std::vector<std::uint8_t>& reachable, const DerivationFlags& nullable,
                            const std::vector<TokenSet>& first, SetPool& pool, SetUnion& setUnion) {
  LocalFollows local{std::vector<TokenSet>(tree.nodes.size()), std::vector<std::uint8_t>(tree.nodes.size(), 0)};
  LocalFollowPass pass(tree, nullable, first, pool, setUnion, local);
  for (RuleId r = 0; r < tree.rules.size(); ++r) {
    if (!reachable[r]) continue;
    local.reachesEnd[tree.rules[r].expression] = 1;
    for (NodeIndex n : forest.nodesOf(r)) pass.intoChildren(n);
  }
  return local;
}

std::vector<TokenSet> ruleFollows(const GrammarTree& tree, const NameUses& uses,
                                  const std::vector<std::uint8_t>& reachable, RuleId start, const LocalFollows& local,
                                  SetPool& pool, SetUnion& setUnion) {
  const auto endOfInput = static_cast<TokenId>(tree.tokens.size());
  // FOLLOW(B) takes in FOLLOW(A) for each use of B in A that reaches A's end.
  RuleLists graph;
  graph.begin.assign(tree.rules.size() + 1, 0);
  for (RuleId b = 0; b < tree.rules.size(); ++b) {
    const auto useNodes = uses.nodes[b];
    for (std::size_t u = 0; u < useNodes.size(); ++u) {
      const RuleId owner = uses.owner[uses.nodes.begin[b] + u];
      if (reachable[owner] && local.reachesEnd[useNodes[u]]) graph.items.push_back(owner);
    }
    graph.begin[b + 1] = graph.items.size();
  }
  return closeOverGraph(graph, componentsOf(graph), pool, setUnion, [&](std::uint32_t b, SetUnion& u) {
    if (b == start) u.addId(endOfInput);
    const auto useNodes = uses.nodes[b];
    for (std::size_t i = 0; i < useNodes.size(); ++i)
      if (reachable[uses.owner[uses.nodes.begin[b] + i]]) u.add(pool, local.own[useNodes[i]]);
  });
}

}  // namespace gramvik::analysis
