// Scans one line of the grammar as one rule: a name, "=", a right part and
// a closing ".". In one pass from left to right it reports the line's
// faults and collects its names and terminals into the tables.
//
// The accepted line, in the notation itself:
//   Rule       = Name { " " } "=" RightPart "." .
//   RightPart  = { " " | "|" | Identifier | Terminal | "[" RightPart "]" | "{" RightPart "}" } .
//   Terminal   = """ { any character but """ } """ .
//   Name       = Letter { Letter | Digit } .
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "checker/character_class.h"
#include "checker/error_area.h"
#include "checker/tables.h"

namespace gramvik {

enum class ScanState : unsigned char { LeftPart, RightStart, RightPart, Finished };
enum class OpenKind : unsigned char { Brace, Bracket, Quote };

class RuleLineScanner {
 public:
  RuleLineScanner(Tables& tables, ErrorArea& errors) : tables_(tables), errors_(errors) {}

  // `line` is not empty and has passed the balance pre-check.
  void ScanRuleLine(std::u32string_view line, std::size_t lineNumber);

 private:
  // How the handling of a character ends: move on, handle the same
  // character again in the new situation, or end the scan of the line.
  enum class Step { Next, Again, Stop };

  void reset(std::u32string_view line, std::size_t lineNumber);
  Step handle(CharClass k);
  Step inLeftPart(CharClass k);
  Step inRightStart();
  Step inRightPart(CharClass k);
  Step inTerminal(CharClass k);
  Step inName(CharClass k);

  // The actions of the matrix.
  void append();
  void define();
  void startIdentifier();
  void openTerminal();
  void closeTerminal();
  void endIdentifier();
  void push(OpenKind kind);
  void pop();
  Step closeGroup(OpenKind kind);

  bool erline(bool condition, std::string_view message);
  Step stopWith(std::string_view message);
  std::u32string_view Token() const noexcept { return line_.substr(tokenBegin_, tokenEnd_ - tokenBegin_); }
  std::size_t column() const noexcept { return position_ + 1; }
  bool atLastCharacter() const noexcept { return position_ + 1 == line_.size(); }

  Tables& tables_;
  ErrorArea& errors_;

  std::u32string_view line_;
  std::size_t lineNumber_ = 0;
  std::size_t position_ = 0;  // 0-based index of the character being handled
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
