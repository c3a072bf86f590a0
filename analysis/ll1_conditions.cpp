/*
 * Checks the reachable rules block by block and gathers the findings in block order. ll1Conflicts
 * gives each block its own RuleConflicts and its own output vector; for each rule startRule comes
 * first, since check and its helpers read that rule's FOLLOW and name through `rule_`. Options and
 * repetitions are tested by looking their first tokens up in what follows them. Alternatives are
 * compared all at once, by sorting their director sets together.
 */
#include "analysis/ll1_conditions.h"

#include <algorithm>

namespace gramvik::analysis {
namespace {

// A token of a later alternative's director set that an earlier one's
// holds, with the first alternative that holds it.
struct Share {
  // `later` and `holder` are positions among the expression's alternatives, not node indices. The
  // order of the fields is the sort order: report needs the shares grouped by `later`, with tokens
  // ascending inside each group.
  std::uint32_t later;
  TokenId token;
  std::uint32_t holder;
  friend auto operator<=>(const Share&, const Share&) = default;
};

class RuleConflicts {
 public:
  RuleConflicts(const GrammarTree& tree, const SetsOfNodes& sets, std::size_t block, std::vector<Finding>& out)
      : tree_(tree), sets_(sets), block_(block), out_(out) {}

  void startRule(RuleId rule) { rule_ = rule; }

  void check(NodeIndex n) {
    const Node& node = tree_.nodes[n];
    switch (node.kind) {
      case NodeKind::Option: checkGroup(n, FindingCode::Ll1Option); break;
      case NodeKind::Repetition: checkGroup(n, FindingCode::Ll1Repetition); break;
      case NodeKind::Expression:
        // A single alternative has no other to share tokens with.
        if (node.childCount > 1) checkAlternatives(n);
        break;
      default: break;
    }
  }

 private:
  std::span<const TokenId> of(TokenSet set) const { return sets_.nodes.tokens(block_, set); }
  // The FOLLOW of a rule lies in the pool of all rules, while the sets of nodes lie in the pool of
  // their block; the two kinds of TokenSet must not be mixed.
  std::span<const TokenId> followOfRule() const { return sets_.rulePool[sets_.ruleFollow[rule_]]; }

  // Whether `token` is in L(n), which is looked into rather than made: it
  // may hold the whole FOLLOW of the rule.
  bool followsLocally(NodeIndex n, TokenId token) const {
    // The rule's FOLLOW counts only when the node can stand at the end of the rule.
    return contains(of(sets_.nodes.follow[n]), token) || (sets_.nodes.reachesEnd[n] && contains(followOfRule(), token));
  }

  template <class OnToken>
  void forEachLocalFollow(NodeIndex n, OnToken&& onToken) const {
    // A token found both locally and in the rule's FOLLOW is handed over twice; the caller has to
    // cope with repeats.
    for (TokenId t : of(sets_.nodes.follow[n])) onToken(t);
    if (!sets_.nodes.reachesEnd[n]) return;
    for (TokenId t : followOfRule()) onToken(t);
  }

  Finding finding(FindingCode code, NodeIndex node) const {
    Finding f;
    f.code = code;
    f.position = tree_.nodes[node].position;
    f.names.push_back(tree_.rules[rule_].name);
    f.node = node;
    return f;
  }

  void checkGroup(NodeIndex group, FindingCode code) {
    const NodeIndex body = tree_.childrenOf(group)[0];
    // A nullable body is reported as such and the overlap is then not examined, so a group gives
    // at most one finding.
    if (sets_.nullable.node[body]) {
      out_.push_back(finding(FindingCode::EmptyBody, group));
      return;
    }
    std::vector<TokenId> shared;
    // The question is put to the group, not to its body: after a repetition's body the body may
    // begin again, and its own first tokens would then count as shared.
    for (TokenId t : of(sets_.nodes.first[body]))
      if (followsLocally(group, t)) shared.push_back(t);
    if (shared.empty()) return;
    Finding f = finding(code, group);
    f.tokens = std::move(shared);
    out_.push_back(std::move(f));
  }

