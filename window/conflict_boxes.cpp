/*
 * Matches boxes to the grammar tree by their place in the text. The parts in conflict are walked
 * to gather where their names and terminals stand, the places are sorted for a binary search, and
 * a box is marked when it stands at one of them and also shares a token with the conflict. The
 * same terminal elsewhere in the rule therefore stays unmarked.
 */
#include "window/conflict_boxes.h"

#include <algorithm>

namespace gramvik::window {
namespace {

using analysis::AnalysisResult;
using analysis::Finding;
using analysis::FindingCode;
using analysis::GrammarTree;
using analysis::NodeIndex;
using analysis::NodeKind;
using analysis::Position;

// Calls onNode(node) for `root` and every node under it, with a stack of
// its own rather than of calls.
template <class OnNode>
void walk(const GrammarTree& tree, NodeIndex root, OnNode&& onNode) {
  std::vector<NodeIndex> open{root};
  // The last child is taken first, so nodes do not come in text order, and callers must not rely
  // on it.
  while (!open.empty()) {
    const NodeIndex node = open.back();
    open.pop_back();
    onNode(node);
    for (const NodeIndex child : tree.childrenOf(node)) open.push_back(child);
  }
}

// The alternative of the same expression that the later one conflicts with.
NodeIndex earlierAlternative(const GrammarTree& tree, analysis::RuleId rule, const Finding& conflict) {
  NodeIndex earlier = analysis::None;
  if (conflict.related.empty()) return earlier;
  walk(tree, tree.rules[rule].expression, [&](NodeIndex node) {
    // walk has no early end, so once the alternative is found the remaining nodes are passed over
    // here.
    if (earlier != analysis::None || tree.nodes[node].kind != NodeKind::Expression) return;
    const auto alternatives = tree.childrenOf(node);
    if (std::find(alternatives.begin(), alternatives.end(), conflict.node) == alternatives.end()) return;
    // The conflict gives the earlier alternative only by its position. Looking just among the
    // siblings of the conflict's own node keeps a nested alternative that starts at the same place
    // from being taken for it.
    for (const NodeIndex alternative : alternatives)
      if (tree.nodes[alternative].position == conflict.related.front()) earlier = alternative;
  });
  return earlier;
}

// Where the terminals and names of the parts in conflict stand, sorted.
std::vector<Position> placesInConflict(const GrammarTree& tree, analysis::RuleId rule, const Finding& conflict) {
  std::vector<NodeIndex> parts{conflict.node};
  if (conflict.code == FindingCode::Ll1Alternatives) parts.push_back(earlierAlternative(tree, rule, conflict));
  std::vector<Position> places;
  for (const NodeIndex part : parts) {
    // Without an earlier alternative the later one is still searched.
    if (part == analysis::None) continue;
    walk(tree, part, [&](NodeIndex node) {
      const NodeKind kind = tree.nodes[node].kind;
      if (kind == NodeKind::Name || kind == NodeKind::Terminal) places.push_back(tree.nodes[node].position);
    });
  }
  std::sort(places.begin(), places.end());
  return places;
}

bool speaksOf(const AnalysisResult& result, const Finding& conflict, const diagram::Box& box) {
  if (box.kind == diagram::BoxKind::Terminal) return analysis::contains(conflict.tokens, box.symbol);
  const analysis::RuleId rule = result.tree.names[box.symbol].rule;
  // A name without a rule has no first set to compare, so its box stays unmarked.
  return rule != analysis::None && analysis::intersects(result.tokens(result.rules[rule].first), conflict.tokens);
}

}  // namespace

bool isConflict(FindingCode code) noexcept {
  return code == FindingCode::Ll1Alternatives || code == FindingCode::Ll1Option || code == FindingCode::Ll1Repetition;
}

std::vector<std::uint8_t> conflictBoxes(const AnalysisResult& result, analysis::RuleId rule, const Finding& conflict,
                                        const std::vector<diagram::Box>& boxes) {
  std::vector<std::uint8_t> marked(boxes.size(), 0);
  if (!isConflict(conflict.code) || conflict.node == analysis::None || rule == analysis::None) return marked;
  const std::vector<Position> places = placesInConflict(result.tree, rule, conflict);
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const Position at{boxes[i].place.line, boxes[i].place.column};
    marked[i] = std::binary_search(places.begin(), places.end(), at) && speaksOf(result, conflict, boxes[i]);
  }
  return marked;
}

}  // namespace gramvik::window
