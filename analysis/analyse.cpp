/*
 * Settles the start symbol of a checked grammar, runs the whole analysis over its tree and fills
 * one AnalysisResult. Text is first built into a tree, then goes the way of a given tree. The run
 * goes from the rule forest to flags, graphs over the rules, first sets, node sets and follow
 * sets, each stage reading earlier ones. The findings are gathered after that, and the verdict
 * depends on them. The token sets share one pool, which moves into the result at the end, so the
 * handles kept for each rule are read through the result's own pool.
 */
#include "analysis/analyse.h"

#include <algorithm>

#include "analysis/components.h"
#include "analysis/corners.h"
#include "analysis/derivation_flags.h"
#include "analysis/first_sets.h"
#include "analysis/follow_sets.h"
#include "analysis/ll1_conditions.h"
#include "analysis/node_sets.h"
#include "analysis/rule_findings.h"
#include "analysis/rule_forest.h"
#include "analysis/tree_building.h"

namespace gramvik::analysis {
namespace {

Finding verdictFinding() {
  Finding f;
  f.code = FindingCode::Verdict;
  f.position = {1, 1};
  return f;
}

AnalysisResult notAnalysed(const CheckResult& check, std::optional<std::string_view> start) {
  AnalysisResult result;
  result.status = AnalysisStatus::GateFailed;
  if (start) result.start = std::string(*start);
  result.verdict.kind = Verdict::Kind::NotAnalysed;
  for (const Fault& fault : check.faults)
    if (result.verdict.faultyLines.empty() || result.verdict.faultyLines.back() != fault.line)
      result.verdict.faultyLines.push_back(fault.line);
  result.findings.push_back(verdictFinding());
  return result;
}

// In order of position; at one position in the order of the codes, then
// pairs of alternatives by the earlier one. Findings are sorted by index,
// so that each is moved once.
void sortFindings(std::vector<Finding>& findings) {
  const auto before = [&findings](std::size_t i, std::size_t j) {
    const Finding& a = findings[i];
    const Finding& b = findings[j];
    if (a.position != b.position) return a.position < b.position;
    if (a.code != b.code) return a.code < b.code;
    if (!a.related.empty() && !b.related.empty() && a.related.front() != b.related.front())
      return a.related.front() < b.related.front();
    // std::sort is not stable; the index keeps findings that tie on everything else in the order
    // they were found.
    return i < j;
  };
  std::vector<std::size_t> order(findings.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), before);
  std::vector<Finding> sorted;
  // The extra place is for the verdict finding, which run() appends after sorting.
  sorted.reserve(findings.size() + 1);
  for (std::size_t i : order) sorted.push_back(std::move(findings[i]));
  findings = std::move(sorted);
}

// Holds references only, and tree_ is the tree inside the result. The result must therefore have
// its tree and start rule before run(), and must stay where it is until run() ends.
class Analysis {
 public:
  Analysis(AnalysisResult& result, const CheckResult& check, ThreadPool& pool)
      : result_(result), tree_(result.tree), check_(check), pool_(pool) {}

  void run() {
    const RuleForest forest = forestOf(tree_, pool_);
    const Derivations derivations = derivationsOf(tree_, forest, pool_);
    const DerivationFlags& nullable = derivations.nullable;
    const RuleLists rulesUsed = usedRules(forest);
    const std::vector<std::uint8_t> reachable = reachableFrom(result_.startRule, rulesUsed);
    const Corners corners = cornersOf(tree_, forest, nullable, pool_);
    Components leftCorners, singles;
    // The two graphs are independent and each task writes its own Components, so they can be done
    // at the same time.
    pool_.forEach(2, [&](std::size_t which) {
      (which == 0 ? leftCorners : singles) = componentsOf(which == 0 ? corners.leftCorners : corners.singles);
    });

    // With 5 tokens, numbered 0 to 4, ids is 6 and end of input is id 5. keepRuleSets() works out
    // the same id again.
    const auto ids = static_cast<std::uint32_t>(tree_.tokens.size() + 1);  // end of input last
    SetPool sets(ids);
    SetUnion setUnion(sets, ids);
    const std::vector<TokenSet> ruleFirst = ruleFirsts(corners, leftCorners, setUnion);
    const NodeSets nodeSets = nodeSetsOf(tree_, forest, reachable, nullable, ruleFirst, sets, pool_);
    const std::vector<TokenSet> ruleFollow = ruleFollows(tree_, nodeSets, result_.startRule, setUnion);

    std::vector<Finding>& findings = result_.findings;
    findDuplicateRules(tree_, findings);
    findUnreachable(tree_, reachable, findings);
    findUnproductive(tree_, derivations.productive.rule, findings);
    findCycles(tree_, singles, leftCorners, findings);
    findEmptyTerminals(tree_, forest, findings);
    findMixedScripts(tree_, findings);
    findMisspellings(tree_, check_, findings);
    findStartSymbol(tree_, rulesUsed, result_.startRule, findings);
    // Comes after the other finders because it counts their errors, and before the sort so that
    // conflicts take their place by position. The conflicts are passed as a callable, so their
    // cost is paid only when the conditions are checked.
    judge(reachable, [&] {
      return ll1Conflicts(tree_, forest, reachable, {nullable, nodeSets, ruleFollow, sets}, pool_);
    });
    sortFindings(findings);
    // Added after the sort, since its position of 1, 1 would otherwise carry it towards the front.
    findings.push_back(verdictFinding());
    // Must be the last step, as it moves the pool away from the handles in ruleFirst, ruleFollow
    // and nodeSets.
    keepRuleSets(reachable, derivations.productive, nullable, ruleFirst, ruleFollow, sets);
  }

