/*
 * Scans grammar rules one line at a time with a character-driven state machine, then settles which
 * names on right sides have no definition. One Run lives through a whole check: its tables and
 * reports grow line after line, while the scanning state starts afresh for each line. The
 * cross-check has to follow the last line, because a name may be used before the line that defines
 * it. A fault in any line keeps the tables hidden and leaves undefined names unreported.
 */
#include "fuzz/plain_checker.h"

#include <unicode/uchar.h>

namespace gramvik::plain {
namespace {

enum class Class {
  Blank,
  Digit,
  Letter,
  Equals,
  DoubleQuote,
  VerticalBar,
  FullStop,
  OpeningBracket,
  ClosingBracket,
  OpeningBrace,
  ClosingBrace,
  Other,
};

// Only U+0020 is Blank, so a tab or a no-break space is Other. Ё and ё lie outside the range
// 0x410-0x44F and are Other too, which makes them faults outside quotes.
Class classOf(char32_t c) {
  if (c == U' ') return Class::Blank;
  if (c >= U'0' && c <= U'9') return Class::Digit;
  if ((c >= U'A' && c <= U'Z') || c == U'_' || (c >= U'a' && c <= U'z')) return Class::Letter;
  if (c >= 0x410 && c <= 0x44F) return Class::Letter;  // А-Я, а-я
  if (c == U'=') return Class::Equals;
  if (c == U'"') return Class::DoubleQuote;
  if (c == U'|') return Class::VerticalBar;
  if (c == U'.') return Class::FullStop;
  if (c == U'[') return Class::OpeningBracket;
  if (c == U']') return Class::ClosingBracket;
  if (c == U'{') return Class::OpeningBrace;
  if (c == U'}') return Class::ClosingBrace;
  return Class::Other;
}

enum class State { LeftPart, RightStart, RightPart, Finished };
enum class Open { Brace, Bracket, Quote };
// Again hands the same character to the state just entered; Stop gives up the rest of the line.
enum class Step { Next, Again, Stop };

int IndexOf(const std::vector<std::u32string>& table, const std::u32string& s) {
  for (std::size_t i = 0; i < table.size(); ++i)
    if (sameIgnoringCase(table[i], s)) return static_cast<int>(i);
  return -1;
}

class Run {
 public:
  Result result;

  void checkLine(const std::u32string& line, std::size_t n) {
    if (line.empty() || line == U".") return;
    // The counts cover the whole line, quoted text included: A="{". has a brace balance of 1 and
    // is reported. Order is not seen here, so }{ passes and is left to the scan.
    int BraceBalance = 0, BracketBalance = 0, QuoteCount = 0;
    for (char32_t c : line) {
      if (c == U'{') ++BraceBalance;
      if (c == U'}') --BraceBalance;
      if (c == U'[') ++BracketBalance;
      if (c == U']') --BracketBalance;
      if (c == U'"') ++QuoteCount;
    }
    // The first imbalance ends the line, so at most one of these three is reported, without a
    // column.
    if (erline(BraceBalance != 0, n, std::nullopt, Label::UnbalancedBraces)) return;
    if (erline(BracketBalance != 0, n, std::nullopt, Label::UnbalancedBrackets)) return;
    if (erline(QuoteCount % 2 != 0, n, std::nullopt, Label::OddQuotes)) return;
    ScanRuleLine(line, n);
  }

  void crossCheck() {
    if (ErrorsFound) return;
  // Erasing shifts the later entries, so the search starts over. Both vectors lose the same index
  // to stay parallel.
  again:
    for (std::size_t i = 0; i < result.RightNames.size(); ++i) {
      if (IndexOf(result.LeftNames, result.RightNames[i]) != -1) {
        result.RightNames.erase(result.RightNames.begin() + static_cast<std::ptrdiff_t>(i));
        firstUse_.erase(firstUse_.begin() + static_cast<std::ptrdiff_t>(i));
        goto again;
      }
    }
    for (std::size_t i = 0; i < result.RightNames.size(); ++i)
      result.reports.push_back({Label::Undefined, firstUse_[i].first, firstUse_[i].second, result.RightNames[i]});
    // Undefined names do not set ErrorsFound, so the tables are shown beside their reports.
    result.tablesShown = true;
  }

 private:
  bool erline(bool condition, std::size_t n, std::optional<std::size_t> column, Label label) {
    if (!condition) return false;
    result.reports.push_back({label, n, column, {}});
    ErrorsFound = true;
    return true;
  }

  void ScanRuleLine(const std::u32string& line, std::size_t n) {
    line_ = &line;
    n_ = n;
    Token.clear();
    ScanState = State::LeftPart;
    // A line that stopped midway may have left these flags and the stack set.
    SpaceSeen = InTerminal = InName = false;
    OpenStack.clear();
    position_ = 1;
    while (position_ <= line.size()) {
      const Step step = handle(classOf(line[position_ - 1]));
      if (step == Step::Stop) return;
      if (step == Step::Next) ++position_;
    }
    // The column is one past the end: A=BC, four characters long, gives M9 at column 5.
    erline(ScanState != State::Finished, n, line.size() + 1, Label::M9);
  }

  Step stop(Label label) {
    erline(true, n_, position_, label);
    return Step::Stop;
  }

  void append() { Token += (*line_)[position_ - 1]; }

