#include "analysis/derivation_flags.h"

#include <algorithm>
#include <utility>

namespace gramvik::analysis {
namespace {

// The two differ only in their leaves: a terminal and an undefined name are
// productive but not nullable; `""`, options and repetitions are both.
class LeastFixedPoint {
 public:
  LeastFixedPoint(const GrammarTree& tree, const RuleForest& forest, const NameUses& uses, bool terminalsHold)
      : tree_(tree), forest_(forest), uses_(uses), terminalsHold_(terminalsHold) {
    flags_.node.assign(tree.nodes.size(), 0);
    flags_.rule.assign(tree.rules.size(), 0);
    missing_.assign(tree.nodes.size(), 0);
  }

  DerivationFlags run() && {
    for (RuleId r = static_cast<RuleId>(tree_.rules.size()); r-- > 0;) {
      sweep(r);
      if (flags_.node[tree_.rules[r].expression]) {
        flags_.rule[r] = 1;
        rules_.push_back(r);
      }
    }
    while (!rules_.empty()) {
      const RuleId r = rules_.back();
      rules_.pop_back();
      for (NodeIndex use : uses_.nodes[r]) climbFrom(use);
    }
    return std::move(flags_);
  }

 private:
  bool leafHolds(const Node& node) const {
    switch (node.kind) {
      case NodeKind::Terminal: return terminalsHold_;
      case NodeKind::Name: {
        const RuleId rule = forest_.ruleOf(node);
        return rule == None ? terminalsHold_ : flags_.rule[rule] != 0;
      }
      default: return true;  // "", an option, a repetition
    }
  }

  // Rule r from its last node back, so that children come before their
  // parents. The rules are swept from the last, so that a name used before
  // its rule, as grammars are mostly written, finds the rule done.
  void sweep(RuleId r) {
    const auto nodes = forest_.nodesOf(r);
    for (auto n = nodes.rbegin(); n != nodes.rend(); ++n) {
      const Node& node = tree_.nodes[*n];
      if (node.kind == NodeKind::Alternative) {
        std::uint32_t missing = 0;
        for (NodeIndex factor : tree_.childrenOf(*n)) missing += flags_.node[factor] ? 0u : 1u;
        missing_[*n] = missing;
        flags_.node[*n] = missing == 0;
      } else if (node.kind == NodeKind::Expression) {
        const auto alternatives = tree_.childrenOf(*n);
        flags_.node[*n] =
            std::any_of(alternatives.begin(), alternatives.end(), [this](NodeIndex a) { return flags_.node[a] != 0; });
      } else {
        flags_.node[*n] = leafHolds(node);
      }
    }
  }

  void ruleHolds(RuleId r) {
    if (flags_.rule[r]) return;
    flags_.rule[r] = 1;
    rules_.push_back(r);
  }

  // `n` has become true: so may its parent, and so on up.
  void climbFrom(NodeIndex n) {
    if (flags_.node[n]) return;
    flags_.node[n] = 1;
    for (NodeIndex parent; (parent = forest_.parent[n]) != None; n = parent) {
      if (flags_.node[parent]) return;
      const NodeKind kind = tree_.nodes[parent].kind;
      if (kind == NodeKind::Alternative && --missing_[parent] > 0) return;
      flags_.node[parent] = 1;
    }
    ruleHolds(forest_.ruleOfExpression(n));
  }

  const GrammarTree& tree_;
  const RuleForest& forest_;
  const NameUses& uses_;
  bool terminalsHold_;
  DerivationFlags flags_;
  std::vector<std::uint32_t> missing_;  // the factors of each alternative not yet true
  std::vector<RuleId> rules_;           // rules found true whose uses are still to be told
};

}  // namespace

DerivationFlags nullableOf(const GrammarTree& tree, const RuleForest& forest, const NameUses& uses) {
  return LeastFixedPoint(tree, forest, uses, false).run();
}

DerivationFlags productiveOf(const GrammarTree& tree, const RuleForest& forest, const NameUses& uses) {
  return LeastFixedPoint(tree, forest, uses, true).run();
}

}  // namespace gramvik::analysis