  // D(a) = F(a) ∪ (L(x) when a is nullable). Sorting (token, alternative)
  // puts each token's first alternative before the others that hold it:
  // each later one shares the token with the alternatives before it, and
  // the first of those it shares any token with is the least first holder
  // of its shared tokens.
  void checkAlternatives(NodeIndex expression) {
    const auto alternatives = tree_.childrenOf(expression);
    entries_.clear();
    for (std::uint32_t a = 0; a < alternatives.size(); ++a) {
      for (TokenId t : of(sets_.nodes.first[alternatives[a]])) entries_.emplace_back(t, a);
      // The expression's local follow is added for each nullable alternative, so two nullable ones
      // share all of it whenever it is not empty.
      if (sets_.nullable.node[alternatives[a]])
        forEachLocalFollow(expression, [&](TokenId t) { entries_.emplace_back(t, a); });
    }
    std::sort(entries_.begin(), entries_.end());
    // A nullable alternative can bring the same token from its first set and from what follows.
    // Without this step it would appear to share that token with itself.
    entries_.erase(std::unique(entries_.begin(), entries_.end()), entries_.end());
    shares_.clear();
    // Each run of equal tokens is one token's holders, the first of them the earliest. Sets {1},
    // {2}, {1, 2} give entries (1,0) (1,2) (2,1) (2,2), hence the shares {2,1,0} and {2,2,1}: one
    // finding for alternative 2 with tokens 1 and 2, related to alternative 0.
    for (std::size_t i = 0; i < entries_.size();) {
      std::size_t j = i + 1;
      for (; j < entries_.size() && entries_[j].first == entries_[i].first; ++j)
        shares_.push_back({entries_[j].second, entries_[i].first, entries_[i].second});
      i = j;
    }
    std::sort(shares_.begin(), shares_.end());
    report(alternatives);
  }

  void report(std::span<const NodeIndex> alternatives) {
    const auto endOfInput = static_cast<TokenId>(tree_.tokens.size());
    for (std::size_t i = 0; i < shares_.size();) {
      const std::uint32_t later = shares_[i].later;
      Finding f = finding(FindingCode::Ll1Alternatives, alternatives[later]);
      // A safe start for the minimum, as a holder always comes before the alternative that shares
      // with it.
      std::uint32_t earliest = later;
      for (; i < shares_.size() && shares_[i].later == later; ++i) {
        earliest = std::min(earliest, shares_[i].holder);
        // This id lies one past the last token, so it becomes a flag; in `tokens` it would index
        // outside the tree's table.
        if (shares_[i].token == endOfInput)
          f.endOfInput = true;
        else
          f.tokens.push_back(shares_[i].token);
      }
      f.related.push_back(tree_.nodes[alternatives[earliest]].position);
      out_.push_back(std::move(f));
    }
  }

  const GrammarTree& tree_;
  const SetsOfNodes& sets_;
  std::size_t block_;
  RuleId rule_ = None;
  std::vector<Finding>& out_;
  // Cleared for each expression but kept between them, so that their memory is reused.
  std::vector<std::pair<TokenId, std::uint32_t>> entries_;  // (token, alternative)
  std::vector<Share> shares_;
};

}  // namespace

std::vector<Finding> ll1Conflicts(const GrammarTree& tree, const RuleForest& forest,
                                  const std::vector<std::uint8_t>& reachable, const SetsOfNodes& sets,
                                  ThreadPool& pool) {
  std::vector<Apart<std::vector<Finding>>> blocks(forest.blockCount());
  forEachRuleBlock(forest, pool, [&](std::size_t b, RuleId first, RuleId last) {
    // Each block writes to a vector of its own, so the blocks need no lock for their findings.
    RuleConflicts conflicts(tree, sets, b, blocks[b].value);
    for (RuleId r = first; r < last; ++r) {
      if (!reachable[r]) continue;
      conflicts.startRule(r);
      for (NodeIndex n : forest.nodesOf(r)) conflicts.check(n);
    }
  });
  std::vector<Finding> all;
  // Joining by block number makes the order of the findings independent of which block finishes
  // first.
  for (auto& block : blocks) std::move(block.value.begin(), block.value.end(), std::back_inserter(all));
  return all;
}

}  // namespace gramvik::analysis
