// One checking run over the lines of a grammar: the skip rule, the balance
// pre-check and the rule-line scanner for every line, then the end gate and,
// when no line had a fault, the report of undefined names and the tables.
//
// Lines are handed in one at a time, so that a caller can stream a grammar
// of any size; the run keeps only its tables and its messages.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "checker/error_area.h"
#include "checker/message.h"
#include "checker/rule_line_scanner.h"
#include "checker/tables.h"

namespace gramvik {

class Checker {
 public:
  Checker() = default;
  Checker(const Checker&) = delete;
  Checker& operator=(const Checker&) = delete;

  // Starts a run: empty tables, an empty Error area, ErrorsFound lowered.
  void start();
  // Checks the next line of the grammar, the first being line 1. The line is
  // UTF-8; a malformed sequence in it counts as one U+FFFD.
  void checkLine(std::string_view line);
  // The end gate, and the cross-check when the gate lets the run go on.
  void finish();

  // start, checkLine for each line, finish.
  void run(const std::vector<std::string>& lines);

  // The Error area's lines in order: the faults in line order, or else the
  // undefined names in order of first use.
  const std::vector<Message>& messages() const noexcept { return errors_.lines(); }
  // Whether the gate passed, so that the three tables are to be shown.
  bool tablesShown() const noexcept { return tablesShown_; }
  const Tables& tables() const noexcept { return tables_; }

 private:
  void removeDefinedNames();
  void reportUndefinedNames();

  Tables tables_;
  ErrorArea errors_;
  RuleLineScanner scanner_{tables_, errors_};
  std::size_t lineNumber_ = 0;
  bool tablesShown_ = false;
  std::string repaired_;  // a line whose malformed UTF-8 was replaced
};

}  // namespace gramvik
