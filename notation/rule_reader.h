// Reads the rules of a grammar in one of the other notations, symbol by
// symbol from its scanner, into the nodes of a tree piece:
//   Rule        = Name Defines Expression [ RuleEnd ] .
//   Expression  = Alternative { Bar Alternative } .
//   Alternative = [ Factor { [ Comma ] Factor } ] .
//   Factor      = [ Integer Star ] Primary { Postfix } [ Minus Factor ] .
//   Primary     = Name | Terminal | Class | Special | Constraint
//               | "(" Expression ")" | "[" Expression "]" | "{" Expression "}" [ Minus ] .
// with what each notation has of it (syntax.h). A rule runs from its name
// and defining symbol to the next name and defining symbol, so that a fault
// ends its own rule only: reading goes on at the next, and one fault draws
// one message. Groups open are kept on a stack, not in calls, so that no
// depth of nesting recurses; a rule's nodes are gathered first, children
// before their parents, and laid out in pre-order once it is read whole.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/folded_index.h"
#include "analysis/tree_piece.h"
#include "notation/lexeme.h"
#include "notation/notation_fault.h"
#include "notation/syntax.h"
#include "text/case_fold.h"
#include "text/utf8.h"

namespace gramvik::notation {

using analysis::NodeKind;

// What reading a chunk gives besides its tree piece: its faults and the
// name of each rule as written, in order.
struct ReadOutput {
  std::vector<NotationFault> faults;
  std::vector<std::string_view> ruleNames;
};

// How a rule's reading stopped: at the next rule, at the end of the text,
// or at the limit the scanner was given, before the rule was read whole.
enum class RuleStop { NextRule, End, Suspended };

template <class Scanner>
class RuleReader {
 public:
  RuleReader(Scanner& scanner, const Syntax& syntax, analysis::TreePiece& piece, ReadOutput& out)
      : scanner_(&scanner), syntax_(syntax), piece_(piece), out_(out) {}

  // Reads on from another scanner, with what this one has read kept.
  void restart(Scanner& scanner) {
    scanner_ = &scanner;
    first_ = buffered_ = 0;
  }

  const Lexeme& peek(std::size_t ahead = 0) {
    while (ahead >= buffered_) buffer_[(first_ + buffered_++) % Lookahead] = scanner_->next();
    return buffer_[(first_ + ahead) % Lookahead];
  }
  // The symbol taken stays where it is until the next is read after it.
  const Lexeme& take() {
    const Lexeme& l = peek();
    first_ = (first_ + 1) % Lookahead;
    --buffered_;
    lastEnd_ = {l.position, l.begin, l.end};
    return l;
  }

  // Whether a rule starts here: its name and defining symbol, with W3C's
  // number before them; Unknown when reading stopped at its limit before
  // that could be told.
  enum class Start { No, Yes, Unknown };
  Start ruleStart() {
    std::size_t at = 0;
    if (syntax_.ruleNumbers && peek().kind == LexemeKind::CharacterClass && peek().digitsOnly) {
      const LexemeKind next = peek(1).kind;
      if (next == LexemeKind::Suspended) return Start::Unknown;
      if (next != LexemeKind::Name) return Start::No;
      at = 1;
    } else if (peek().kind != LexemeKind::Name) {
      return Start::No;
    }
    const LexemeKind next = peek(at + 1).kind;
    if (next == LexemeKind::Defines) return Start::Yes;
    if (next == LexemeKind::Suspended) return Start::Unknown;
    return Start::No;
  }
  bool atRuleStart() { return ruleStart() == Start::Yes; }
  // The name of the rule that starts here.
  const Lexeme& ruleName() { return peek(numberBeforeRule() ? 1 : 0); }

  // Passes whatever comes before the next rule; `report` tells whether an
  // unclosed comment among it is this reader's to tell.
  RuleStop skipToRule(bool report) {
    for (;;) {
      const Start start = ruleStart();
      if (start == Start::Yes) return RuleStop::NextRule;
      if (start == Start::Unknown) return RuleStop::Suspended;
      const LexemeKind kind = peek().kind;
      if (kind == LexemeKind::End) return RuleStop::End;
      if (kind == LexemeKind::Suspended) return RuleStop::Suspended;
      if (kind == LexemeKind::UnclosedComment && report) out_.faults.push_back(scannerFault(peek()));
      take();
    }
  }

