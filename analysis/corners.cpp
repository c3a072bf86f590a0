#include "analysis/corners.h"

#include <cstdint>
#include <vector>

namespace gramvik::analysis {
namespace {

// What a walk into a node looks for: the start of the rule's right part,
// the parts it can derive alone, or both.
enum Reach : std::uint8_t { AtStart = 1, Alone = 2 };

struct Step {
  NodeIndex node;
  std::uint8_t reach;
};

// Walks rule r from its expression into the parts at its start and the
// parts it can derive alone, each once for both, with a stack of its own.
class CornerWalk {
 public:
  CornerWalk(const GrammarTree& tree, const RuleForest& forest, const DerivationFlags& nullable)
      : tree_(tree), forest_(forest), nullable_(nullable) {}

  void walk(RuleId r, std::vector<std::uint32_t>& firstTokens, std::vector<std::uint32_t>& leftCorners,
            std::vector<std::uint32_t>& singles) {
    stack_.assign(1, Step{tree_.rules[r].expression, AtStart | Alone});
    while (!stack_.empty()) {
      const Step step = stack_.back();
      stack_.pop_back();
      const Node& node = tree_.nodes[step.node];
      switch (node.kind) {
        case NodeKind::Expression:
        case NodeKind::Option:
        case NodeKind::Repetition:
        case NodeKind::Group:
        case NodeKind::OneOrMore:
          for (NodeIndex child : tree_.childrenOf(step.node)) stack_.push_back(Step{child, step.reach});
          break;
        case NodeKind::Exception: stack_.push_back(Step{tree_.childrenOf(step.node)[0], step.reach}); break;
        case NodeKind::Alternative: intoFactors(step); break;
        case NodeKind::Name:
          if (const RuleId used = forest_.ruleOf(node); used != None) {
            if (step.reach & AtStart) leftCorners.push_back(used);
            if (step.reach & Alone) singles.push_back(used);
          }
          break;
        case NodeKind::Terminal:
        case NodeKind::CharacterClass:
          if (step.reach & AtStart) firstTokens.push_back(node.symbol);
          break;
        case NodeKind::EmptyTerminal:
        case NodeKind::SpecialSequence:
        case NodeKind::Constraint: break;
      }
    }
  }

 private:
  // At the start: the factors up to the first that is not nullable. Alone:
  // all when all are nullable, the one that is not when only one is not,
  // else none.
  void intoFactors(Step alternative) {
    const auto factors = tree_.childrenOf(alternative.node);
    std::size_t leading = 0;  // the factors at the start
    NodeIndex required = None;
    std::size_t requiredCount = 0;
    for (std::size_t i = 0; i < factors.size(); ++i) {
      if (nullable_.node[factors[i]]) continue;
      if (requiredCount++ == 0) {
        required = factors[i];
        leading = i + 1;
      }
      if (requiredCount > 1) break;
    }
    if (requiredCount == 0) leading = factors.size();
    const std::uint8_t atStart = alternative.reach & AtStart, alone = alternative.reach & Alone;
    for (std::size_t i = 0; i < factors.size(); ++i) {
      std::uint8_t reach = i < leading ? atStart : 0;
      if (alone && (requiredCount == 0 || (requiredCount == 1 && factors[i] == required))) reach |= Alone;
      if (reach != 0) stack_.push_back(Step{factors[i], reach});
      if (i >= leading && !alone) break;
    }
  }

  const GrammarTree& tree_;
  const RuleForest& forest_;
  const DerivationFlags& nullable_;
  std::vector<Step> stack_;
};

}  // namespace

Corners cornersOf(const GrammarTree& tree, const RuleForest& forest, const DerivationFlags& nullable,
                  ThreadPool& pool) {
  BlockLists firstTokens(forest), leftCorners(forest), singles(forest);
  forEachRuleBlock(forest, pool, [&](std::size_t b, RuleId first, RuleId last) {
    CornerWalk walk(tree, forest, nullable);
    for (RuleId r = first; r < last; ++r) {
      walk.walk(r, firstTokens.of(b), leftCorners.of(b), singles.of(b));
      firstTokens.endRule(b, r);
      leftCorners.endRule(b, r);
      singles.endRule(b, r);
    }
  });
  return Corners{std::move(firstTokens).join(), std::move(leftCorners).join(), std::move(singles).join()};
}

}  // namespace gramvik::analysis
