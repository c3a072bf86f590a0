// Helpers shared by the diagram tests: the expression of a rule from
// grammar lines, read as the command line reads them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/tree_building.h"
#include "diagram/expression.h"
#include "diagram/rule_expression.h"
#include "tests/support/test_support.h"

namespace gramvik::test {

// The tree of UTF-8 lines that all check clean.
inline analysis::GrammarTree treeOf(const std::vector<std::string>& grammar) {
  ThreadPool oneThread(1);
  const std::string text = joined(grammar);
  EXPECT_TRUE(checkLines(grammar).gatePassed()) << text;
  return analysis::buildGrammarTree(text, Encoding::Utf8, LineEnds::AsGiven, oneThread);
}

// The expression of the grammar's first rule; the empty path when it has none.
inline diagram::Expression firstRule(const std::vector<std::string>& grammar) {
  const analysis::GrammarTree tree = treeOf(grammar);
  if (tree.rules.empty()) return diagram::ExpressionBuilder().finish();
  return diagram::ruleExpression(tree, 0);
}

}  // namespace gramvik::test