  // Reads the rule that starts here, or, with `headless`, what comes
  // before the first rule, which is a fault unless it is nothing.
  RuleStop readRule(bool headless = false) {
    faultsBefore_ = out_.faults.size();
    segmentBegin_ = peek().begin;
    if (headless) {
      const Lexeme& l = peek();
      if (l.kind == LexemeKind::End || l.kind == LexemeKind::Suspended) return skipToRule(true);
      const Start start = ruleStart();
      if (start == Start::Yes) return RuleStop::NextRule;
      if (start == Start::Unknown) return RuleStop::Suspended;
      return fail(noRuleStart());
    }
    if (numberBeforeRule()) take();
    const Lexeme name = take();
    startRule(name, take());
    return readExpression();
  }

  // Takes back the faults of a rule whose reading was suspended.
  void forgetRule() { out_.faults.resize(faultsBefore_); }

 private:
  static constexpr std::size_t Lookahead = 4;
  using Ref = std::uint32_t;  // into scratch_
  static constexpr Ref NoRef = 0xFFFFFFFFu;
  static constexpr std::uint64_t MostNodes = std::uint64_t{1} << 40;

  // A node of the rule being read. A sequence of copies ("n * e") is an
  // alternative that `splices` into the one it stands in.
  struct Scratch {
    NodeKind kind;
    std::uint32_t symbol = analysis::None;
    Position position;
    std::size_t begin = 0, end = 0;  // its bytes in the text
    std::uint32_t firstChild = 0, childCount = 0;
    std::uint64_t size = 1;  // of its nodes laid out, copies counted
    bool splices = false;
  };

  // A bracket open, or the rule's own expression, and the factor being read
  // in it.
  struct Frame {
    NodeKind kind;             // Option, Repetition, Group; Expression for the rule's
    LexemeKind closing;        // End for the rule's
    Lexeme opening;            // the bracket, or the defining symbol
    std::size_t alternatives;  // its alternatives so far are pending_[alternatives, factors)
    std::size_t factors;       // the factors of the one being read, pending_[factors, end)
    Position alternativeAt;    // where that one is while it has no factor
    std::uint32_t repeat = 0;
    bool repeated = false;   // "n *" read, its factor to come
    Ref exceptFrom = NoRef;  // "e -" read, its f to come
    bool afterComma = false;
  };

  struct Visit {
    Ref ref;
    analysis::NodeIndex node;
    std::uint32_t next;
  };

  static bool isScannerFault(LexemeKind kind) {
    return kind == LexemeKind::UnclosedComment || kind == LexemeKind::UnclosedTerminal ||
           kind == LexemeKind::UnclosedSpecial || kind == LexemeKind::UnclosedClass || kind == LexemeKind::BadClass;
  }

  bool numberBeforeRule() {
    if (!syntax_.ruleNumbers) return false;
    const Lexeme& l = peek();
    return l.kind == LexemeKind::CharacterClass && l.digitsOnly && peek(1).kind == LexemeKind::Name &&
           peek(2).kind == LexemeKind::Defines;
  }

  void startRule(const Lexeme& name, const Lexeme& defines) {
    scratch_.clear();
    kids_.clear();
    pending_.clear();
    frames_.clear();
    firstRepeat_.reset();
    ruleName_ = name;
    definesAt_ = defines.position;
    nameId_ = nameOf(name.text, name.position);
    frames_.push_back(Frame{NodeKind::Expression, LexemeKind::End, defines, 0, 0, defines.position});
  }

