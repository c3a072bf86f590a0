// What happens to each line of a grammar: the skip rule, the balance
// pre-check, and the rule-line scanner for a line that passes both. Each
// line is checked on its own, knowing nothing of the others.
#pragma once

#include <optional>
#include <string_view>

#include "checker/balance_precheck.h"
#include "checker/rule_line_scanner.h"

namespace gramvik {

// Empty lines and lines that are exactly "." are passed over.
inline bool isSkipped(std::string_view line) noexcept { return line.empty() || line == "."; }

template <class Characters, class Sink>
void checkLineWith(std::string_view line, RuleLineScanner<Characters, Sink>& scanner, Sink& sink) {
  if (isSkipped(line)) return;
  const Balance b = balanceOf(line);
  if (sink.erline(b.BraceBalance != 0, FaultCode::UnbalancedBraces, std::nullopt)) return;
  if (sink.erline(b.BracketBalance != 0, FaultCode::UnbalancedBrackets, std::nullopt)) return;
  if (sink.erline(b.QuoteCount % 2 != 0, FaultCode::OddQuotes, std::nullopt)) return;
  scanner.ScanRuleLine(line, sink);
}

}  // namespace gramvik