  Step handle(Class k) {
    switch (ScanState) {
      case State::LeftPart: return leftPart(k);
      case State::RightStart:
        // Reported when a single character follows the equals sign, and the scan goes on. A=.
        // gives M5 at column 3 alone; A=B gives M5 at column 3 and then M9 at column 4.
        if (position_ == line_->size()) erline(true, n_, position_, Label::M5);
        ScanState = State::RightPart;
        return Step::Again;
      case State::RightPart:
        if (InTerminal) return inTerminal(k);
        if (InName) return inName(k);
        return rightPart(k);
      // Even a blank after the full stop is a fault.
      case State::Finished: return stop(Label::M8);
    }
    return Step::Stop;
  }

  Step leftPart(Class k) {
    switch (k) {
      case Class::Blank: SpaceSeen = true; return Step::Next;
      // Blanks may stand before the equals sign, but no letter or digit may follow one, so a
      // leading blank also leads to M1.
      case Class::Digit:
        if (SpaceSeen) return stop(Label::M1);
        if (Token.empty()) return stop(Label::M2);
        append();
        return Step::Next;
      case Class::Letter:
        if (SpaceSeen) return stop(Label::M1);
        append();
        return Step::Next;
      case Class::Equals:
        if (Token.empty()) return stop(Label::M3);
        ScanState = State::RightStart;  // define
        // Entered without a search, so a name defined twice stands twice.
        result.LeftNames.push_back(Token);
        Token.clear();
        return Step::Next;
      default: return stop(Label::M4);
    }
  }

  Step rightPart(Class k) {
    switch (k) {
      case Class::Blank: return Step::Next;
      case Class::Digit: return stop(Label::M7);
      case Class::Letter:
        InName = true;
        Token = std::u32string(1, (*line_)[position_ - 1]);
        nameStart_ = position_;
        return Step::Next;
      case Class::Equals: return stop(Label::M7);
      case Class::DoubleQuote:  // open terminal
        InTerminal = true;
        Token.clear();
        OpenStack.push_back(Open::Quote);
        return Step::Next;
      // Nothing is required around a bar: A=||. passes.
      case Class::VerticalBar: return Step::Next;
      case Class::FullStop: ScanState = State::Finished; return Step::Next;
      case Class::OpeningBracket: OpenStack.push_back(Open::Bracket); return Step::Next;
      case Class::OpeningBrace: OpenStack.push_back(Open::Brace); return Step::Next;
      case Class::ClosingBracket:
        // The latest opening must match. A=[{B]}. balances in the counts, yet gives M6 at column
        // 6, where the brace is still on top.
        if (!OpenStack.empty() && OpenStack.back() == Open::Bracket) {
          OpenStack.pop_back();
          return Step::Next;
        }
        return stop(Label::M6);
      case Class::ClosingBrace:
        if (!OpenStack.empty() && OpenStack.back() == Open::Brace) {
          OpenStack.pop_back();
          return Step::Next;
        }
        return stop(Label::M6);
      case Class::Other: return stop(Label::M7);
    }
    return Step::Stop;
  }

  Step inTerminal(Class k) {
    // Any other character belongs to the terminal. The closing quote is sure to come, since
    // checkLine lets through only an even number of quotes.
    if (k != Class::DoubleQuote) {
      append();
      return Step::Next;
    }
    InTerminal = false;  // close terminal
    // The first spelling is kept, and later ones differing only in case are dropped. Empty and
    // one-character terminals stay out of ServiceWords.
    if (IndexOf(result.Terminals, Token) == -1) {
      result.Terminals.push_back(Token);
      if (Token.size() > 1) result.ServiceWords.push_back(Token);
    }
    Token.clear();
    OpenStack.pop_back();
    return Step::Next;
  }

  Step inName(Class k) {
    if (k == Class::Letter || k == Class::Digit) {
      append();
      return Step::Next;
    }
    // The character that ends the name has its own meaning, so it is handled again by rightPart. A
    // name running to the end of the line never gets here and is not entered.
    InName = false;  // end identifier
    if (IndexOf(result.RightNames, Token) == -1) {
      result.RightNames.push_back(Token);
      firstUse_.emplace_back(n_, nameStart_);
    }
    Token.clear();
    return Step::Again;
  }

  bool ErrorsFound = false;
  std::vector<std::pair<std::size_t, std::size_t>> firstUse_;  // of each of RightNames

  const std::u32string* line_ = nullptr;
  std::size_t n_ = 0;
  std::size_t position_ = 1;
  std::size_t nameStart_ = 0;
  State ScanState = State::LeftPart;
  std::u32string Token;
  bool SpaceSeen = false, InTerminal = false, InName = false;
  std::vector<Open> OpenStack;
};

}  // namespace

Result check(const std::vector<std::u32string>& lines) {
  Run run;
  for (std::size_t i = 0; i < lines.size(); ++i) run.checkLine(lines[i], i + 1);
  run.crossCheck();
  return run.result;
}

std::u32string folded(const std::u32string& text) {
  std::u32string out;
  // Simple folding maps one code point to one, so the length stays the same and ß does not become
  // ss.
  for (char32_t c : text) out += static_cast<char32_t>(u_foldCase(static_cast<UChar32>(c), U_FOLD_CASE_DEFAULT));
  return out;
}

bool sameIgnoringCase(const std::u32string& a, const std::u32string& b) { return folded(a) == folded(b); }

}  // namespace gramvik::plain
