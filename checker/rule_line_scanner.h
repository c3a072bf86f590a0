// Scans one line of the grammar as one rule: a name, "=", a right part and
// a closing ".". In one pass from left to right it reports the line's
// faults and hands on its names and terminals, to a sink that keeps what
// its caller needs of them.
//
// A line draws no message when it reads, in the notation itself:
//   Rule = Name { " " } "=" Item { Item } "." .
//   Item = " " | "|" | Name | Terminal | "[" | "]" | "{" | "}" .
//   Name = Letter { Letter | Digit } .
// where a Terminal is a double quote, any characters but a double quote,
// and a double quote; two names in a row stand apart by a blank; "]" and
// "}" close the innermost open group of their kind; and groups still open
// at "." are left to the balance counts of the run.
//
// Each state of the scanner, LeftPart, RightStart, RightPart and Finished,
// is a part of the rule and a function here: a loop with one switch on the
// character class, a column of the scanner's matrix. Inside a right-part name or terminal
// every character is appended alike until the first that ends it, so the
// two modes InName and InTerminal are each taken in one step: the name's
// run of letters and digits, the terminal's run up to its closing quote.
// The character that ends a name is then handled again, as the matrix says.
//
// The sink takes, with byte offsets into the line:
//   bool erline(bool condition, FaultCode, optional<ByteSpan>)
//                                  a fault, reported when condition holds; returns condition;
//                                  no span for the balance counts
//   void define(name, ByteSpan name, std::size_t equals)
//   void name(identifier, ByteSpan)        each identifier of the right part
//   void terminal(text, ByteSpan quotes)   each terminal, without its quotes
//   void symbol(Punctuation, std::size_t)  "|", "[", "]", "{", "}" and ".", called only
//                                          when Sink::WantsPunctuation
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "checker/character_class.h"
#include "checker/fault.h"

namespace gramvik {

enum class OpenKind : unsigned char { Brace, Bracket, Quote };
enum class Punctuation : unsigned char { Bar, OpeningBracket, ClosingBracket, OpeningBrace, ClosingBrace, FullStop };

// Bytes [begin, end) of a line.
struct ByteSpan {
  std::size_t begin = 0;
  std::size_t end = 0;
};

template <class Characters, class Sink>
class RuleLineScanner {
 public:
  // `line` is not empty and has passed the balance pre-check.
  void ScanRuleLine(std::string_view line, Sink& sink);

 private:
  // Open groups and the open terminal, innermost last. It grows as deep as
  // a line nests, so no nesting is too deep to scan; it is kept from line
  // to line only for its capacity.
  std::vector<OpenKind> OpenStack;
};

namespace detail {

// The scan of one line. Its state lives here, apart from the caller's, so
// that it can stay in registers.
template <class Characters, class Sink>
class LineScan {
 public:
  LineScan(std::string_view line, Sink& sink, std::vector<OpenKind>& openStack)
      : line_(line), sink_(sink), OpenStack(openStack) {
    OpenStack.clear();
  }

  void run() {
    if (!inLeftPart()) return;
    inRightStart();
    if (!inRightPart()) return;
    // Finished: any character at all after the "." is one too many.
    sink_.erline(position_ < line_.size(), FaultCode::TrailingCharacters, ByteSpan{position_, line_.size()});
  }

 private:
  std::size_t size() const noexcept { return line_.size(); }
  CharClass classAt(std::size_t at, std::size_t& after) const noexcept { return Characters::classAt(line_, at, after); }

  // Each returns whether the scan goes on into the next part.
  bool inLeftPart() {
    bool SpaceSeen = false;
    std::size_t tokenEnd = 0;  // Token: the name so far, which starts the line
    for (std::size_t next; position_ < size(); position_ = next) {
      switch (classAt(position_, next)) {
        case CharClass::Blank: SpaceSeen = true; break;
        case CharClass::Digit:
          if (SpaceSeen) return stopWith(FaultCode::BadIdentifier, {position_, endOfNameRun(position_)});
          if (tokenEnd == 0) return stopWith(FaultCode::LeadingDigit, {position_, endOfNameRun(position_)});
          tokenEnd = next = endOfNameRun(next);
          break;
        case CharClass::Letter:
          if (SpaceSeen) return stopWith(FaultCode::BadIdentifier, {position_, endOfNameRun(position_)});
          tokenEnd = next = endOfNameRun(next);
          break;
        case CharClass::Equals:
          if (tokenEnd == 0) return stopWith(FaultCode::NoLeftPart, {position_, next});
          define(tokenEnd);
          position_ = next;
          return true;
        case CharClass::DoubleQuote:
        case CharClass::VerticalBar:
        case CharClass::FullStop:
        case CharClass::OpeningBracket:
        case CharClass::ClosingBracket:
        case CharClass::OpeningBrace:
        case CharClass::ClosingBrace:
        case CharClass::Other: return stopWith(FaultCode::BadLeftCharacter, {position_, next});
      }
    }
    return endOfLine();
  }

