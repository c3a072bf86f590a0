#include "notation/expression_writer.h"

namespace gramvik::notation {

using analysis::NodeIndex;
using analysis::NodeKind;

void ExpressionWriter::write(NodeIndex expression, analysis::RuleId rule, std::string& out,
                             std::vector<std::size_t>& bars, std::vector<MadeRule>& made) {
  rule_ = rule;
  out_ = &out;
  made_ = &made;
  stack_.clear();
  braces_ = brackets_ = 0;
  bracketed_ = analysis::None;
  this->expression(expression, true);
  while (!stack_.empty()) {
    const Item item = stack_.back();
    stack_.pop_back();
    switch (item.step) {
      case Step::Text: out.append(item.text); break;
      case Step::Bar:
        bars.push_back(out.size());
        out.append(" |");
        break;
      case Step::Expression: this->expression(item.node, false); break;
      case Step::Alternative: alternative(item.node); break;
      case Step::Factor: factor(item.node); break;
      case Step::Operand: operand(item.node); break;
      case Step::FirstCopy: firstCopy(item.node); break;
    }
  }
  // The check of `lines` counts the braces and brackets of a line, those
  // in terminals too, and takes none that are too many.
  if (braces_ != 0 || brackets_ != 0)
    refuse(Refusal::Kind::Terminal, bracketed_, tree_.tokens[tree_.nodes[bracketed_].symbol]);
}

// The alternatives with "|" between them, pushed last first; an empty
// alternative is nothing, with no blank after its "|".
void ExpressionWriter::expression(NodeIndex n, bool ownBars) {
  const auto alternatives = tree_.childrenOf(n);
  for (std::size_t a = alternatives.size(); a-- > 0;) {
    push(Step::Alternative, alternatives[a]);
    if (a == 0) break;
    if (!tree_.childrenOf(alternatives[a]).empty()) pushText(" ");
    if (ownBars)
      push(Step::Bar);
    else
      pushText(" |");
  }
}

// "(", "[" or "{" and the blank after it, unless the first alternative is
// empty and a "|" comes next.
void ExpressionWriter::opening(std::string_view bracket, NodeIndex expression) {
  out_->append(bracket);
  if (!tree_.childrenOf(tree_.childrenOf(expression)[0]).empty()) out_->append(" ");
}

// In `lines`, a group that is the whole alternative is written as its
// alternatives, among those of the expression it stands in.
void ExpressionWriter::alternative(NodeIndex n) {
  const auto factors = tree_.childrenOf(n);
  if (notation_ == Notation::Lines && factors.size() == 1 && tree_.nodes[factors[0]].kind == NodeKind::Group) {
    expression(tree_.childrenOf(factors[0])[0], false);
    return;
  }
  this->factors(n);
}

// Where constraints can only be comments, they come after the factors, so
// that no separator stands beside them.
void ExpressionWriter::factors(NodeIndex alternative) {
  const auto factors = tree_.childrenOf(alternative);
  const auto isComment = [this](NodeIndex f) {
    return notation_ != Notation::W3c && tree_.nodes[f].kind == NodeKind::Constraint;
  };
  bool after = false;  // something is pushed that comes after this factor
  for (std::size_t f = factors.size(); f-- > 0;) {
    if (!isComment(factors[f])) continue;
    if (after) pushText(" ");
    push(Step::Factor, factors[f]);
    after = true;
  }
  bool factorAfter = false;
  for (std::size_t f = factors.size(); f-- > 0;) {
    if (isComment(factors[f])) continue;
    if (factorAfter)
      pushText(separator());
    else if (after)
      pushText(" ");
    push(Step::Factor, factors[f]);
    factorAfter = after = true;
  }
}

void ExpressionWriter::factor(NodeIndex n) {
  const analysis::Node& node = tree_.nodes[n];
  switch (node.kind) {
    case NodeKind::Name: out_->append(names_[node.symbol]); break;
    case NodeKind::Terminal:
    case NodeKind::EmptyTerminal: terminal(n); break;
    case NodeKind::CharacterClass:
      if (notation_ == Notation::W3c)
        out_->append(tree_.tokens[node.symbol]);
      else
        refuse(Refusal::Kind::CharacterClass, n, tree_.tokens[node.symbol]);
      break;
    case NodeKind::SpecialSequence:
      if (notation_ == Notation::Iso)
        out_->append("?").append(tree_.texts[node.symbol]).append("?");
      else
        refuse(Refusal::Kind::SpecialSequence, n, tree_.texts[node.symbol]);
      break;
    case NodeKind::Constraint: constraint(n); break;
    case NodeKind::Option: option(n, "[", "]", "?"); break;
    case NodeKind::Repetition: option(n, "{", "}", "*"); break;
    case NodeKind::OneOrMore: oneOrMore(n); break;
    case NodeKind::Group: group(n); break;
    case NodeKind::Exception: exception(n); break;
    case NodeKind::Expression:
    case NodeKind::Alternative: break;
  }
}

// "[ e ]", "{ e }", or W3C's "e?", "e*".
void ExpressionWriter::option(NodeIndex n, std::string_view opening, std::string_view closing,
                              std::string_view postfix) {
  const NodeIndex body = tree_.childrenOf(n)[0];
  if (notation_ == Notation::W3c) {
    pushText(postfix);
    push(Step::Operand, body);
    return;
  }
  if (empty(body)) {
    out_->append(opening).append(" ").append(closing);
    return;
  }
  this->opening(opening, body);
  pushText(closing);
  pushText(" ");
  push(Step::Expression, body);
}

// "{ e }-", "e+", or e followed by "{ e }" where the notation has neither.
void ExpressionWriter::oneOrMore(NodeIndex n) {
  const NodeIndex body = tree_.childrenOf(n)[0];
  if (notation_ == Notation::W3c) {
    pushText("+");
    push(Step::Operand, body);
    return;
  }
  if (notation_ == Notation::Iso) {
    opening("{", body);
    pushText(" }-");
    push(Step::Expression, body);
    return;
  }
  pushText(" }");
  push(Step::Expression, body);
  pushText(" { ");
  push(Step::FirstCopy, body);
}

// e as a factor of the sequence "e { e }": its one alternative's factors, or
// it as a group.
void ExpressionWriter::firstCopy(NodeIndex expression) {
  if (tree_.childrenOf(expression).size() == 1) {
    factors(tree_.childrenOf(expression)[0]);
    return;
  }
  if (notation_ == Notation::Lines) {
    madeRule(expression, tree_.nodes[expression].position);
    return;
  }
  parenthesized(expression);
}

void ExpressionWriter::group(NodeIndex n) {
  const NodeIndex body = tree_.childrenOf(n)[0];
  if (notation_ == Notation::Lines) {
    madeRule(body, tree_.nodes[n].position);
    return;
  }
  parenthesized(body);
}

void ExpressionWriter::parenthesized(NodeIndex expression) {
  if (empty(expression)) {
    out_->append("( )");
    return;
  }
  opening("(", expression);
  pushText(" )");
  push(Step::Expression, expression);
}

void ExpressionWriter::exception(NodeIndex n) {
  if (notation_ != Notation::Iso && notation_ != Notation::W3c) {
    refuse(Refusal::Kind::Exception, n, tree_.texts[tree_.nodes[n].symbol]);
    return;
  }
  const auto operands = tree_.childrenOf(n);
  push(Step::Operand, operands[1]);
  pushText(" - ");
  push(Step::Operand, operands[0]);
}

// An expression as one operand: a leaf as it is, anything else in "( )".
void ExpressionWriter::operand(NodeIndex expression) {
  if (const NodeIndex leaf = soleLeaf(expression); leaf != analysis::None) {
    factor(leaf);
    return;
  }
  parenthesized(expression);
}

// Each notation's quotes: `lines` has double quotes and nothing inside
// them, Wirth's writes a quote inside twice, ISO's and the W3C's take the
// other kind of quote.
void ExpressionWriter::terminal(NodeIndex n) {
  const std::string& text = tree_.tokens[tree_.nodes[n].symbol];
  const bool doubleQuote = text.find('"') != std::string::npos;
  switch (notation_) {
    case Notation::Lines:
      if (doubleQuote) {
        refuse(Refusal::Kind::Terminal, n, text);
        return;
      }
      countBrackets(n, text);
      out_->append("\"").append(text).append("\"");
      return;
    case Notation::Wirth:
      out_->push_back('"');
      for (char c : text) {
        if (c == '"') out_->push_back('"');
        out_->push_back(c);
      }
      out_->push_back('"');
      return;
    case Notation::Iso:
    case Notation::W3c: {
      if (!doubleQuote) {
        out_->append("\"").append(text).append("\"");
      } else if (text.find('\'') == std::string::npos) {
        out_->append("'").append(text).append("'");
      } else {
        refuse(Refusal::Kind::Terminal, n, text);
      }
      return;
    }
  }
}

// The W3C's as it is; in a comment where a notation has comments, as it
// derives nothing.
void ExpressionWriter::constraint(NodeIndex n) {
  const std::string& text = tree_.texts[tree_.nodes[n].symbol];
  if (notation_ == Notation::W3c) {
    out_->append("[ ").append(text).append(" ]");
    return;
  }
  if (notation_ == Notation::Lines || text.find("*)") != std::string::npos || text.find("(*") != std::string::npos) {
    refuse(Refusal::Kind::Constraint, n, text);
    return;
  }
  out_->append("(* [ ").append(text).append(" ] *)");
}

void ExpressionWriter::countBrackets(NodeIndex n, std::string_view text) {
  for (char c : text) {
    const int brace = c == '{' ? 1 : c == '}' ? -1 : 0, bracket = c == '[' ? 1 : c == ']' ? -1 : 0;
    if ((brace != 0 || bracket != 0) && bracketed_ == analysis::None) bracketed_ = n;
    braces_ += brace;
    brackets_ += bracket;
  }
}

void ExpressionWriter::refuse(Refusal::Kind kind, NodeIndex n, std::string_view text) {
  refused_.push_back({kind, tree_.nodes[n].position, std::string(text)});
}

void ExpressionWriter::madeRule(NodeIndex expression, analysis::Position at) {
  std::string name = names_.madeFor(rule_);
  notes_.push_back({WriteNote::Kind::Made, name, std::string(names_[tree_.rules[rule_].name]), at});
  out_->append(name);
  made_->push_back({std::move(name), expression});
}

NodeIndex ExpressionWriter::soleLeaf(NodeIndex expression) const {
  const auto alternatives = tree_.childrenOf(expression);
  if (alternatives.size() != 1 || tree_.childrenOf(alternatives[0]).size() != 1) return analysis::None;
  const NodeIndex factor = tree_.childrenOf(alternatives[0])[0];
  switch (tree_.nodes[factor].kind) {
    case NodeKind::Name:
    case NodeKind::Terminal:
    case NodeKind::EmptyTerminal:
    case NodeKind::CharacterClass:
    case NodeKind::SpecialSequence: return factor;
    default: return analysis::None;
  }
}

bool ExpressionWriter::empty(NodeIndex expression) const {
  const auto alternatives = tree_.childrenOf(expression);
  return alternatives.size() == 1 && tree_.childrenOf(alternatives[0]).empty();
}

}  // namespace gramvik::notation
