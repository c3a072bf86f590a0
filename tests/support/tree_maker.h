// Grammar trees made by hand, for tests of the kinds of node that no `lines`
// grammar has: the parts of each rule as nested values, laid out flat as
// the readers lay them out, every node of rule r on line r + 1, at the
// column of its place in the rule's pre-order, so that a test names a node
// by where it comes.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "analysis/grammar_tree.h"
#include "text/case_fold.h"

namespace gramvik::test {

// One node of a hand-made tree, owning its children by value. It holds no position or index:
// TreeMaker gives those when it lays the node out, so the same Part may be used in several rules.
struct Part {
  Part(analysis::NodeKind k, std::string t, std::vector<Part> c, std::vector<analysis::CharacterRange> r = {},
       bool n = false)
      : kind(k), text(std::move(t)), children(std::move(c)), ranges(std::move(r)), negated(n) {}

  analysis::NodeKind kind;
  std::string text;  // a name, a token, a class as written, or a text
  std::vector<Part> children;
  std::vector<analysis::CharacterRange> ranges;  // of a class
  bool negated = false;
};

// Called with no arguments, this gives an expression without alternatives; likewise A() gives an
// alternative without factors.
template <class... Parts>
Part E(Parts... alternatives) {
  return Part(analysis::NodeKind::Expression, {}, {std::move(alternatives)...});
}
template <class... Parts>
Part A(Parts... factors) {
  return Part(analysis::NodeKind::Alternative, {}, {std::move(factors)...});
}
inline Part N(std::string name) { return Part(analysis::NodeKind::Name, std::move(name), {}); }
// An empty token becomes the separate EmptyTerminal kind, so T("") never makes a Terminal node.
inline Part T(std::string token) {
  const analysis::NodeKind kind = token.empty() ? analysis::NodeKind::EmptyTerminal : analysis::NodeKind::Terminal;
  return Part(kind, std::move(token), {});
}
inline Part Opt(Part e) { return Part(analysis::NodeKind::Option, {}, {std::move(e)}); }
inline Part Rep(Part e) { return Part(analysis::NodeKind::Repetition, {}, {std::move(e)}); }
inline Part G(Part e) { return Part(analysis::NodeKind::Group, {}, {std::move(e)}); }
inline Part Plus(Part e) { return Part(analysis::NodeKind::OneOrMore, {}, {std::move(e)}); }
// The order of the children matters: `e` is laid first and takes the earlier column. The text
// belongs to the node itself and goes to the tree's texts, not to its tokens.
inline Part Except(Part e, Part f, std::string text) {
  return Part(analysis::NodeKind::Exception, std::move(text), {std::move(e), std::move(f)});
}
inline Part Special(std::string text) { return Part(analysis::NodeKind::SpecialSequence, std::move(text), {}); }
inline Part Wfc(std::string text) { return Part(analysis::NodeKind::Constraint, std::move(text), {}); }
inline Part Class(std::string written, std::vector<analysis::CharacterRange> ranges, bool negated = false) {
  return Part(analysis::NodeKind::CharacterClass, std::move(written), {}, std::move(ranges), negated);
}

// Call rule() once per definition, in line order, then finish() once, last. Each rule() lays its
// nodes at once, but a rule's definition range and final expression are set only in finish(), when
// all its definitions are known.
class TreeMaker {
 public:
  // A definition of `name`; a name defined again adds to its rule.
  TreeMaker& rule(const std::string& name, Part expression) {
    // lines_ still counts the earlier definitions here, so the new one is on lines_ + 1. A name
    // not met before is also recorded at column 1 of that line.
    const analysis::NameId id = nameId(name, {lines_ + 1, 1});
    auto& tree = tree_;
    // A name may already be known from a use in an earlier expression, with no rule yet. It then
    // gets its rule here, and its text takes the spelling of this definition. A later definition
    // finds the rule set and changes neither.
    if (tree.names[id].rule == analysis::None) {
      tree.names[id].rule = static_cast<analysis::RuleId>(tree.rules.size());
      tree.names[id].text = name;
      tree.rules.push_back({id, {lines_ + 1, 1}, 0, 0, 0});
    }
    ++lines_;
    // Column 1 is the defined name's, so the expression starts at 2. On the first line,
    // E(A(N("x"), T("a"))) puts E at 1:2, A at 1:3, the name at 1:4 and the terminal at 1:5.
    column_ = 2;
    // Taken before lay() runs, because lay() appends the root ahead of its descendants and the
    // root's index is therefore the present size.
    const auto root = static_cast<analysis::NodeIndex>(tree.nodes.size());
    tree.lines.push_back({id, lines_, 1, root, 1});
    // Keeps one list per rule; the lists of earlier rules are untouched by the growth.
    definitionsOf_.resize(tree.rules.size());
    definitionsOf_[tree.names[id].rule].push_back(static_cast<std::uint32_t>(tree.lines.size() - 1));
    lay(expression);
    return *this;
  }

