// The right part of a rule as a diagram sees it: sequences, choices,
// options, repetitions, loops, terminals, names, other texts and the empty
// path, stored flat.
// Nodes live in one vector with every node after its children, the root
// last, so that sizes can be found in one pass up and places in one pass
// down, with no recursion however deep the groups nest.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "text/position.h"

namespace gramvik::diagram {

enum class NodeKind : std::uint8_t {
  Sequence,    // two or more factors, left to right
  Choice,      // two or more alternatives, stacked
  Option,      // [ e ]: its one child or nothing
  Repetition,  // { e }: its one child, zero or more times
  Loop,        // e+: its one child, one or more times
  Terminal,    // text without the quotes, or a character class as written
  Name,
  Text,   // what is drawn as its text alone: an exception, a special sequence, a constraint
  Empty,  // the empty alternative: a plain line
};

using NodeIndex = std::size_t;

// What a terminal or a name stands for, as the maker of the expression
// numbers them (the analysis: a token or a name); NoSymbol when nothing.
using SymbolId = std::uint32_t;
inline constexpr SymbolId NoSymbol = static_cast<SymbolId>(-1);

struct Node {
  NodeKind kind = NodeKind::Empty;
  // A group's children, as indices into Expression::childList, or a leaf's
  // text, as bytes of Expression::texts.
  std::size_t begin = 0;
  std::size_t end = 0;
  Position place;
  SymbolId symbol = NoSymbol;  // of a terminal or a name
};

class Expression {
 public:
  const std::vector<Node>& nodes() const noexcept { return nodes_; }
  NodeIndex root() const noexcept { return nodes_.size() - 1; }
  std::span<const NodeIndex> children(NodeIndex node) const noexcept;
  // UTF-8.
  std::string_view text(NodeIndex node) const noexcept;

 private:
  friend class ExpressionBuilder;
  std::vector<Node> nodes_;
  std::vector<NodeIndex> childList_;
  std::string texts_;
};

// Builds an Expression from the outside in, as a parser meets the groups:
// open a group, add its parts, close it. A sequence of one factor is that
// factor, of none the empty path; a choice of one alternative is that
// alternative; an option or repetition holds one part.
class ExpressionBuilder {
 public:
  ExpressionBuilder();

  // Sequence, Choice, Option, Repetition or Loop.
  void open(NodeKind group, Position place);
  // Terminal, Name or Text.
  void leaf(NodeKind kind, std::string_view text, Position place, SymbolId symbol = NoSymbol);
  // Closes the innermost group; nothing when none is open.
  void close();
  bool hasOpenGroup() const noexcept { return open_.size() > 1; }

  // Closes what is still open; a builder given nothing gives the empty path.
  Expression finish();

 private:
  struct OpenGroup {
    NodeKind kind;
    Position place;
    std::size_t firstPending;  // its parts so far are pending_[firstPending, end)
  };

  NodeIndex add(Node node);
  void closeTop();

  Expression expression_;
  std::vector<OpenGroup> open_;
  std::vector<NodeIndex> pending_;
};

}  // namespace gramvik::diagram
