#include "analysis/ll1_conditions.h"

#include <algorithm>
#include <tuple>

#include "analysis/token_overlaps.h"

namespace gramvik::analysis {
namespace {

// (earlier alternative, later alternative, token) of a token that two
// alternatives' director sets share.
using Share = std::tuple<std::uint32_t, std::uint32_t, TokenId>;

class RuleConflicts {
 public:
  RuleConflicts(const GrammarTree& tree, const SetsOfNodes& sets, const TokenOverlaps& overlaps, std::size_t block,
                std::vector<Finding>& out)
      : tree_(tree), sets_(sets), overlaps_(overlaps), block_(block), out_(out) {}

  void startRule(RuleId rule) { rule_ = rule; }

  void check(NodeIndex n) {
    const Node& node = tree_.nodes[n];
    switch (node.kind) {
      case NodeKind::Option: checkGroup(n, FindingCode::Ll1Option); break;
      case NodeKind::Repetition:
      case NodeKind::OneOrMore: checkGroup(n, FindingCode::Ll1Repetition); break;
      case NodeKind::Expression:
        if (node.childCount > 1) checkAlternatives(n);
        break;
      default: break;
    }
  }

 private:
  std::span<const TokenId> of(TokenSet set) const { return sets_.nodes.tokens(block_, set); }
  std::span<const TokenId> followOfRule() const { return sets_.rulePool[sets_.ruleFollow[rule_]]; }

  // Whether `token` is in L(n), which is looked into rather than made: it
  // may hold the whole FOLLOW of the rule.
  bool followsLocally(NodeIndex n, TokenId token) const {
    return contains(of(sets_.nodes.follow[n]), token) || (sets_.nodes.reachesEnd[n] && contains(followOfRule(), token));
  }

  template <class OnToken>
  void forEachLocalFollow(NodeIndex n, OnToken&& onToken) const {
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
    if (sets_.nullable.node[body]) {
      out_.push_back(finding(FindingCode::EmptyBody, group));
      return;
    }
    std::vector<TokenId> shared;
    for (TokenId t : of(sets_.nodes.first[body]))
      if (followsLocally(group, t)) shared.push_back(t);
    if (overlaps_.any()) shareOverlaps(body, group, shared);
    if (shared.empty()) return;
    Finding f = finding(code, group);
    f.tokens = std::move(shared);
    out_.push_back(std::move(f));
  }

  // D(a) = F(a) ∪ (L(x) when a is nullable). Tokens that two F share are
  // found by sorting (token, alternative); a token of F(b) in L(x) is
  // shared with each nullable alternative; and two nullable alternatives
  // share all of L(x).
  void checkAlternatives(NodeIndex expression) {
    const auto alternatives = tree_.childrenOf(expression);
    entries_.clear();
    nullables_.clear();
    for (std::uint32_t a = 0; a < alternatives.size(); ++a) {
      for (TokenId t : of(sets_.nodes.first[alternatives[a]])) entries_.emplace_back(t, a);
      if (sets_.nullable.node[alternatives[a]]) nullables_.push_back(a);
    }
    std::sort(entries_.begin(), entries_.end());
    shares_.clear();
    const auto share = [this](std::uint32_t a, std::uint32_t b, TokenId t) {
      shares_.emplace_back(std::min(a, b), std::max(a, b), t);
    };
    for (std::size_t i = 0; i < entries_.size();) {
      std::size_t j = i;
      while (j < entries_.size() && entries_[j].first == entries_[i].first) ++j;
      for (std::size_t x = i; x < j; ++x)
        for (std::size_t y = x + 1; y < j; ++y) share(entries_[x].second, entries_[y].second, entries_[x].first);
      i = j;
    }
    if (!nullables_.empty()) {
      for (const auto& [t, b] : entries_)
        if (followsLocally(expression, t))
          for (std::uint32_t a : nullables_)
            if (a != b) share(a, b, t);
      for (std::size_t x = 0; x < nullables_.size(); ++x)
        for (std::size_t y = x + 1; y < nullables_.size(); ++y)
          forEachLocalFollow(expression, [&](TokenId t) { share(nullables_[x], nullables_[y], t); });
    }
    if (overlaps_.any()) shareOverlaps(expression, static_cast<std::uint32_t>(alternatives.size()), share);
    std::sort(shares_.begin(), shares_.end());
    shares_.erase(std::unique(shares_.begin(), shares_.end()), shares_.end());
    report(alternatives);
  }