  RuleStop readExpression() {
    for (;;) {
      const Start start = ruleStart();
      if (start == Start::Unknown) return RuleStop::Suspended;
      if (start == Start::Yes || peek().kind == LexemeKind::End || peek().kind == LexemeKind::Suspended)
        return endOfRule();
      const Lexeme& l = peek();
      switch (l.kind) {
        case LexemeKind::Name:
        case LexemeKind::Terminal:
        case LexemeKind::CharacterClass:
        case LexemeKind::SpecialSequence:
        case LexemeKind::Constraint:
          if (!mayStartFactor()) return fail(unexpected(Expected::Separator, l, ","));
          primaryDone(leaf(take()));
          break;
        case LexemeKind::OpenGroup:
        case LexemeKind::OpenOption:
        case LexemeKind::OpenRepetition:
          if (!mayStartFactor()) return fail(unexpected(Expected::Separator, l, ","));
          open(take());
          break;
        case LexemeKind::CloseGroup:
        case LexemeKind::CloseOption:
        case LexemeKind::CloseRepetition:
          if (operandDue()) return fail(operandMissing(l));
          if (l.kind != frames_.back().closing) return fail(unmatched(l));
          primaryDone(close(take()));
          break;
        case LexemeKind::Bar:
          if (operandDue()) return fail(operandMissing(l));
          endAlternative();
          startAlternative(take().position);
          break;
        case LexemeKind::Comma:
          if (!syntax_.commaSequences || operandDue() || pending_.size() == frames_.back().factors)
            return fail(unexpected(Expected::Factor, l));
          frames_.back().afterComma = true;
          take();
          break;
        case LexemeKind::Integer:
          if (!syntax_.repeatCounts) return fail(unexpected(Expected::Factor, l));
          if (!mayStartFactor()) return fail(unexpected(Expected::Separator, l, ","));
          if (!repeatCount()) return fail(unexpected(Expected::Star, peek(), "*"));
          break;
        case LexemeKind::RuleEnd:
          if (!syntax_.ruleEnds) return fail(unexpected(Expected::Factor, l));
          if (operandDue()) return fail(operandMissing(l));
          if (frames_.size() > 1) return fail(unclosed(l));
          take();
          return afterRuleEnd();
        default:
          if (isScannerFault(l.kind)) return fail(scannerFault(l));
          return fail(operandDue() ? operandMissing(l) : unexpected(Expected::Factor, l));
      }
    }
  }

  // The rule's end where the next rule or the end of the text comes.
  RuleStop endOfRule() {
    const Lexeme& l = peek();
    if (l.kind == LexemeKind::Suspended) return RuleStop::Suspended;
    if (operandDue()) return fail(operandMissing(l));
    if (frames_.size() > 1) return fail(unclosed(l));
    if (syntax_.ruleEnds) {
      NotationFault f = unexpected(Expected::RuleEnd, l, syntax_.ruleEnd);
      f.position = endOfLastTaken();
      return fail(std::move(f));
    }
    return finishRule(l.kind == LexemeKind::End ? RuleStop::End : RuleStop::NextRule);
  }

  // After the rule's end nothing but the next rule may come.
  RuleStop afterRuleEnd() {
    const Lexeme& l = peek();
    if (l.kind == LexemeKind::Suspended) return RuleStop::Suspended;
    if (l.kind == LexemeKind::End) return finishRule(RuleStop::End);
    const Start start = ruleStart();
    if (start == Start::Unknown) return RuleStop::Suspended;
    if (start == Start::Yes) return finishRule(RuleStop::NextRule);
    return fail(noRuleStart());
  }

  // Where a rule should start and none does: a name without its defining
  // symbol, or something else.
  NotationFault noRuleStart() {
    const Lexeme& l = peek();
    if (isScannerFault(l.kind)) return scannerFault(l);
    if (l.kind != LexemeKind::Name) return unexpected(Expected::RuleStart, l, syntax_.defines);
    const Lexeme& after = peek(1);
    if (isScannerFault(after.kind)) return scannerFault(after);
    NotationFault f = unexpected(Expected::Defines, after, syntax_.defines);
    f.found = after.kind == LexemeKind::End ? Found::EndOfText : Found::Text;
    return f;
  }

  // ISO's parts of a sequence are separated by ",".
  bool mayStartFactor() const {
    const Frame& f = frames_.back();
    return !syntax_.commaSequences || f.afterComma || f.repeated || f.exceptFrom != NoRef ||
           pending_.size() == f.factors;
  }
  bool operandDue() const {
    const Frame& f = frames_.back();
    return f.repeated || f.exceptFrom != NoRef || f.afterComma;
  }

  bool repeatCount() {
    const Lexeme count = take();
    if (peek().kind != LexemeKind::Star) return false;
    take();
    Frame& f = frames_.back();
    f.repeat = count.number;
    f.repeated = true;
    if (!firstRepeat_) firstRepeat_ = count.position;
    return true;
  }

