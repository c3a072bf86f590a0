// What each rule's right part can begin with, as the nullable flags tell:
// the tokens and the names at its start (its left corners), and the names
// it can derive alone (its singles). Each is found by a walk of the rule's
// tree with a stack of its own, so no nesting recurses.
#pragma once

#include "analysis/derivation_flags.h"
#include "analysis/grammar_tree.h"
#include "analysis/rule_forest.h"
#include "checker/thread_pool.h"

namespace gramvik::analysis {

struct Corners {
  RuleLists firstTokens;  // the terminals at the start of each rule's right part
  RuleLists leftCorners;  // the defined names there
  // The defined names B each rule's right part can derive exactly: a name
  // is its own single; a sequence has those of each factor whose other
  // factors are all nullable; an expression, an option, a repetition, a
  // group and a one-or-more those of their parts, an exception those of
  // what it excepts from.
  RuleLists singles;
};

Corners cornersOf(const GrammarTree& tree, const RuleForest& forest, const DerivationFlags& nullable, ThreadPool& pool);

}  // namespace gramvik::analysis
