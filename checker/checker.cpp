/*
 * Runs a check line by line on one thread, keeping state between calls. A run is `start`, then
 * `checkLine` in line order, then `finish`, which stops at any fault and otherwise reduces the
 * used names to the undefined ones and reports them.
 */
#include "checker/checker.h"

#include "checker/balance_precheck.h"
#include "checker/messages.h"
#include "checker/text_encoding.h"

namespace gramvik {

namespace m = messages;

void Checker::start() {
  errors_.reset();
  tables_ = Tables{};
  lineNumber_ = 0;
  tablesShown_ = false;
}

void Checker::checkLine(std::string_view line) {
  // Counted before the skip rule, so that passed-over lines still advance the numbers in messages.
  const std::size_t n = ++lineNumber_;
  if (line.empty() || line == ".") return;
  if (!isWellFormedUtf8(line)) {
    // The view needs storage that outlives this block, hence the member; the balance and the
    // scanner then see the same repaired text.
    repairUtf8(line, repaired_);
    line = repaired_;
  }

  const Balance b = balanceOf(line);
  if (errors_.erline(b.BraceBalance != 0, n, std::nullopt, m::UnbalancedBraces)) return;
  if (errors_.erline(b.BracketBalance != 0, n, std::nullopt, m::UnbalancedBrackets)) return;
  if (errors_.erline(b.QuoteCount % 2 != 0, n, std::nullopt, m::OddQuotes)) return;

  scanner_.ScanRuleLine(line, n);
}

void Checker::finish() {
  if (errors_.errorsFound()) return;
  removeDefinedNames();
  reportUndefinedNames();
  tablesShown_ = true;
}

void Checker::run(const std::vector<std::string>& lines) {
  start();
  for (const std::string& line : lines) checkLine(line);
  finish();
}

// Defining a name is independent of every other used name, so one stable
// pass leaves exactly the undefined names, in order of first use.
void Checker::removeDefinedNames() {
  // Changes the table itself, so after `finish` RightNames holds just the undefined names.
  tables_.RightNames.removeIf([this](std::size_t position) {
    return tables_.LeftNames.indexOf(tables_.RightNames[position]) != SymbolTable::npos;
  });
}

void Checker::reportUndefinedNames() {
  const SymbolTable& undefined = tables_.RightNames;
  for (std::size_t position = 0; position < undefined.size(); ++position)
    errors_.addUndefinedName(undefined[position], undefined.where(position));
}

}  // namespace gramvik
