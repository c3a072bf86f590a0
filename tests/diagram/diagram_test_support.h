// Helpers shared by the diagram tests: the expression of a rule from
// grammar lines, as the command line reads it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checker/line_result.h"
#include "diagram/expression.h"
#include "diagram/grammar_rules.h"

namespace gramvik::test {

// UTF-8 lines, each checked on its own as line 1, 2, ...; all must be clean.
inline std::vector<LineResult> checkedLines(const std::vector<std::string>& grammar) {
  std::vector<LineResult> lines;
  for (std::size_t l = 0; l < grammar.size(); ++l) {
    lines.push_back(checkRuleLine(grammar[l], l + 1));
    EXPECT_TRUE(lines.back().faults.empty()) << "line " << l + 1 << ": " << grammar[l];
  }
  return lines;
}

// The expression of the grammar's first rule.
inline diagram::Expression firstRule(const std::vector<std::string>& grammar) {
  const std::vector<LineResult> lines = checkedLines(grammar);
  const diagram::GrammarRules rules(lines);
  if (rules.rules().empty()) return diagram::ExpressionBuilder().finish();
  return rules.expressionOf(0);
}

}  // namespace gramvik::test