  // Joins the lines of each rule, as the tree building does.
  analysis::GrammarTree finish() {
    auto& tree = tree_;
    for (analysis::RuleId r = 0; r < tree.rules.size(); ++r) {
      analysis::Rule& rule = tree.rules[r];
      rule.firstDefinition = static_cast<std::uint32_t>(tree.definitions.size());
      rule.definitionCount = static_cast<std::uint32_t>(definitionsOf_[r].size());
      tree.definitions.insert(tree.definitions.end(), definitionsOf_[r].begin(), definitionsOf_[r].end());
      // Every rule has at least one definition, since rule() adds one whenever it creates a rule,
      // so front() is valid.
      rule.expression = tree.lines[definitionsOf_[r].front()].expression;
    }
    for (analysis::RuleId r = 0; r < tree.rules.size(); ++r) {
      analysis::Rule& rule = tree.rules[r];
      if (rule.definitionCount < 2) continue;
      // A rule defined more than once gets a new Expression node, placed where its first
      // definition's expression stands.
      analysis::Node merged{analysis::NodeKind::Expression, analysis::None,
                            static_cast<analysis::NodeIndex>(tree.children.size()), 0,
                            tree.nodes[rule.expression].position};
      for (std::uint32_t line : tree.definitionsOf(r))
        for (analysis::NodeIndex alternative : tree.childrenOf(tree.lines[line].expression)) {
          tree.children.push_back(alternative);
          ++merged.childCount;
        }
      // Appending the node leaves all earlier indexes valid, and each line still refers to its own
      // expression.
      rule.expression = static_cast<analysis::NodeIndex>(tree.nodes.size());
      tree.nodes.push_back(merged);
    }
    // The tree is moved out, so the maker is not to be used after this.
    return std::move(tree_);
  }

 private:
  // Finds a name whatever its letter case, or adds it without a rule, which lets an expression use
  // a name before its definition. The position and spelling are those of the first meeting.
  analysis::NameId nameId(const std::string& name, analysis::Position at) {
    for (analysis::NameId n = 0; n < tree_.names.size(); ++n)
      if (equalIgnoringCase(tree_.names[n].text, name)) return n;
    tree_.names.push_back({name, at, analysis::None});
    return static_cast<analysis::NameId>(tree_.names.size() - 1);
  }

  // A class and a terminal written alike stay separate tokens. Otherwise texts that differ only in
  // case share the first one's id, and for a class the ranges stored are those of the first.
  analysis::TokenId tokenId(const Part& part) {
    const bool isClass = part.kind == analysis::NodeKind::CharacterClass;
    for (analysis::TokenId t = 0; t < tree_.tokens.size(); ++t)
      if ((tree_.classOf(t) != nullptr) == isClass && equalIgnoringCase(tree_.tokens[t], part.text)) return t;
    const auto id = static_cast<analysis::TokenId>(tree_.tokens.size());
    tree_.tokens.push_back(part.text);
    if (isClass) {
      tree_.classes.push_back({id, part.negated, static_cast<std::uint32_t>(tree_.classRanges.size()),
                               static_cast<std::uint32_t>(part.ranges.size())});
      tree_.classRanges.insert(tree_.classRanges.end(), part.ranges.begin(), part.ranges.end());
    }
    return id;
  }

  // Pre-order: the node, then each child's nodes, its children's range
  // filled once they are all laid.
  analysis::NodeIndex lay(const Part& part) {
    using analysis::NodeKind;
    const analysis::Position at{lines_, column_++};
    const auto index = static_cast<analysis::NodeIndex>(tree_.nodes.size());
    // Which table the symbol indexes depends on the kind: names, tokens or texts. Kinds with none
    // of these keep None. Texts are not shared, so equal ones get an entry each.
    std::uint32_t symbol = analysis::None;
    switch (part.kind) {
      case NodeKind::Name: symbol = nameId(part.text, at); break;
      case NodeKind::Terminal:
      case NodeKind::EmptyTerminal:
      case NodeKind::CharacterClass: symbol = tokenId(part); break;
      case NodeKind::Exception:
      case NodeKind::SpecialSequence:
      case NodeKind::Constraint:
        symbol = static_cast<std::uint32_t>(tree_.texts.size());
        tree_.texts.push_back(part.text);
        break;
      default: break;
    }
    tree_.nodes.push_back({part.kind, symbol, 0, 0, at});
    // The indexes are gathered here first because each recursive call appends its own children to
    // tree_.children, and a node's range must be unbroken. With nodes E 0, A 1, x 2 and y 3 in a
    // new tree, A writes 2, 3 and then E writes 1, so E's range starts at 2.
    std::vector<analysis::NodeIndex> children;
    for (const Part& child : part.children) children.push_back(lay(child));
    // The node is reached by index, since laying the children may have reallocated the nodes.
    tree_.nodes[index].firstChild = static_cast<analysis::NodeIndex>(tree_.children.size());
    tree_.nodes[index].childCount = static_cast<std::uint32_t>(children.size());
    tree_.children.insert(tree_.children.end(), children.begin(), children.end());
    return index;
  }

  analysis::GrammarTree tree_;
  // By rule, the indexes into tree_.lines of its definitions, in the order they were added.
  std::vector<std::vector<std::uint32_t>> definitionsOf_;
  // The number of definitions so far, which is also the line of the one being laid.
  std::size_t lines_ = 0;
  std::size_t column_ = 1;
};

}  // namespace gramvik::test
