/*
 * Regroups the follow edges and token parts, which NodeSets keeps by block, into lists by rule,
 * then closes over the resulting graph. Edges lead from a rule to the owners whose FOLLOW it takes
 * in; parts are the tokens it starts with.
 */
#include "analysis/follow_sets.h"

#include "analysis/components.h"

namespace gramvik::analysis {
namespace {

// A block's part of a rule's FOLLOW.
struct BlockPart {
  // A TokenSet is read together with its block, so the block's number has to travel with it once
  // the parts are regrouped.
  std::uint32_t block;
  TokenSet tokens;
};

// Items of the blocks grouped by rule, in the order of the blocks.
template <class Item, class Made>
void groupByRule(const std::vector<std::vector<Item>>& blocks, std::size_t rules, std::vector<std::size_t>& begin,
                 std::vector<Made>& grouped, Made (*made)(std::uint32_t, const Item&)) {
  begin.assign(rules + 1, 0);
  std::size_t count = 0;
  for (const auto& block : blocks) {
    count += block.size();
    for (const Item& item : block) ++begin[item.rule + 1];
  }
  // Counts become starts. Items of rules 0, 2, 2 among three rules give 0 1 0 2, then 0 1 1 3:
  // rule 1 has the empty range [1, 1), rule 2 has [1, 3).
  for (std::size_t r = 0; r < rules; ++r) begin[r + 1] += begin[r];
  // The filling moves these cursors, so that `begin` keeps the starts.
  std::vector<std::size_t> next(begin.begin(), begin.end() - 1);
  grouped.resize(count);
  for (std::uint32_t b = 0; b < blocks.size(); ++b)
    for (const Item& item : blocks[b]) grouped[next[item.rule]++] = made(b, item);
}

}  // namespace

std::vector<TokenSet> ruleFollows(const GrammarTree& tree, const NodeSets& nodeSets, RuleId start, SetUnion& setUnion) {
  const std::size_t rules = tree.rules.size();
  const auto endOfInput = static_cast<TokenId>(tree.tokens.size());
  // FOLLOW(B) takes in FOLLOW(A) for each use of B in A that reaches A's end.
  RuleLists graph;
  // The template arguments are written out because a lambda converts to a function pointer but
  // cannot have one deduced from it.
  groupByRule<FollowEdge, std::uint32_t>(nodeSets.followEdges, rules, graph.begin, graph.items,
                                         [](std::uint32_t, const FollowEdge& e) { return e.owner; });
  std::vector<std::size_t> partsBegin;
  std::vector<BlockPart> parts;
  groupByRule<FollowPart, BlockPart>(nodeSets.followParts, rules, partsBegin, parts,
                                     [](std::uint32_t b, const FollowPart& p) {
                                       return BlockPart{b, p.tokens};
                                     });
  return closeOverGraph(graph, componentsOf(graph), setUnion, [&](std::uint32_t b, SetUnion& u) {
    if (b == start) u.addId(endOfInput);
    for (std::size_t p = partsBegin[b]; p < partsBegin[b + 1]; ++p)
      u.addSorted(nodeSets.tokens(parts[p].block, parts[p].tokens));
  });
}

}  // namespace gramvik::analysis