 private:
  // The LL(1) conditions are checked only when no finding is an error and
  // no name is undefined, and only in the reachable rules.
  template <class Conflicts>
  void judge(const std::vector<std::uint8_t>& reachable, Conflicts&& ll1Conflicts) {
    std::vector<Finding>& findings = result_.findings;
    const auto errors = static_cast<std::size_t>(std::count_if(
        findings.begin(), findings.end(), [](const Finding& f) { return f.severity() == Severity::Error; }));
    Verdict& verdict = result_.verdict;
    // An undefined name is enough by itself, so NotChecked can come with an error count of 0.
    if (errors > 0 || !check_.undefinedNames.empty()) {
      verdict.kind = Verdict::Kind::NotChecked;
      verdict.undefinedNames = !check_.undefinedNames.empty();
      verdict.errors = errors;
      return;
    }
    std::vector<Finding> conflicts = ll1Conflicts();
    verdict.conflicts = conflicts.size();
    verdict.unreachableRules = static_cast<std::size_t>(std::count(reachable.begin(), reachable.end(), 0));
    verdict.kind = conflicts.empty() ? Verdict::Kind::Satisfied : Verdict::Kind::Conflicts;
    std::move(conflicts.begin(), conflicts.end(), std::back_inserter(findings));
  }

  // The rules whose names each rule's right part holds.
  RuleLists usedRules(const RuleForest& forest) {
    return ruleListsOf(forest, pool_, [this, &forest](RuleId r, std::vector<std::uint32_t>& out) {
      for (NodeIndex n : forest.nodesOf(r)) {
        // Undefined names give None and add no edge. A name that occurs twice is pushed twice.
        if (const RuleId used = forest.ruleOf(tree_.nodes[n]); used != None) out.push_back(used);
      }
    });
  }

  // The working pool holds the rules' sets among the nodes' and goes to
  // the result whole.
  void keepRuleSets(const std::vector<std::uint8_t>& reachable, const DerivationFlags& productive,
                    const DerivationFlags& nullable, const std::vector<TokenSet>& ruleFirst,
                    const std::vector<TokenSet>& ruleFollow, SetPool& sets) {
    const auto endOfInput = static_cast<TokenId>(tree_.tokens.size());
    result_.rules.resize(tree_.rules.size());
    for (RuleId r = 0; r < tree_.rules.size(); ++r) {
      RuleAnalysis& rule = result_.rules[r];
      rule.reachable = reachable[r];
      rule.productive = productive.rule[r];
      rule.nullable = nullable.rule[r];
      rule.first = ruleFirst[r];
      rule.follow = ruleFollow[r];
      // An empty set has no last id to read, hence the first test. Looking at the last id alone
      // relies on ids standing in ascending order, where end of input, the greatest, comes last.
      if (!rule.follow.empty() && sets[rule.follow].back() == endOfInput) {
        rule.followEndOfInput = true;
        // Shortens only this copy of the handle and leaves the pool as it is, so other handles to
        // the same ids keep end of input. With 5 tokens, a follow set of 1, 4, 5 becomes 1, 4 with
        // the flag set.
        --rule.follow.size;
      }
    }
    // Moved only after the loop, which still reads the sets.
    result_.sets = std::move(sets);
  }

  AnalysisResult& result_;
  GrammarTree& tree_;
  const CheckResult& check_;
  ThreadPool& pool_;
};

}  // namespace

AnalysisResult analyseTree(GrammarTree tree, const CheckResult& check, ThreadPool& pool,
                           std::optional<std::string_view> start) {
  if (!check.gatePassed()) return notAnalysed(check, start);
  AnalysisResult result;
  // Moved in first, because the lookup below and the references in Analysis use the tree in its
  // final place.
  result.tree = std::move(tree);
  if (start) {
    result.startRule = result.tree.findRule(*start);
    if (result.startRule == None) {
      result.status = AnalysisStatus::UnknownStart;
      result.start = std::string(*start);
      // Drops the tree again, so that a result with an unknown start holds none.
      result.tree = GrammarTree{};
      return result;
    }
  } else if (!result.tree.rules.empty()) {
    result.startRule = 0;
  }
  // Takes the spelling from the tree, not from the caller. A grammar without rules leaves both
  // startRule and start unset.
  if (result.startRule != None) result.start = std::string(result.tree.nameOf(result.startRule));
  Analysis(result, check, pool).run();
  return result;
}

AnalysisResult analyseText(std::string_view text, Encoding encoding, LineEnds lineEnds, const CheckResult& check,
                           ThreadPool& pool, std::optional<std::string_view> start, std::size_t chunkBytes) {
  // Tested here as well as in analyseTree(), so that no tree is built from a text that failed its
  // gate.
  if (!check.gatePassed()) return notAnalysed(check, start);
  return analyseTree(buildGrammarTree(text, encoding, lineEnds, pool, chunkBytes), check, pool, start);
}

}  // namespace gramvik::analysis
