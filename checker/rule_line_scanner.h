// Scans one line of the grammar as one rule: a name, "=", a right part and
// a closing ".". In one pass from left to right it reports the line's
// faults and collects its names and terminals into the tables.
//
// A line draws no message when it reads, in the notation itself:
//   Rule = Name { " " } "=" Item { Item } "." .
//   Item = " " | "|" | Name | Terminal | "[" | "]" | "{" | "}" .
//   Name = Letter { Letter | Digit } .
// where a Terminal is a double quote, any characters but a double quote,
// and a double quote; two names in a row stand apart by a blank; "]" and
// "}" close the innermost open group of their kind; and groups still open
// at "." are left to the balance counts of the run.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "checker/character_class.h"
#include "checker/column_counter.h"
#include "checker/error_area.h"
#include "checker/tables.h"

namespace gramvik {

enum class ScanState : unsigned char { LeftPart, RightStart, RightPart, Finished };
enum class OpenKind : unsigned char { Brace, Bracket, Quote };

class RuleLineScanner {
 public:
  RuleLineScanner(Tables& tables, ErrorArea& errors) : tables_(tables), errors_(errors) {}

  // `line` is UTF-8, not empty, and has passed the balance pre-check.
  void ScanRuleLine(std::string_view line, std::size_t lineNumber);

 private:
  // How the handling of a character ends: move on, handle the same
  // character again in the new situation, or end the scan of the line.
  enum class Step { Next, Again, Stop };

  void reset(std::string_view line, std::size_t lineNumber);
  char32_t characterAt(std::size_t offset, std::size_t& end) const noexcept;
  Step handle(CharClass k);
  Step inLeftPart(CharClass k);
  Step inRightStart();
  Step inRightPart(CharClass k);
  Step inTerminal(CharClass k);
  Step inName(CharClass k);

  // The actions of the matrix.
  void appendNameRun();
  void skipBlanksAndBars();
  void appendRunTo(std::size_t end);
  void define();
  void startIdentifier();
  void openTerminal();
  void closeTerminal();
  void endIdentifier();
  void push(OpenKind kind);
  void pop();
  Step closeGroup(OpenKind kind);

  void report(std::string_view message);
  Step stopWith(std::string_view message);
  std::string_view Token() const noexcept { return line_.substr(tokenBegin_, tokenEnd_ - tokenBegin_); }
  bool atLastCharacter() const noexcept { return next_ == line_.size(); }

  Tables& tables_;
  ErrorArea& errors_;

  std::string_view line_;
  std::size_t lineNumber_ = 0;
  // Byte offsets of the character being handled and of what follows it.
  std::size_t position_ = 0;
  std::size_t next_ = 0;
  ColumnCounter columns_;
  ScanState state_ = ScanState::LeftPart;
  // Token is always a run of the line itself, so it is kept as its bounds.
  std::size_t tokenBegin_ = 0;
  std::size_t tokenEnd_ = 0;
  bool SpaceSeen = false;
  bool InTerminal = false;
  bool InName = false;
  // Open groups and the open terminal, innermost last. It grows as deep as
  // a line nests, so no nesting is too deep to scan.
  std::vector<OpenKind> OpenStack;
};

}  // namespace gramvik
