// The text of one rule's expression in a notation, written from the tree
// with a stack of what is still to write, not with calls, so that no depth
// of nesting recurses. What the notation cannot hold is refused where it
// is; in `lines`, a group that is not a whole alternative becomes a rule of
// its own, to be written after the rule it stands in.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/grammar_tree.h"
#include "notation/name_spelling.h"
#include "notation/notation.h"

namespace gramvik::notation {

// A rule made of a group, to be written after the rule it was made for.
struct MadeRule {
  std::string name;
  analysis::NodeIndex expression;
};

class ExpressionWriter {
 public:
  ExpressionWriter(const analysis::GrammarTree& tree, Notation notation, NameSpelling& names,
                   std::vector<WriteNote>& notes, std::vector<Refusal>& refused)
      : tree_(tree), notation_(notation), names_(names), notes_(notes), refused_(refused) {}

  // Appends the text of `expression` of `rule` to `out`, and where each "|"
  // between its own alternatives begins to `bars`; the rules made for its
  // groups go to `made`.
  void write(analysis::NodeIndex expression, analysis::RuleId rule, std::string& out, std::vector<std::size_t>& bars,
             std::vector<MadeRule>& made);

 private:
  enum class Step : std::uint8_t {
    Text,         // `text` as it is
    Bar,          // "|" between the alternatives of the rule's own expression
    Expression,   // its alternatives with "|" between them
    Alternative,  // its factors one after the other
    Factor,
    Operand,    // an expression as the one operand of "-" or of W3C's "?", "*", "+"
    FirstCopy,  // the e of "e { e }" that writes "e+" where the notation has no "+"
  };
  struct Item {
    Step step;
    analysis::NodeIndex node = 0;
    std::string_view text;
  };

  void factor(analysis::NodeIndex n);
  void option(analysis::NodeIndex n, std::string_view opening, std::string_view closing, std::string_view postfix);
  void oneOrMore(analysis::NodeIndex n);
  void group(analysis::NodeIndex n);
  void exception(analysis::NodeIndex n);
  void alternative(analysis::NodeIndex n);
  void factors(analysis::NodeIndex alternative);
  void expression(analysis::NodeIndex n, bool ownBars);
  void operand(analysis::NodeIndex expression);
  void opening(std::string_view bracket, analysis::NodeIndex expression);
  void parenthesized(analysis::NodeIndex expression);
  void firstCopy(analysis::NodeIndex expression);
  void terminal(analysis::NodeIndex n);
  void countBrackets(analysis::NodeIndex n, std::string_view text);
  void constraint(analysis::NodeIndex n);
  void refuse(Refusal::Kind kind, analysis::NodeIndex n, std::string_view text);
  void madeRule(analysis::NodeIndex expression, analysis::Position at);

  // The factor an expression is, when it is one alternative of one leaf.
  analysis::NodeIndex soleLeaf(analysis::NodeIndex expression) const;
  bool empty(analysis::NodeIndex expression) const;

  void push(Step step, analysis::NodeIndex node = 0) { stack_.push_back({step, node, {}}); }
  void pushText(std::string_view text) { stack_.push_back({Step::Text, 0, text}); }
  std::string_view separator() const { return notation_ == Notation::Iso ? ", " : " "; }

  const analysis::GrammarTree& tree_;
  Notation notation_;
  NameSpelling& names_;
  std::vector<WriteNote>& notes_;
  std::vector<Refusal>& refused_;
  analysis::RuleId rule_ = analysis::None;
  std::string* out_ = nullptr;
  std::vector<MadeRule>* made_ = nullptr;
  std::vector<Item> stack_;
  // In `lines`: the braces and brackets of the terminals written, "{" and
  // "[" counting one up, "}" and "]" one down, and the first terminal that
  // holds any.
  int braces_ = 0, brackets_ = 0;
  analysis::NodeIndex bracketed_ = analysis::None;
};

}  // namespace gramvik::notation
