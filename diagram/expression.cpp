/*
 * Builds and reads the flat expression tree. The builder keeps two stacks: open_ has a frame for
 * each unclosed group, and pending_ has the finished nodes that still wait for a parent. Closing a
 * group turns its pending nodes into one node, which then waits in the group around it, so
 * children are stored before their parents.
 */
#include "diagram/expression.h"

#include <cassert>

namespace gramvik::diagram {

namespace {

bool isLeaf(NodeKind kind) { return kind == NodeKind::Terminal || kind == NodeKind::Name || kind == NodeKind::Text; }

}  // namespace

std::span<const NodeIndex> Expression::children(NodeIndex node) const noexcept {
  // begin and end are byte offsets in a leaf but childList_ indices in a group, so the kind must
  // be tested before they are used.
  const Node& n = nodes_[node];
  if (isLeaf(n.kind)) return {};
  return std::span<const NodeIndex>(childList_).subspan(n.begin, n.end - n.begin);
}

std::string_view Expression::text(NodeIndex node) const noexcept {
  const Node& n = nodes_[node];
  if (!isLeaf(n.kind)) return {};
  return std::string_view(texts_).substr(n.begin, n.end - n.begin);
}

// The bottom frame holds the whole expression as a sequence.
ExpressionBuilder::ExpressionBuilder() { open_.push_back({NodeKind::Sequence, {}, 0}); }

void ExpressionBuilder::open(NodeKind group, Position place) {
  assert(group == NodeKind::Sequence || group == NodeKind::Choice || group == NodeKind::Option ||
         group == NodeKind::Repetition || group == NodeKind::Loop);
  open_.push_back({group, place, pending_.size()});
}

void ExpressionBuilder::leaf(NodeKind kind, std::string_view text, Position place, SymbolId symbol) {
  assert(isLeaf(kind));
  const std::size_t begin = expression_.texts_.size();
  expression_.texts_.append(text);
  pending_.push_back(add({kind, begin, expression_.texts_.size(), place, symbol}));
}

NodeIndex ExpressionBuilder::add(Node node) {
  expression_.nodes_.push_back(node);
  return expression_.nodes_.size() - 1;
}

void ExpressionBuilder::close() {
  if (hasOpenGroup()) closeTop();
}

// For "[ a b ]" in a new builder, with leaves 0 and 1, an open Option first gets a Sequence, node
// 2, over both, then becomes node 3 with 2 as its only child; pending_ goes from {0, 1} to {3}.
void ExpressionBuilder::closeTop() {
  const OpenGroup group = open_.back();
  open_.pop_back();
  std::vector<NodeIndex>& children = expression_.childList_;
  const std::size_t parts = pending_.size() - group.firstPending;

  // The parts become one node: the only one, the empty path, or a new
  // sequence or choice of them all.
  const NodeKind joined = group.kind == NodeKind::Choice ? NodeKind::Choice : NodeKind::Sequence;
  NodeIndex body;
  if (parts == 0) {
    body = add({NodeKind::Empty, 0, 0, group.place});
  } else if (parts == 1) {
    // The part keeps its own place; the place of the group is dropped.
    body = pending_.back();
  } else {
    const std::size_t begin = children.size();
    children.insert(children.end(), pending_.begin() + static_cast<std::ptrdiff_t>(group.firstPending), pending_.end());
    body = add({joined, begin, children.size(), group.place});
  }
  pending_.resize(group.firstPending);

  if (group.kind == NodeKind::Option || group.kind == NodeKind::Repetition || group.kind == NodeKind::Loop) {
    const std::size_t begin = children.size();
    children.push_back(body);
    body = add({group.kind, begin, children.size(), group.place});
  }
  pending_.push_back(body);
}

Expression ExpressionBuilder::finish() {
  while (!open_.empty()) closeTop();
  // Resets the builder for another expression: the bottom frame is put back, and the pending root
  // is cleared because its index belongs to the result.
  Expression result = std::move(expression_);
  expression_ = Expression();
  open_.push_back({NodeKind::Sequence, {}, 0});
  pending_.clear();
  return result;
}

}  // namespace gramvik::diagram
