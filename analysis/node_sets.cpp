/*
 * Computes, for each block of rules, the token sets that can begin a node and those that can come
 * after it. One BlockSets serves a block: for each rule it fills FIRST bottom-up, then, if the
 * rule is reachable, the local follow top-down, which reads that FIRST. Uses of rule names are
 * collected on the way and condensed once the block's last rule is done. Names take their FIRST
 * from the finished rule sets, not from another rule's nodes, so blocks need nothing from one
 * another and write only their own slots.
 */
#include "analysis/node_sets.h"

#include <algorithm>

namespace gramvik::analysis {
namespace {

class BlockSets {
 public:
  BlockSets(const GrammarTree& tree, const RuleForest& forest, const DerivationFlags& nullable,
            const std::vector<TokenSet>& ruleFirst, NodeSets& sets, std::size_t block)
      : tree_(tree),
        forest_(forest),
        nullable_(nullable),
        ruleFirst_(ruleFirst),
        sets_(sets),
        block_(block),
        union_(sets.pools[block], static_cast<std::uint32_t>(tree.tokens.size() + 1)) {}

  // FIRST from the children up.
  void firstOf(RuleId r) {
    const auto nodes = forest_.nodesOf(r);
    // The nodes are listed parents first, so the reverse walk finds the children's sets already
    // written.
    for (auto n = nodes.rbegin(); n != nodes.rend(); ++n) sets_.first[*n] = firstOf(r, *n);
  }

  // The local follows from the parents down, and what the uses of names
  // tell of their rules' FOLLOW.
  void followOf(RuleId r) {
    const auto nodes = forest_.nodesOf(r);
    // Nothing inside the rule follows its root; what does is exactly FOLLOW of the rule, hence an
    // empty set with the end reached.
    sets_.follow[nodes.front()] = {};
    sets_.reachesEnd[nodes.front()] = 1;
    for (NodeIndex n : nodes) {
      intoChildren(n);
      // In A = B "x" | C, the use of B yields the part {"x"} and no edge, and C yields only the
      // edge from C to A. In A = B ["x"], B yields both.
      if (const RuleId used = forest_.ruleOf(tree_.nodes[n]); used != None) {
        if (!sets_.follow[n].empty()) parts_.push_back(FollowPart{used, sets_.follow[n]});
        if (sets_.reachesEnd[n]) edges_.push_back(FollowEdge{used, r});
      }
    }
  }

  // One part for each rule whose name the block uses, and each edge once.
  void finish() {
    // Brings the uses of one rule together, since the loop below merges runs of neighbours.
    std::stable_sort(parts_.begin(), parts_.end(),
                     [](const FollowPart& a, const FollowPart& b) { return a.rule < b.rule; });
    std::vector<FollowPart> parts;
    for (std::size_t i = 0; i < parts_.size();) {
      const RuleId rule = parts_[i].rule;
      for (; i < parts_.size() && parts_[i].rule == rule; ++i) union_.add(parts_[i].tokens);
      parts.push_back(FollowPart{rule, union_.take()});
    }
    sets_.followParts[block_] = std::move(parts);
    std::sort(edges_.begin(), edges_.end());
    // A = B | B leaves the same edge twice; sorting has made such copies adjacent.
    edges_.erase(std::unique(edges_.begin(), edges_.end()), edges_.end());
    sets_.followEdges[block_] = std::move(edges_);
  }

 private:
  TokenSet firstOf(RuleId r, NodeIndex n) {
    const Node& node = tree_.nodes[n];
    switch (node.kind) {
      case NodeKind::Terminal:
      case NodeKind::CharacterClass: return sets_.pools[block_].singleton(node.symbol);
      case NodeKind::EmptyTerminal:
      case NodeKind::SpecialSequence:
      case NodeKind::Constraint: return {};
      case NodeKind::Name: {
        const RuleId rule = forest_.ruleOf(node);
        // A name without a rule adds no tokens. The rule's set lives in the shared pool, which
        // this block's pool continues, so it can be returned as it is.
        return rule != None ? ruleFirst_[rule] : TokenSet{};
      }
      case NodeKind::Option:
      case NodeKind::Repetition:
      case NodeKind::Group:
      case NodeKind::OneOrMore:
      // Only the first child counts, so the second operand of an Exception takes nothing away from
      // FIRST. That an Option may be empty shows in nullable_, not in the set.
      case NodeKind::Exception: return sets_.first[tree_.childrenOf(n)[0]];
      case NodeKind::Alternative: {
        // The only alternative of a rule's expression begins as the rule does.
        if (const NodeIndex parent = forest_.parent[n];
            forest_.parent[parent] == None && tree_.nodes[parent].childCount == 1)
          return ruleFirst_[r];
        for (NodeIndex factor : tree_.childrenOf(n)) {
          union_.add(sets_.first[factor]);
          // For ["a"] "b" "c" the union takes "a" and "b", then stops, as "b" cannot be empty.
          if (!nullable_.node[factor]) break;
        }
        return union_.take();
      }
      case NodeKind::Expression:
        if (forest_.parent[n] == None) return ruleFirst_[r];
        for (NodeIndex alternative : tree_.childrenOf(n)) union_.add(sets_.first[alternative]);
        return union_.take();
    }
    return {};
  }

