// The grammar as a tree: the right part of every rule line that checks
// clean, read as
//   Expression  = Alternative { "|" Alternative } .
//   Alternative = { Factor } .
//   Factor      = Name | Terminal | "[" Expression "]" | "{" Expression "}" .
// and the rules these lines make together. The tree is flat: nodes live in
// one vector, a node's children are a range of another, and within a line
// a parent comes before its children (pre-order), so that any depth of
// nesting is walked with loops and no recursion.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "text/position.h"

namespace gramvik::analysis {

using NodeIndex = std::uint32_t;  // into GrammarTree::nodes
using NameId = std::uint32_t;     // into GrammarTree::names
using TokenId = std::uint32_t;    // into GrammarTree::tokens
using RuleId = std::uint32_t;     // into GrammarTree::rules

inline constexpr std::uint32_t None = std::numeric_limits<std::uint32_t>::max();

using gramvik::Position;

enum class NodeKind : std::uint8_t {
  Expression,     // children: its alternatives, at least one
  Alternative,    // children: its factors in order, none for an empty alternative
  Option,         // "[ e ]"; one child, the Expression e
  Repetition,     // "{ e }"; one child, the Expression e
  Name,           // `symbol` is a NameId
  Terminal,       // `symbol` is a TokenId; a terminal with at least one character
  EmptyTerminal,  // `""`, the empty sequence; `symbol` is its TokenId
};

// Where each node is: a name or a terminal at its first character (a
// terminal's opening quote), an option or a repetition at its "[" or "{",
// an alternative at its first factor. An empty alternative is at the
// character before it: the "|" before it, or, when it is the first, the
// "=", "[" or "{" that opens its expression. An expression is where its
// first alternative is.
struct Node {
  NodeKind kind = NodeKind::Expression;
  std::uint32_t symbol = None;   // for a Name, a Terminal and an EmptyTerminal
  NodeIndex firstChild = 0;      // into GrammarTree::children
  std::uint32_t childCount = 0;  // children are children[firstChild, firstChild + childCount)
  Position position;
};

// A name, defined or not, compared ignoring letter case.
struct Name {
  std::string text;          // UTF-8: as on its first defining line, or as first used when no line defines it
  Position firstOccurrence;  // its first occurrence in the text, a definition or a use
  RuleId rule = None;        // the rule that defines it, or None
};

// A rule line that checks clean: `Name = Expression .`
struct RuleLine {
  NameId name = None;  // the name defined, which starts the line at column 1
  std::size_t line = 0;
  std::size_t equalsColumn = 0;
  NodeIndex expression = 0;  // its right part
};

// The rule of a name: all the lines that define it, taken together.
struct Rule {
  NameId name = None;
  Position position;                  // the name on its first defining line, column 1
  std::uint32_t firstDefinition = 0;  // its lines are definitions[firstDefinition, + definitionCount), in line order
  std::uint32_t definitionCount = 0;
  // The right part of its only line; for a name defined on several lines,
  // an Expression of its own whose alternatives are those of every line,
  // in line order (the lines' own expressions stay, for their lines).
  NodeIndex expression = 0;
};

struct GrammarTree {
  std::vector<Node> nodes;
  std::vector<NodeIndex> children;
  std::vector<Name> names;  // in order of first occurrence
  // Every terminal once, ignoring letter case, as first written, in UTF-8
  // and in the order of the terminals' table, `""` included where it first
  // occurs. Sets of tokens are sorted by TokenId, so they list in that order.
  std::vector<std::string> tokens;
  std::vector<RuleLine> lines;             // in line order
  std::vector<Rule> rules;                 // in order of first definition
  std::vector<std::uint32_t> definitions;  // indices into `lines`, rule by rule

  std::span<const NodeIndex> childrenOf(NodeIndex node) const noexcept {
    const Node& n = nodes[node];
    return {children.data() + n.firstChild, n.childCount};
  }
  std::span<const std::uint32_t> definitionsOf(RuleId rule) const noexcept {
    const Rule& r = rules[rule];
    return {definitions.data() + r.firstDefinition, r.definitionCount};
  }
  std::string_view nameOf(RuleId rule) const noexcept { return names[rules[rule].name].text; }
  // The rule of `name` (UTF-8, compared ignoring letter case), or None.
  RuleId findRule(std::string_view name) const noexcept;
};

}  // namespace gramvik::analysis