  // The tokens of F(body) and L(group) that stand for a character in common.
  void shareOverlaps(NodeIndex body, NodeIndex group, std::vector<TokenId>& shared) {
    owned_.clear();
    for (TokenId t : of(sets_.nodes.first[body])) owned_.push_back({t, 0});
    forEachLocalFollow(group, [this](TokenId t) { owned_.push_back({t, 1}); });
    overlaps_.forEachOverlap(owned_, [&](std::size_t i, std::size_t j) {
      shared.push_back(owned_[i].token);
      shared.push_back(owned_[j].token);
    });
    std::sort(shared.begin(), shared.end());
    shared.erase(std::unique(shared.begin(), shared.end()), shared.end());
  }

  // Alternatives whose director sets hold tokens that stand for a character
  // in common; L(x), held by each nullable alternative, is owner `follow`,
  // and comes last.
  template <class Share>
  void shareOverlaps(NodeIndex expression, std::uint32_t follow, Share&& share) {
    owned_.clear();
    for (const auto& [t, a] : entries_) owned_.push_back({t, a});
    if (!nullables_.empty()) forEachLocalFollow(expression, [&](TokenId t) { owned_.push_back({t, follow}); });
    overlaps_.forEachOverlap(owned_, [&](std::size_t i, std::size_t j) {
      const OwnedToken a = owned_[i], b = owned_[j];
      if (b.owner != follow) {
        share(a.owner, b.owner, a.token);
        share(a.owner, b.owner, b.token);
        return;
      }
      for (std::uint32_t n : nullables_) {
        if (n == a.owner) continue;
        share(n, a.owner, a.token);
        share(n, a.owner, b.token);
      }
    });
  }

  void report(std::span<const NodeIndex> alternatives) {
    const auto endOfInput = static_cast<TokenId>(tree_.tokens.size());
    for (std::size_t i = 0; i < shares_.size();) {
      const auto [earlier, later, token] = shares_[i];
      Finding f = finding(FindingCode::Ll1Alternatives, alternatives[later]);
      f.related.push_back(tree_.nodes[alternatives[earlier]].position);
      for (; i < shares_.size() && std::get<0>(shares_[i]) == earlier && std::get<1>(shares_[i]) == later; ++i) {
        if (std::get<2>(shares_[i]) == endOfInput)
          f.endOfInput = true;
        else
          f.tokens.push_back(std::get<2>(shares_[i]));
      }
      out_.push_back(std::move(f));
    }
  }

  const GrammarTree& tree_;
  const SetsOfNodes& sets_;
  const TokenOverlaps& overlaps_;
  std::size_t block_;
  RuleId rule_ = None;
  std::vector<Finding>& out_;
  std::vector<std::pair<TokenId, std::uint32_t>> entries_;
  std::vector<std::uint32_t> nullables_;
  std::vector<Share> shares_;
  std::vector<OwnedToken> owned_;
};

}  // namespace

std::vector<Finding> ll1Conflicts(const GrammarTree& tree, const RuleForest& forest,
                                  const std::vector<std::uint8_t>& reachable, const SetsOfNodes& sets,
                                  ThreadPool& pool) {
  std::vector<Apart<std::vector<Finding>>> blocks(forest.blockCount());
  const TokenOverlaps overlaps(tree);
  forEachRuleBlock(forest, pool, [&](std::size_t b, RuleId first, RuleId last) {
    RuleConflicts conflicts(tree, sets, overlaps, b, blocks[b].value);
    for (RuleId r = first; r < last; ++r) {
      if (!reachable[r]) continue;
      conflicts.startRule(r);
      for (NodeIndex n : forest.nodesOf(r)) conflicts.check(n);
    }
  });
  std::vector<Finding> all;
  for (auto& block : blocks) std::move(block.value.begin(), block.value.end(), std::back_inserter(all));
  return all;
}

}  // namespace gramvik::analysis