  void open(const Lexeme& bracket) {
    NodeKind kind = NodeKind::Group;
    LexemeKind closing = LexemeKind::CloseGroup;
    if (bracket.kind == LexemeKind::OpenOption) {
      kind = NodeKind::Option;
      closing = LexemeKind::CloseOption;
    } else if (bracket.kind == LexemeKind::OpenRepetition) {
      kind = NodeKind::Repetition;
      closing = LexemeKind::CloseRepetition;
    }
    frames_.push_back(Frame{kind, closing, bracket, pending_.size(), pending_.size(), bracket.position});
  }

  // The bracket closed, as one node.
  Ref close(const Lexeme& bracket) {
    const Frame frame = frames_.back();
    const Ref body = closeExpression();
    frames_.pop_back();
    return add(frame.kind, analysis::None, frame.opening.position, frame.opening.begin, bracket.end, {&body, 1});
  }

  // A primary read: what stands after it makes it part of a larger factor,
  // which then goes to the alternative being read.
  void primaryDone(Ref primary) {
    if (syntax_.postfix) {
      for (LexemeKind k = peek().kind; k == LexemeKind::Question || k == LexemeKind::Star || k == LexemeKind::Plus;
           k = peek().kind) {
        const NodeKind kind = k == LexemeKind::Question ? NodeKind::Option
                              : k == LexemeKind::Star   ? NodeKind::Repetition
                                                        : NodeKind::OneOrMore;
        primary = wrap(kind, primary, take().end);
      }
    }
    if (syntax_.oneOrMoreBraces && scratch_[primary].kind == NodeKind::Repetition && peek().kind == LexemeKind::Minus &&
        endsATerm(peek(1).kind)) {
      scratch_[primary].kind = NodeKind::OneOrMore;
      scratch_[primary].end = take().end;
    }
    Frame& f = frames_.back();
    if (f.repeated) {
      primary = copies(primary, f.repeat);
      f.repeated = false;
    }
    if (f.exceptFrom != NoRef) {
      primary = exception(f.exceptFrom, primary);
      f.exceptFrom = NoRef;
    }
    if (syntax_.exceptions && peek().kind == LexemeKind::Minus) {
      take();
      frames_.back().exceptFrom = primary;
      return;
    }
    addFactor(primary);
    frames_.back().afterComma = false;
  }

  static bool endsATerm(LexemeKind kind) {
    switch (kind) {
      case LexemeKind::Comma:
      case LexemeKind::Bar:
      case LexemeKind::RuleEnd:
      case LexemeKind::CloseGroup:
      case LexemeKind::CloseOption:
      case LexemeKind::CloseRepetition:
      case LexemeKind::End: return true;
      default: return false;
    }
  }

  void addFactor(Ref factor) {
    const Scratch& s = scratch_[factor];
    if (!s.splices) {
      pending_.push_back(factor);
      return;
    }
    for (std::uint32_t c = 0; c < s.childCount; ++c) pending_.push_back(kids_[s.firstChild + c]);
  }

  void startAlternative(Position before) {
    Frame& f = frames_.back();
    f.factors = pending_.size();
    f.alternativeAt = before;
  }

  // The alternative read, at its first factor, or where it began while it
  // has none, moves to the expression's alternatives.
  void endAlternative() {
    Frame& f = frames_.back();
    const std::span<const Ref> factors(pending_.data() + f.factors, pending_.size() - f.factors);
    const Position at = factors.empty() ? f.alternativeAt : scratch_[factors.front()].position;
    const std::size_t begin = factors.empty() ? 0 : scratch_[factors.front()].begin;
    const std::size_t end = factors.empty() ? 0 : scratch_[factors.back()].end;
    const Ref alternative = add(NodeKind::Alternative, analysis::None, at, begin, end, factors);
    pending_.resize(f.factors);
    pending_.push_back(alternative);
  }

  Ref closeExpression() {
    endAlternative();
    const Frame& f = frames_.back();
    const std::span<const Ref> alternatives(pending_.data() + f.alternatives, pending_.size() - f.alternatives);
    const Scratch first = scratch_[alternatives.front()];
    const std::size_t end = scratch_[alternatives.back()].end;
    const Ref expression = add(NodeKind::Expression, analysis::None, first.position, first.begin, end, alternatives);
    pending_.resize(f.alternatives);
    return expression;
  }