  // The character right after "=": only its being the last one matters,
  // and it is then handled again in the right part.
  void inRightStart() {
    if (position_ == size()) return;
    std::size_t next;
    classAt(position_, next);
    sink_.erline(next == size(), FaultCode::NoRightPart, ByteSpan{position_, next});
  }

  bool inRightPart() {
    for (std::size_t next; position_ < size(); position_ = next) {
      switch (classAt(position_, next)) {
        case CharClass::Blank: next = skipBlanks(next); break;
        case CharClass::VerticalBar: passBar(next); break;
        case CharClass::Letter:
          next = endOfNameRun(next);
          // A name still open at the end of the line is not ended.
          if (next == size()) return endOfLine();
          endIdentifier(next);
          break;
        case CharClass::DoubleQuote:
          // No byte of a multi-byte character is a quote.
          next = line_.find('"', next);
          if (next == std::string_view::npos) return endOfLine();
          closeTerminal(next++);
          break;
        case CharClass::FullStop:
          pass(Punctuation::FullStop);
          position_ = next;
          return true;
        case CharClass::OpeningBracket: push(OpenKind::Bracket, Punctuation::OpeningBracket); break;
        case CharClass::OpeningBrace: push(OpenKind::Brace, Punctuation::OpeningBrace); break;
        case CharClass::ClosingBracket:
          if (!pop(OpenKind::Bracket, Punctuation::ClosingBracket))
            return stopWith(FaultCode::BadGrouping, {position_, next});
          break;
        case CharClass::ClosingBrace:
          if (!pop(OpenKind::Brace, Punctuation::ClosingBrace))
            return stopWith(FaultCode::BadGrouping, {position_, next});
          break;
        case CharClass::Digit:
        case CharClass::Equals:
        case CharClass::Other: return stopWith(FaultCode::BadRightCharacter, {position_, next});
      }
    }
    return endOfLine();
  }

  // The actions of the matrix.
  void define(std::size_t tokenEnd) { sink_.define(line_.substr(0, tokenEnd), ByteSpan{0, tokenEnd}, position_); }
  void endIdentifier(std::size_t end) {
    sink_.name(line_.substr(position_, end - position_), ByteSpan{position_, end});
  }
  // The terminal opened at the position and closed by the quote at `closing`.
  void closeTerminal(std::size_t closing) {
    OpenStack.push_back(OpenKind::Quote);
    sink_.terminal(line_.substr(position_ + 1, closing - position_ - 1), ByteSpan{position_, closing + 1});
    OpenStack.pop_back();
  }
  void push(OpenKind kind, Punctuation p) {
    pass(p);
    OpenStack.push_back(kind);
  }
  // Closes the innermost group when it is of `kind`; says whether it was.
  bool pop(OpenKind kind, Punctuation p) {
    if (OpenStack.empty() || OpenStack.back() != kind) return false;
    pass(p);
    OpenStack.pop_back();
    return true;
  }
  void pass(Punctuation p) {
    if constexpr (Sink::WantsPunctuation) sink_.symbol(p, position_);
  }
  // Bars and blanks are passed over alike, so a run of them is passed at
  // once when nobody asks where the bars stand.
  void passBar(std::size_t& next) {
    if constexpr (Sink::WantsPunctuation) {
      pass(Punctuation::Bar);
    } else {
      while (next < size() && (line_[next] == ' ' || line_[next] == '|')) ++next;
    }
  }
  std::size_t skipBlanks(std::size_t from) const noexcept {
    while (from < size() && line_[from] == ' ') ++from;
    return from;
  }
  std::size_t endOfNameRun(std::size_t from) const noexcept { return Characters::endOfNameRun(line_, from); }

  bool stopWith(FaultCode code, ByteSpan span) {
    sink_.erline(true, code, span);
    return false;
  }
  // The line ended before its "." moved the scan into Finished.
  bool endOfLine() { return stopWith(FaultCode::NoEndOfDefinition, {size(), size()}); }

  std::string_view line_;
  Sink& sink_;
  std::vector<OpenKind>& OpenStack;
  std::size_t position_ = 0;  // byte offset of the character being handled
};

}  // namespace detail

template <class Characters, class Sink>
void RuleLineScanner<Characters, Sink>::ScanRuleLine(std::string_view line, Sink& sink) {
  detail::LineScan<Characters, Sink>(line, sink, OpenStack).run();
}

}  // namespace gramvik
