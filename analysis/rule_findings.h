// The findings that the rules' flags and graphs tell at once: rules defined
// again, never reached, unproductive or cyclic; empty terminals, what the
// analysis cannot check, names of two scripts, likely misspellings, and the
// one rule that nothing uses.
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/components.h"
#include "analysis/finding.h"
#include "analysis/grammar_tree.h"
#include "analysis/rule_forest.h"
#include "checker/check_result.h"

namespace gramvik::analysis {

void findDuplicateRules(const GrammarTree& tree, std::vector<Finding>& out);
void findUnreachable(const GrammarTree& tree, const std::vector<std::uint8_t>& reachable, std::vector<Finding>& out);
void findUnproductive(const GrammarTree& tree, const std::vector<std::uint8_t>& productive, std::vector<Finding>& out);
// Each cyclic component of singles is circular; each cyclic component of
// left corners is left recursion, unless the same rules are circular.
void findCycles(const GrammarTree& tree, const Components& singles, const Components& leftCorners,
                std::vector<Finding>& out);
// The empty terminals of every rule, and the exceptions and special
// sequences of the reachable ones, in one walk of the nodes.
void findNodeFindings(const GrammarTree& tree, const RuleForest& forest, const std::vector<std::uint8_t>& reachable,
                      std::vector<Finding>& out);
void findMixedScripts(const GrammarTree& tree, std::vector<Finding>& out);
// For the undefined names of `check`, in its order.
void findMisspellings(const GrammarTree& tree, const CheckResult& check, std::vector<Finding>& out);
// `uses[r]` lists the rules whose names r's right part holds.
void findStartSymbol(const GrammarTree& tree, const RuleLists& uses, RuleId start, std::vector<Finding>& out);

// Which rules the start symbol reaches through the names of right parts.
std::vector<std::uint8_t> reachableFrom(RuleId start, const RuleLists& uses);

}  // namespace gramvik::analysis