  // A factor as the one child of what wraps it: a group's own expression,
  // or an expression of one alternative of it.
  Ref asExpression(Ref factor) {
    const Scratch s = scratch_[factor];
    if (s.kind == NodeKind::Group) return kids_[s.firstChild];
    Ref alternative = factor;
    if (!s.splices) alternative = add(NodeKind::Alternative, analysis::None, s.position, s.begin, s.end, {&factor, 1});
    scratch_[alternative].splices = false;
    return add(NodeKind::Expression, analysis::None, s.position, s.begin, s.end, {&alternative, 1});
  }

  Ref wrap(NodeKind kind, Ref factor, std::size_t end) {
    const Scratch s = scratch_[factor];
    const Ref body = asExpression(factor);
    return add(kind, analysis::None, s.position, s.begin, end, {&body, 1});
  }

  // "n * e": e n times, which splices into the alternative it stands in.
  Ref copies(Ref factor, std::uint32_t count) {
    const Scratch s = scratch_[factor];
    copies_.assign(count, factor);
    const Ref sequence = add(NodeKind::Alternative, analysis::None, s.position, s.begin, s.end, copies_);
    scratch_[sequence].splices = true;
    return sequence;
  }

  Ref exception(Ref from, Ref except) {
    const Scratch f = scratch_[from], e = scratch_[except];
    const Ref children[] = {asExpression(from), asExpression(except)};
    return add(NodeKind::Exception, textOf(f.begin, e.end), f.position, f.begin, e.end, children);
  }

  // The text of an exception as written, each run of blanks and line
  // breaks in it one blank.
  std::uint32_t textOf(std::size_t begin, std::size_t end) {
    std::string text;
    bool blank = false;
    for (char c : scanner_->text().substr(begin, end - begin)) {
      if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') {
        blank = true;
        continue;
      }
      if (blank && !text.empty()) text += ' ';
      blank = false;
      text += c;
    }
    piece_.texts.push_back(std::move(text));
    return static_cast<std::uint32_t>(piece_.texts.size() - 1);
  }

  Ref leaf(const Lexeme& l) {
    switch (l.kind) {
      case LexemeKind::Name: return add(NodeKind::Name, nameOf(l.text, l.position), l.position, l.begin, l.end, {});
      case LexemeKind::Terminal:
        return add(l.text.empty() ? NodeKind::EmptyTerminal : NodeKind::Terminal, tokenOf(l.text), l.position, l.begin,
                   l.end, {});
      case LexemeKind::CharacterClass: return add(NodeKind::CharacterClass, classOf(l), l.position, l.begin, l.end, {});
      default:
        piece_.texts.emplace_back(l.text);
        return add(l.kind == LexemeKind::SpecialSequence ? NodeKind::SpecialSequence : NodeKind::Constraint,
                   static_cast<std::uint32_t>(piece_.texts.size() - 1), l.position, l.begin, l.end, {});
    }
  }

  Ref add(NodeKind kind, std::uint32_t symbol, Position at, std::size_t begin, std::size_t end,
          std::span<const Ref> children) {
    Scratch s{kind,
              symbol,
              at,
              begin,
              end,
              static_cast<std::uint32_t>(kids_.size()),
              static_cast<std::uint32_t>(children.size())};
    for (Ref c : children) s.size = std::min<std::uint64_t>(s.size + scratch_[c].size, MostNodes);
    kids_.insert(kids_.end(), children.begin(), children.end());
    scratch_.push_back(s);
    return static_cast<Ref>(scratch_.size() - 1);
  }

  // A rule read whole: its nodes laid out in the piece, parents first. Its
  // copies of "n * e" may make it some times larger than its text, and no
  // more, so that what is held stays bounded by what is read.
  RuleStop finishRule(RuleStop stop) {
    const Ref root = closeExpression();
    const std::size_t bytes = lastEnd_.end - segmentBegin_;
    if (scratch_[root].size > 16 * bytes + 4096) {
      NotationFault f;
      f.kind = FaultKind::RepetitionTooLarge;
      f.position = firstRepeat_.value_or(ruleName_.position);
      out_.faults.push_back(std::move(f));
      return stop;
    }
    const auto expression = static_cast<analysis::NodeIndex>(piece_.nodes.size());
    layOut(root);
    piece_.lines.push_back(
        analysis::RuleLine{nameId_, ruleName_.position.line, definesAt_.column, expression, ruleName_.position.column});
    analysis::PieceName& name = piece_.names[nameId_];
    if (!name.defined) {
      name.defined = true;
      name.definitionText = ruleName_.text;
      name.definitionLine = ruleName_.position.line;
      name.definitionColumn = ruleName_.position.column;
      piece_.definedNames.push_back(nameId_);
    }
    out_.ruleNames.push_back(ruleName_.text);
    return stop;
  }

