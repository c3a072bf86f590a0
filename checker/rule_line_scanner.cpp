#include "checker/rule_line_scanner.h"

#include <cassert>

#include "checker/messages.h"

namespace gramvik {

namespace m = messages;

void RuleLineScanner::ScanRuleLine(std::u32string_view line, std::size_t lineNumber) {
  reset(line, lineNumber);
  while (position_ < line_.size()) {
    switch (handle(classOf(line_[position_]))) {
      case Step::Next: ++position_; break;
      case Step::Again: break;
      case Step::Stop: return;
    }
  }
  errors_.erline(state_ != ScanState::Finished, lineNumber_, line_.size() + 1, m::NoEndOfDefinition);
}

void RuleLineScanner::reset(std::u32string_view line, std::size_t lineNumber) {
  line_ = line;
  lineNumber_ = lineNumber;
  position_ = 0;
  state_ = ScanState::LeftPart;
  tokenBegin_ = tokenEnd_ = 0;
  SpaceSeen = InTerminal = InName = false;
  OpenStack.clear();
}

RuleLineScanner::Step RuleLineScanner::handle(CharClass k) {
  switch (state_) {
    case ScanState::LeftPart: return inLeftPart(k);
    case ScanState::RightStart: return inRightStart();
    case ScanState::RightPart:
      if (InTerminal) return inTerminal(k);
      if (InName) return inName(k);
      return inRightPart(k);
    case ScanState::Finished: return stopWith(m::TrailingCharacters);
  }
  return Step::Stop;
}

RuleLineScanner::Step RuleLineScanner::inLeftPart(CharClass k) {
  switch (k) {
    case CharClass::Blank: SpaceSeen = true; return Step::Next;
    case CharClass::Digit:
      if (erline(SpaceSeen, m::BadIdentifier)) return Step::Stop;
      if (erline(Token().empty(), m::LeadingDigit)) return Step::Stop;
      append();
      return Step::Next;
    case CharClass::Letter:
      if (erline(SpaceSeen, m::BadIdentifier)) return Step::Stop;
      append();
      return Step::Next;
    case CharClass::Equals:
      if (erline(Token().empty(), m::NoLeftPart)) return Step::Stop;
      define();
      return Step::Next;
    case CharClass::DoubleQuote:
    case CharClass::VerticalBar:
    case CharClass::FullStop:
    case CharClass::OpeningBracket:
    case CharClass::ClosingBracket:
    case CharClass::OpeningBrace:
    case CharClass::ClosingBrace:
    case CharClass::Other: return stopWith(m::BadLeftCharacter);
  }
  return Step::Stop;
}

// The character right after "=": only its being the last one matters here.
RuleLineScanner::Step RuleLineScanner::inRightStart() {
  errors_.erline(atLastCharacter(), lineNumber_, column(), m::NoRightPart);
  state_ = ScanState::RightPart;
  return Step::Again;
}

RuleLineScanner::Step RuleLineScanner::inRightPart(CharClass k) {
  switch (k) {
    case CharClass::Blank:
    case CharClass::VerticalBar: return Step::Next;
    case CharClass::Letter: startIdentifier(); return Step::Next;
    case CharClass::DoubleQuote: openTerminal(); return Step::Next;
    case CharClass::FullStop: state_ = ScanState::Finished; return Step::Next;
    case CharClass::OpeningBracket: push(OpenKind::Bracket); return Step::Next;
    case CharClass::OpeningBrace: push(OpenKind::Brace); return Step::Next;
    case CharClass::ClosingBracket: return closeGroup(OpenKind::Bracket);
    case CharClass::ClosingBrace: return closeGroup(OpenKind::Brace);
    case CharClass::Digit:
    case CharClass::Equals:
    case CharClass::Other: return stopWith(m::BadRightCharacter);
  }
  return Step::Stop;
}

RuleLineScanner::Step RuleLineScanner::inTerminal(CharClass k) {
  if (k == CharClass::DoubleQuote)
    closeTerminal();
  else
    append();
  return Step::Next;
}

RuleLineScanner::Step RuleLineScanner::inName(CharClass k) {
  if (k == CharClass::Letter || k == CharClass::Digit) {
    append();
    return Step::Next;
  }
  endIdentifier();
  return Step::Again;
}

void RuleLineScanner::append() {
  assert(tokenEnd_ == position_ && "Token is a run of the line");
  tokenEnd_ = position_ + 1;
}

void RuleLineScanner::define() {
  state_ = ScanState::RightStart;
  tables_.LeftNames.add(Token(), {lineNumber_, tokenBegin_ + 1});
  tokenBegin_ = tokenEnd_ = position_ + 1;
}

void RuleLineScanner::startIdentifier() {
  InName = true;
  tokenBegin_ = position_;
  tokenEnd_ = position_ + 1;
}

void RuleLineScanner::openTerminal() {
  InTerminal = true;
  tokenBegin_ = tokenEnd_ = position_ + 1;
  push(OpenKind::Quote);
}

void RuleLineScanner::closeTerminal() {
  InTerminal = false;
  const std::u32string_view terminal = Token();
  if (tables_.Terminals.addIfAbsent(terminal, {lineNumber_, tokenBegin_}) && terminal.size() > 1)
    tables_.ServiceWords.add(terminal, {lineNumber_, tokenBegin_});
  tokenBegin_ = tokenEnd_ = position_ + 1;
  pop();
}

void RuleLineScanner::endIdentifier() {
  InName = false;
  tables_.RightNames.addIfAbsent(Token(), {lineNumber_, tokenBegin_ + 1});
  tokenBegin_ = tokenEnd_ = position_;
}

void RuleLineScanner::push(OpenKind kind) { OpenStack.push_back(kind); }

void RuleLineScanner::pop() { OpenStack.pop_back(); }

RuleLineScanner::Step RuleLineScanner::closeGroup(OpenKind kind) {
  if (!OpenStack.empty() && OpenStack.back() == kind) {
    pop();
    return Step::Next;
  }
  return stopWith(m::BadGrouping);
}

bool RuleLineScanner::erline(bool condition, std::string_view message) {
  return errors_.erline(condition, lineNumber_, column(), message);
}

RuleLineScanner::Step RuleLineScanner::stopWith(std::string_view message) {
  erline(true, message);
  return Step::Stop;
}

}  // namespace gramvik
