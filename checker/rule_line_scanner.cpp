#include "checker/rule_line_scanner.h"

#include <algorithm>
#include <cassert>
#include <cstdint>

#include "checker/messages.h"
#include "checker/text_encoding.h"
#include "checker/utf8_decoder.h"

namespace gramvik {

namespace m = messages;

namespace {

bool longerThanOneCharacter(std::string_view utf8) { return utf8.size() > 4 || codePointCount(utf8) > 1; }

}  // namespace

void RuleLineScanner::ScanRuleLine(std::string_view line, std::size_t lineNumber) {
  reset(line, lineNumber);
  while (position_ < line_.size()) {
    const char32_t c = characterAt(position_, next_);
    switch (handle(classOf(c))) {
      case Step::Next: position_ = next_; break;
      case Step::Again: break;
      case Step::Stop: return;
    }
  }
  if (state_ != ScanState::Finished)
    errors_.erline(true, lineNumber_, columns_.columnAt(line_.size()), m::NoEndOfDefinition);
}

void RuleLineScanner::reset(std::string_view line, std::size_t lineNumber) {
  line_ = line;
  lineNumber_ = lineNumber;
  position_ = next_ = 0;
  columns_.reset(line);
  state_ = ScanState::LeftPart;
  tokenBegin_ = tokenEnd_ = 0;
  SpaceSeen = InTerminal = InName = false;
  OpenStack.clear();
}

// The code point at `offset`; `end` becomes the offset after it.
char32_t RuleLineScanner::characterAt(std::size_t offset, std::size_t& end) const noexcept {
  end = offset;
  return nextCodePoint(line_, end);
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
      if (SpaceSeen) return stopWith(m::BadIdentifier);
      if (Token().empty()) return stopWith(m::LeadingDigit);
      appendNameRun();
      return Step::Next;
    case CharClass::Letter:
      if (SpaceSeen) return stopWith(m::BadIdentifier);
      appendNameRun();
      return Step::Next;
    case CharClass::Equals:
      if (Token().empty()) return stopWith(m::NoLeftPart);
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
  if (atLastCharacter()) report(m::NoRightPart);
  state_ = ScanState::RightPart;
  return Step::Again;
}

RuleLineScanner::Step RuleLineScanner::inRightPart(CharClass k) {
  switch (k) {
    case CharClass::Blank:
    case CharClass::VerticalBar: skipBlanksAndBars(); return Step::Next;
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
  if (k == CharClass::DoubleQuote) {
    closeTerminal();
    return Step::Next;
  }
  // Every character up to the closing quote is appended alike, so the whole
  // run is taken at once.
  appendRunTo(std::min(line_.find('"', position_), line_.size()));
  return Step::Next;
}

RuleLineScanner::Step RuleLineScanner::inName(CharClass k) {
  if (k == CharClass::Letter || k == CharClass::Digit) {
    appendNameRun();
    return Step::Next;
  }
  endIdentifier();
  return Step::Again;
}

// The name characters that follow one are appended alike, in the left part
// and in the right, so the whole run is taken at once.
void RuleLineScanner::appendNameRun() {
  std::size_t end = next_, after = next_;
  while (end < line_.size() && isNameCharacter(characterAt(end, after))) end = after;
  appendRunTo(end);
}

// Appends the characters from the position up to `end`, where the scan
// goes on.
void RuleLineScanner::appendRunTo(std::size_t end) {
  assert(tokenEnd_ == position_ && end > position_ && "Token is a run of the line");
  tokenEnd_ = next_ = end;
}

// Blanks and bars between the symbols of a right part are all passed over
// alike, so the whole run of them is passed at once.
void RuleLineScanner::skipBlanksAndBars() {
  while (next_ < line_.size() && (line_[next_] == ' ' || line_[next_] == '|')) ++next_;
}

void RuleLineScanner::define() {
  state_ = ScanState::RightStart;
  tables_.LeftNames.add(Token());
  tokenBegin_ = tokenEnd_ = next_;
}

void RuleLineScanner::startIdentifier() {
  InName = true;
  tokenBegin_ = position_;
  tokenEnd_ = next_;
}

void RuleLineScanner::openTerminal() {
  InTerminal = true;
  tokenBegin_ = tokenEnd_ = next_;
  push(OpenKind::Quote);
}

void RuleLineScanner::closeTerminal() {
  InTerminal = false;
  const std::string_view terminal = Token();
  if (tables_.Terminals.addIfAbsent(terminal) && longerThanOneCharacter(terminal)) tables_.ServiceWords.add(terminal);
  tokenBegin_ = tokenEnd_ = next_;
  pop();
}

void RuleLineScanner::endIdentifier() {
  InName = false;
  // The column is counted only for a name seen for the first time.
  if (tables_.RightNames.addIfAbsent(Token()))
    tables_.RightNames.placeLast({lineNumber_, columns_.columnAt(tokenBegin_)});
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

// Reports at the character being handled.
void RuleLineScanner::report(std::string_view message) {
  errors_.erline(true, lineNumber_, columns_.columnAt(position_), message);
}

RuleLineScanner::Step RuleLineScanner::stopWith(std::string_view message) {
  report(message);
  return Step::Stop;
}

}  // namespace gramvik