  // Every node but the root is a child of one other, so that the rule's
  // nodes and children take their room at once.
  void layOut(Ref root) {
    const std::uint64_t size = scratch_[root].size;
    if (piece_.nodes.size() + size >= analysis::None || piece_.children.size() + size >= analysis::None)
      throw std::length_error("grammar too large to read");
    std::size_t nextNode = piece_.nodes.size(), nextChild = piece_.children.size();
    piece_.nodes.resize(nextNode + size);
    piece_.children.resize(nextChild + size - 1);
    const auto place = [&](Ref ref) {
      const Scratch& s = scratch_[ref];
      const auto node = static_cast<analysis::NodeIndex>(nextNode++);
      piece_.nodes[node] =
          analysis::Node{s.kind, s.symbol, static_cast<analysis::NodeIndex>(nextChild), s.childCount, s.position};
      nextChild += s.childCount;
      return node;
    };
    visits_.clear();
    visits_.push_back({root, place(root), 0});
    while (!visits_.empty()) {
      const Visit top = visits_.back();
      const Scratch& s = scratch_[top.ref];
      if (top.next == s.childCount) {
        visits_.pop_back();
        continue;
      }
      ++visits_.back().next;
      const Ref child = kids_[s.firstChild + top.next];
      const analysis::NodeIndex node = place(child);
      piece_.children[piece_.nodes[top.node].firstChild + top.next] = node;
      if (scratch_[child].childCount > 0) visits_.push_back({child, node, 0});
    }
  }

  // Names and tokens, each once in the piece, compared ignoring case.
  analysis::NameId nameOf(std::string_view text, Position at) {
    const std::uint32_t hash = foldedHash(text);
    const auto textOf = [this](std::uint32_t id) { return piece_.names[id].text; };
    if (const std::uint32_t found = names_.find(text, hash, textOf); found != analysis::FoldedIndex::Absent)
      return found;
    const auto id = static_cast<analysis::NameId>(piece_.names.size());
    piece_.names.push_back(analysis::PieceName{text, hash, false, at, {}, 0});
    names_.insert(id, hash);
    return id;
  }

  analysis::TokenId tokenOf(std::string_view text) {
    const std::uint32_t hash = foldedHash(text);
    const auto textOf = [this](std::uint32_t id) { return piece_.tokens[id].text; };
    if (const std::uint32_t found = tokens_.find(text, hash, textOf); found != analysis::FoldedIndex::Absent)
      return found;
    const auto id = static_cast<analysis::TokenId>(piece_.tokens.size());
    piece_.tokens.push_back(analysis::PieceToken{text, hash});
    tokens_.insert(id, hash);
    return id;
  }

  // A class is the token of its text after the mark that no terminal holds.
  analysis::TokenId classOf(const Lexeme& l) {
    key_.assign(1, analysis::ClassMark);
    key_ += l.text;
    const std::uint32_t hash = foldedHash(key_);
    const auto textOf = [this](std::uint32_t id) { return piece_.tokens[id].text; };
    if (const std::uint32_t found = tokens_.find(key_, hash, textOf); found != analysis::FoldedIndex::Absent)
      return found;
    const auto id = static_cast<analysis::TokenId>(piece_.tokens.size());
    const std::string& kept = *piece_.copiedLines.emplace_back(std::make_unique<std::string>(key_));
    piece_.tokens.push_back(analysis::PieceToken{kept, hash});
    tokens_.insert(id, hash);
    piece_.classes.push_back(analysis::CharacterSet{id, l.negated, l.firstRange, l.rangeCount});
    return id;
  }

  // Faults. Reading goes on at the next rule; what is left of this one
  // draws no message.
  RuleStop fail(NotationFault fault) {
    out_.faults.push_back(std::move(fault));
    const LexemeKind kind = peek().kind;
    if (kind != LexemeKind::End && kind != LexemeKind::Suspended && !atRuleStart()) take();
    return skipToRule(true);
  }

