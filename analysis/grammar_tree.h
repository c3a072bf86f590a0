// The grammar as a tree: the right part of every rule line that checks
// clean, read as
//   Expression  = Alternative { "|" Alternative } .
//   Alternative = { Factor } .
//   Factor      = Name | Terminal | "[" Expression "]" | "{" Expression "}" .
// and the rules these lines make together; the grammars of the other
// notations are read into the same tree, with a few more kinds of factor.
// The tree is flat: nodes live in one vector, a node's children are a range
// of another, and within a rule line a parent comes before its children
// (pre-order), so that any depth of nesting is walked with loops and no
// recursion.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/fill_later_allocator.h"
#include "text/position.h"

namespace gramvik::analysis {

using NodeIndex = std::uint32_t;  // into GrammarTree::nodes
using NameId = std::uint32_t;     // into GrammarTree::names
using TokenId = std::uint32_t;    // into GrammarTree::tokens
using RuleId = std::uint32_t;     // into GrammarTree::rules

inline constexpr std::uint32_t None = std::numeric_limits<std::uint32_t>::max();

using gramvik::Position;

// Each kind means one thing, whatever notation it was written in. Every
// child that is not a factor of an alternative is an Expression, so that an
// option, a repetition, a group and their kin each hold one Expression.
enum class NodeKind : std::uint8_t {
  Expression,     // children: its alternatives, at least one
  Alternative,    // children: its factors in order, none for an empty alternative
  Option,         // "[ e ]", "e?"; one child, the Expression e
  Repetition,     // "{ e }", "e*"; one child, the Expression e
  Name,           // `symbol` is a NameId
  Terminal,       // `symbol` is a TokenId; a terminal with at least one character
  EmptyTerminal,  // `""`, the empty sequence; `symbol` is its TokenId
  // "( e )"; one child, the Expression e, which it stands for in every
  // definition of the sets: its alternatives are an expression's.
  Group,
  // "e+", ISO's "{ e }-": one child, the Expression e, once and then any
  // number of times again: e followed by "{ e }".
  OneOrMore,
  // `symbol` is the TokenId of a class in `GrammarTree::classes`: a token
  // that stands for any one character of its set ("[a-z]", "[^"]", "#x20").
  CharacterClass,
  // "e - f": two children, the Expressions e and f; what e derives and f
  // does not. It stands for e in the sets, and no LL(1) condition is
  // checked where it is. `symbol` indexes `GrammarTree::texts`: its text.
  Exception,
  // ISO's "? … ?": some text that the grammar leaves to words, never the
  // empty one. No LL(1) condition is checked where it is. `symbol` indexes
  // `GrammarTree::texts`: what is between the question marks.
  SpecialSequence,
  // The W3C's "[ wfc: … ]" or "[ vc: … ]": a condition on the rule told in
  // words, which derives the empty sequence. `symbol` indexes
  // `GrammarTree::texts`: the whole text between the brackets.
  Constraint,
};

// Where each node is: a name or a terminal at its first character (a
// terminal's opening quote), an option, a repetition or a group at its
// "[", "{" or "(" (written after its body, as "e?", at the body's first
// character), an exception at the first character of its e, an alternative
// at its first factor. An empty alternative is at the character before it:
// the "|" before it, or, when it is the first, the "=", "[" or "{" that
// opens its expression. An expression is where its first alternative is.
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

// The characters of a character class: the ranges written, or, when it is
// negated ("[^…]"), every character but those.
struct CharacterRange {
  char32_t first = 0, last = 0;
  friend bool operator==(const CharacterRange&, const CharacterRange&) = default;
};
struct CharacterSet {
  TokenId token = None;
  bool negated = false;
  std::uint32_t firstRange = 0;  // its ranges are GrammarTree::classRanges[firstRange, + rangeCount)
  std::uint32_t rangeCount = 0;
};

// A rule line that checks clean: `Name = Expression .`; in the other
// notations, one definition of a rule, over as many lines as it takes.
struct RuleLine {
  NameId name = None;  // the name defined, which starts the line at column 1 in `lines`
  std::size_t line = 0;
  std::size_t equalsColumn = 0;
  NodeIndex expression = 0;  // its right part
  std::size_t nameColumn = 1;
};

// The rule of a name: all the lines that define it, taken together.
struct Rule {
  NameId name = None;
  Position position;                  // the name on its first defining line (column 1 in `lines`)
  std::uint32_t firstDefinition = 0;  // its lines are definitions[firstDefinition, + definitionCount), in line order
  std::uint32_t definitionCount = 0;
  // The right part of its only line; for a name defined on several lines,
  // an Expression of its own whose alternatives are those of every line,
  // in line order (the lines' own expressions stay, for their lines).
  NodeIndex expression = 0;
};

struct GrammarTree {
  // Made to the size of the whole grammar, then filled on several threads.
  std::vector<Node, FillLaterAllocator<Node>> nodes;
  std::vector<NodeIndex, FillLaterAllocator<NodeIndex>> children;
  std::vector<Name> names;  // in order of first occurrence
  // Every terminal once, ignoring letter case, as first written, in UTF-8
  // and in the order of the terminals' table, `""` included where it first
  // occurs. Sets of tokens are sorted by TokenId, so they list in that order.
  std::vector<std::string> tokens;
  std::vector<RuleLine> lines;             // in line order
  std::vector<Rule> rules;                 // in order of first definition
  std::vector<std::uint32_t> definitions;  // indices into `lines`, rule by rule
  std::vector<CharacterSet> classes;       // the tokens that are character classes, by TokenId
  std::vector<CharacterRange> classRanges;
  std::vector<std::string> texts;  // of exceptions, special sequences and constraints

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
  // The class that `token` is, or null for a terminal.
  const CharacterSet* classOf(TokenId token) const noexcept;
};

}  // namespace gramvik::analysis