  // Gives the children of `n` their local follows from that of `n`.
  void intoChildren(NodeIndex n) {
    const Node& node = tree_.nodes[n];
    switch (node.kind) {
      case NodeKind::Expression:
      case NodeKind::Option:
      case NodeKind::Group:
      case NodeKind::Exception:
        for (NodeIndex child : tree_.childrenOf(n)) copy(n, child);
        break;
      case NodeKind::Repetition:
      case NodeKind::OneOrMore: {
        // The body may come again after itself.
        const NodeIndex body = tree_.childrenOf(n)[0];
        // In {"a"} "b" the repetition is followed by "b", but its body by "a" or "b".
        union_.add(sets_.first[body]);
        union_.add(sets_.follow[n]);
        sets_.follow[body] = union_.take();
        sets_.reachesEnd[body] = sets_.reachesEnd[n];
        break;
      }
      case NodeKind::Alternative: intoFactors(n); break;
      default: break;
    }
  }

  void copy(NodeIndex from, NodeIndex to) {
    sets_.follow[to] = sets_.follow[from];
    sets_.reachesEnd[to] = sets_.reachesEnd[from];
  }

  // From the last factor back: L(e_i) = F(e_i+1) ∪ (L(e_i+1) when e_i+1 is nullable).
  void intoFactors(NodeIndex alternative) {
    const auto factors = tree_.childrenOf(alternative);
    TokenSet follow = sets_.follow[alternative];
    std::uint8_t reachesEnd = sets_.reachesEnd[alternative];
    // Each factor is given the follow gathered so far before its own FIRST is worked in for the
    // one to its left. With "a" ["b"] "c" at the end of a rule, "c" gets the empty set and reaches
    // the end, ["b"] gets {"c"}, and "a" gets {"b", "c"}; neither of the last two reaches the end.
    for (std::size_t i = factors.size(); i-- > 0;) {
      const NodeIndex factor = factors[i];
      sets_.follow[factor] = follow;
      sets_.reachesEnd[factor] = reachesEnd;
      if (i == 0) break;
      if (nullable_.node[factor]) {
        union_.add(sets_.first[factor]);
        union_.add(follow);
        follow = union_.take();
      } else {
        // A factor that cannot be empty hides all that comes after it, the end of the rule
        // included.
        follow = sets_.first[factor];
        reachesEnd = 0;
      }
    }
  }

  const GrammarTree& tree_;
  const RuleForest& forest_;
  const DerivationFlags& nullable_;
  const std::vector<TokenSet>& ruleFirst_;
  NodeSets& sets_;
  std::size_t block_;
  SetUnion union_;
  // Kept here until finished, one for each use, apart from other blocks'.
  std::vector<FollowPart> parts_;
  std::vector<FollowEdge> edges_;
};

}  // namespace

NodeSets nodeSetsOf(const GrammarTree& tree, const RuleForest& forest, const std::vector<std::uint8_t>& reachable,
                    const DerivationFlags& nullable, const std::vector<TokenSet>& ruleFirst, const SetPool& shared,
                    ThreadPool& pool) {
  NodeSets sets;
  const std::size_t blocks = forest.blockCount();
  sets.pools.reserve(blocks);
  // All pools are in place before the threads start, because each BlockSets keeps a reference into
  // this vector.
  for (std::size_t b = 0; b < blocks; ++b) sets.pools.push_back(SetPool::after(shared));
  sets.first = NodeArray<TokenSet>(tree.nodes.size());
  sets.follow = NodeArray<TokenSet>(tree.nodes.size());
  sets.reachesEnd = NodeArray<std::uint8_t>(tree.nodes.size());
  // Sized beforehand, so that a block only assigns its own element and the vectors never move
  // under the threads.
  sets.followParts.resize(blocks);
  sets.followEdges.resize(blocks);
  forEachRuleBlock(forest, pool, [&](std::size_t b, RuleId first, RuleId last) {
    BlockSets block(tree, forest, nullable, ruleFirst, sets, b);
    for (RuleId r = first; r < last; ++r) {
      block.firstOf(r);
      // Unreachable rules are passed over, so their uses of names add nothing to any FOLLOW, and
      // their nodes' follow and reachesEnd stay unwritten.
      if (reachable[r]) block.followOf(r);
    }
    block.finish();
  });
  return sets;
}

}  // namespace gramvik::analysis