  NotationFault scannerFault(const Lexeme& l) const {
    NotationFault f;
    f.position = l.position;
    switch (l.kind) {
      case LexemeKind::UnclosedComment: f.kind = FaultKind::UnclosedComment; break;
      case LexemeKind::UnclosedTerminal: f.kind = FaultKind::UnclosedTerminal; break;
      case LexemeKind::UnclosedSpecial: f.kind = FaultKind::UnclosedSpecial; break;
      case LexemeKind::UnclosedClass: f.kind = FaultKind::UnclosedClass; break;
      default: f.kind = FaultKind::BadClass; break;
    }
    f.text = std::string(l.text);
    return f;
  }

  NotationFault unexpected(Expected expected, const Lexeme& l, std::string_view symbol = {}) {
    NotationFault f;
    f.kind = FaultKind::Unexpected;
    f.expected = expected;
    f.symbol = std::string(symbol);
    describe(l, f);
    return f;
  }

  // What "n *", "e -" or "," stands before did not come.
  NotationFault operandMissing(const Lexeme& l) {
    const Frame& f = frames_.back();
    if (f.repeated) return unexpected(Expected::Operand, l, "*");
    if (f.exceptFrom != NoRef) return unexpected(Expected::Operand, l, "-");
    return unexpected(Expected::Factor, l);
  }

  // A closing bracket of another kind than the one open, or of none.
  NotationFault unmatched(const Lexeme& l) {
    if (frames_.size() == 1) return unexpected(Expected::Factor, l);
    return unclosed(l);
  }

  NotationFault unclosed(const Lexeme& l) {
    const Frame& frame = frames_.back();
    NotationFault f = unexpected(Expected::Closing, l, closingOf(frame.opening.text));
    f.kind = FaultKind::UnclosedGroup;
    f.opening = frame.opening.position;
    f.position = frame.opening.position;
    return f;
  }

  // The bracket that closes the one written.
  static std::string_view closingOf(std::string_view opening) {
    if (opening == "[") return "]";
    if (opening == "{") return "}";
    if (opening == "(/") return "/)";
    if (opening == "(:") return ":)";
    return ")";
  }

  // What came: the symbol as written, the next rule or the end of the text.
  void describe(const Lexeme& l, NotationFault& f) {
    f.position = l.position;
    if (l.kind == LexemeKind::End || l.kind == LexemeKind::Suspended) {
      f.found = Found::EndOfText;
      return;
    }
    if (&l == &peek() && atRuleStart()) {
      f.found = Found::NextRule;
      f.text = std::string(ruleName().text);
      return;
    }
    f.found = Found::Text;
    f.text = shortened(scanner_->text().substr(l.begin, l.end - l.begin));
  }

  static std::string shortened(std::string_view text) {
    constexpr std::size_t Most = 24;
    std::size_t offset = 0, characters = 0;
    while (offset < text.size() && characters < Most) {
      nextCodePoint(text, offset);
      ++characters;
    }
    std::string out(text.substr(0, offset));
    if (offset < text.size()) out += "…";
    return out;
  }

  // The place just after the last symbol taken, which lies on one line.
  Position endOfLastTaken() const {
    const Taken& l = lastEnd_;
    return {l.position.line, l.position.column + codePointCount(scanner_->text().substr(l.begin, l.end - l.begin))};
  }

  Scanner* scanner_;
  const Syntax& syntax_;
  analysis::TreePiece& piece_;
  ReadOutput& out_;
  Lexeme buffer_[Lookahead];
  std::size_t first_ = 0, buffered_ = 0;
  // Where the last symbol taken is.
  struct Taken {
    Position position;
    std::size_t begin = 0, end = 0;
  } lastEnd_;

  std::vector<Scratch> scratch_;
  std::vector<Ref> kids_, pending_, copies_;
  std::vector<Frame> frames_;
  std::vector<Visit> visits_;
  analysis::FoldedIndex names_, tokens_;
  std::string key_;
  Lexeme ruleName_;
  Position definesAt_;
  analysis::NameId nameId_ = analysis::None;
  std::size_t segmentBegin_ = 0, faultsBefore_ = 0;
  std::optional<Position> firstRepeat_;
};

}  // namespace gramvik::notation
