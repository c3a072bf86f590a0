#include "analysis/ll1_conditions.h"

#include <algorithm>
#include <tuple>

namespace gramvik::analysis {
namespace {

// Appends the sorted union of two sorted runs.
void appendUnion(std::span<const TokenId> a, std::span<const TokenId> b, std::vector<TokenId>& out) {
  std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
}

class RuleConflicts {
 public:
  RuleConflicts(const GrammarTree& tree, const SetsOfNodes& sets, RuleId rule, std::vector<Finding>& out)
      : tree_(tree), sets_(sets), rule_(rule), out_(out) {}

  void check(NodeIndex n) {
    const Node& node = tree_.nodes[n];
    switch (node.kind) {
      case NodeKind::Option: checkGroup(n, FindingCode::Ll1Option); break;
      case NodeKind::Repetition: checkGroup(n, FindingCode::Ll1Repetition); break;
      case NodeKind::Expression:
        if (node.childCount > 1) checkAlternatives(n);
        break;
      default: break;
    }
  }

 private:
  std::span<const TokenId> of(TokenSet set) const { return sets_.pool[set]; }

  // L(x), whole.
  void localFollow(NodeIndex n, std::vector<TokenId>& out) const {
    out.clear();
    if (sets_.local.reachesEnd[n])
      appendUnion(of(sets_.local.own[n]), of(sets_.ruleFollow[rule_]), out);
    else
      out.assign(of(sets_.local.own[n]).begin(), of(sets_.local.own[n]).end());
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
    localFollow(group, follow_);
    std::vector<TokenId> shared;
    forEachCommon(of(sets_.first[body]), std::span<const TokenId>(follow_), [&](TokenId t) { shared.push_back(t); });
    if (shared.empty()) return;
    Finding f = finding(code, group);
    f.tokens = std::move(shared);
    out_.push_back(std::move(f));
  }

  // Every token of every director set as (token, alternative), sorted: the
  // alternatives that share a token stand together.
  void checkAlternatives(NodeIndex expression) {
    const auto alternatives = tree_.childrenOf(expression);
    localFollow(expression, follow_);
    entries_.clear();
    for (std::uint32_t a = 0; a < alternatives.size(); ++a) {
      const auto first = of(sets_.first[alternatives[a]]);
      director_.clear();
      if (sets_.nullable.node[alternatives[a]])
        appendUnion(first, follow_, director_);
      else
        director_.assign(first.begin(), first.end());
      for (TokenId t : director_) entries_.emplace_back(t, a);
    }
    std::sort(entries_.begin(), entries_.end());
    // (earlier alternative, later alternative, token) of every share.
    std::vector<std::tuple<std::uint32_t, std::uint32_t, TokenId>> shares;
    for (std::size_t i = 0; i < entries_.size();) {
      std::size_t j = i;
      while (j < entries_.size() && entries_[j].first == entries_[i].first) ++j;
      for (std::size_t x = i; x < j; ++x)
        for (std::size_t y = x + 1; y < j; ++y)
          shares.emplace_back(entries_[x].second, entries_[y].second, entries_[x].first);
      i = j;
    }
    std::sort(shares.begin(), shares.end());
    const auto endOfInput = static_cast<TokenId>(tree_.tokens.size());
    for (std::size_t i = 0; i < shares.size();) {
      const auto [earlier, later, token] = shares[i];
      Finding f = finding(FindingCode::Ll1Alternatives, alternatives[later]);
      f.related.push_back(tree_.nodes[alternatives[earlier]].position);
      for (; i < shares.size() && std::get<0>(shares[i]) == earlier && std::get<1>(shares[i]) == later; ++i) {
        if (std::get<2>(shares[i]) == endOfInput)
          f.endOfInput = true;
        else
          f.tokens.push_back(std::get<2>(shares[i]));
      }
      out_.push_back(std::move(f));
    }
  }

  const GrammarTree& tree_;
  const SetsOfNodes& sets_;
  RuleId rule_;
  std::vector<Finding>& out_;
  std::vector<TokenId> follow_, director_;
  std::vector<std::pair<TokenId, std::uint32_t>> entries_;
};

}  // namespace

std::vector<Finding> ll1Conflicts(const GrammarTree& tree, const RuleForest& forest,
                                  const std::vector<std::uint8_t>& reachable, const SetsOfNodes& sets,
                                  ThreadPool& pool) {
  const std::vector<RuleId> bounds = ruleBlocks(forest, 4 * static_cast<std::size_t>(pool.size()));
  std::vector<std::vector<Finding>> blocks(bounds.size() - 1);
  pool.forEach(blocks.size(), [&](std::size_t b) {
    for (RuleId r = bounds[b]; r < bounds[b + 1]; ++r) {
      if (!reachable[r]) continue;
      RuleConflicts conflicts(tree, sets, r, blocks[b]);
      for (NodeIndex n : forest.nodesOf(r)) conflicts.check(n);
    }
  });
  std::vector<Finding> all;
  for (auto& block : blocks) std::move(block.begin(), block.end(), std::back_inserter(all));
  return all;
}

}  // namespace gramvik::analysis
