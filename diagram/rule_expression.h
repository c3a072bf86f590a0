// The expression of a rule of the analysis's grammar tree, as its diagram
// draws it: all its lines' alternatives, each node at its place in the text,
// every terminal and name with its token or name id, so that a box leads
// back to what it shows.
#pragma once

#include "analysis/grammar_tree.h"
#include "diagram/expression.h"

namespace gramvik::diagram {

// Walks the rule's tree with a stack of its own, not of calls.
Expression ruleExpression(const analysis::GrammarTree& tree, analysis::RuleId rule);

}  // namespace gramvik::diagram
