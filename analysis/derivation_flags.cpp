#include "analysis/derivation_flags.h"

#include <utility>

namespace gramvik::analysis {
namespace {

// A Name node whose rule was not known to hold when it was swept.
struct PendingUse {
  RuleId rule;
  NodeIndex node;
};

// One flag through the sweep and after: the two differ only in their
// leaves, where a terminal, a class, a special sequence and an undefined
// name are productive but not nullable, and `""`, options, repetitions and
// constraints are both; a group, a one-or-more and an exception are what
// their first child is.
struct FlagSweep {
  DerivationFlags flags;
  NodeArray<std::uint32_t> missing;              // the factors of each alternative not yet true
  std::vector<std::vector<PendingUse>> pending;  // block by block
};

class BlockSweep {
 public:
  BlockSweep(const GrammarTree& tree, const RuleForest& forest, FlagSweep& nullable, FlagSweep& productive,
             std::size_t block)
      : tree_(tree), forest_(forest), nullable_(nullable), productive_(productive), block_(block) {}

  // The rules from the last, so that a name used before its rule, as
  // grammars are mostly written, finds the rule done; each from its last
  // node back, so that children come before their parents.
  void run(RuleId first, RuleId last) {
    last_ = last;
    for (RuleId r = last; r-- > first;) {
      current_ = r;
      const auto nodes = forest_.nodesOf(r);
      for (auto n = nodes.rbegin(); n != nodes.rend(); ++n) sweep(*n);
      const NodeIndex expression = tree_.rules[r].expression;
      nullable_.flags.rule[r] = nullable_.flags.node[expression];
      productive_.flags.rule[r] = productive_.flags.node[expression];
    }
    nullable_.pending[block_] = std::move(pendingNullable_);
    productive_.pending[block_] = std::move(pendingProductive_);
  }

 private:
  void sweep(NodeIndex n) {
    const Node& node = tree_.nodes[n];
    switch (node.kind) {
      case NodeKind::Alternative:
        sumFactors(n, nullable_);
        sumFactors(n, productive_);
        break;
      case NodeKind::Expression:
        anyAlternative(n, nullable_);
        anyAlternative(n, productive_);
        break;
      case NodeKind::Name: {
        const RuleId used = forest_.ruleOf(node);
        if (used == None) {
          set(n, false, true);
        } else {
          use(n, used, nullable_);
          use(n, used, productive_);
        }
        break;
      }
      case NodeKind::Group:
      case NodeKind::OneOrMore:
      case NodeKind::Exception: {
        const NodeIndex body = tree_.childrenOf(n)[0];
        set(n, nullable_.flags.node[body] != 0, productive_.flags.node[body] != 0);
        break;
      }
      case NodeKind::Terminal:
      case NodeKind::CharacterClass:
      case NodeKind::SpecialSequence: set(n, false, true); break;
      case NodeKind::EmptyTerminal:
      case NodeKind::Option:
      case NodeKind::Repetition:
      case NodeKind::Constraint: set(n, true, true); break;
    }
  }

  void set(NodeIndex n, bool nullable, bool productive) {
    nullable_.flags.node[n] = nullable;
    productive_.flags.node[n] = productive;
  }

  // Only the rules of this block swept already are known; any other is
  // taken for false until the sweep is over.
  void use(NodeIndex n, RuleId used, FlagSweep& sweep) {
    const bool holds = used > current_ && used < last_ && sweep.flags.rule[used] != 0;
    sweep.flags.node[n] = holds;
    if (!holds) (&sweep == &nullable_ ? pendingNullable_ : pendingProductive_).push_back(PendingUse{used, n});
  }

  void sumFactors(NodeIndex n, FlagSweep& sweep) {
    std::uint32_t missing = 0;
    for (NodeIndex factor : tree_.childrenOf(n)) missing += sweep.flags.node[factor] ? 0u : 1u;
    sweep.missing[n] = missing;
    sweep.flags.node[n] = missing == 0;
  }

  void anyAlternative(NodeIndex n, FlagSweep& sweep) {
    std::uint8_t any = 0;
    for (NodeIndex alternative : tree_.childrenOf(n)) any |= sweep.flags.node[alternative];
    sweep.flags.node[n] = any;
  }

  const GrammarTree& tree_;
  const RuleForest& forest_;
  FlagSweep& nullable_;
  FlagSweep& productive_;
  std::size_t block_;
  RuleId current_ = 0, last_ = 0;
  // Kept here until the block is swept, apart from other blocks'.
  std::vector<PendingUse> pendingNullable_, pendingProductive_;
};

// The pending names of each rule, for the rules that hold.
class Propagation {
 public:
  Propagation(const GrammarTree& tree, const RuleForest& forest, FlagSweep& sweep)
      : tree_(tree), forest_(forest), sweep_(sweep) {}

  void run() {
    DerivationFlags& flags = sweep_.flags;
    for (RuleId r = 0; r < flags.rule.size(); ++r)
      if (flags.rule[r]) work_.push_back(r);
    if (work_.empty()) return;
    groupPending();
    while (!work_.empty()) {
      const RuleId r = work_.back();
      work_.pop_back();
      for (std::size_t u = begin_[r]; u < begin_[r + 1]; ++u) climbFrom(uses_[u]);
    }
  }

 private:
  // A counting sort by rule.
  void groupPending() {
    begin_.assign(sweep_.flags.rule.size() + 1, 0);
    std::size_t count = 0;
    for (const auto& block : sweep_.pending) {
      count += block.size();
      for (const PendingUse& use : block) ++begin_[use.rule + 1];
    }
    for (std::size_t r = 1; r < begin_.size(); ++r) begin_[r] += begin_[r - 1];
    std::vector<std::size_t> next(begin_.begin(), begin_.end() - 1);
    uses_.resize(count);
    for (auto& block : sweep_.pending) {
      for (const PendingUse& use : block) uses_[next[use.rule]++] = use.node;
      std::vector<PendingUse>().swap(block);
    }
  }

  // `n` has become true: so may its parent, and so on up.
  void climbFrom(NodeIndex n) {
    DerivationFlags& flags = sweep_.flags;
    if (flags.node[n]) return;
    flags.node[n] = 1;
    for (NodeIndex parent; (parent = forest_.parent[n]) != None; n = parent) {
      if (flags.node[parent]) return;
      const NodeKind kind = tree_.nodes[parent].kind;
      if (kind == NodeKind::Alternative && --sweep_.missing[parent] > 0) return;
      // What an exception excepts tells nothing of what it derives.
      if (kind == NodeKind::Exception && tree_.childrenOf(parent)[0] != n) return;
      flags.node[parent] = 1;
    }
    const RuleId rule = forest_.ruleOfExpression(n);
    if (flags.rule[rule]) return;
    flags.rule[rule] = 1;
    work_.push_back(rule);
  }

  const GrammarTree& tree_;
  const RuleForest& forest_;
  FlagSweep& sweep_;
  std::vector<RuleId> work_;  // rules found true whose pending names are still to be told
  std::vector<std::size_t> begin_;
  std::vector<NodeIndex> uses_;
};

FlagSweep flagSweep(const GrammarTree& tree, const RuleForest& forest) {
  FlagSweep sweep;
  sweep.flags.node = NodeArray<std::uint8_t>(tree.nodes.size());
  sweep.flags.rule.assign(tree.rules.size(), 0);
  sweep.missing = NodeArray<std::uint32_t>(tree.nodes.size());
  sweep.pending.resize(forest.blockCount());
  return sweep;
}

}  // namespace

Derivations derivationsOf(const GrammarTree& tree, const RuleForest& forest, ThreadPool& pool) {
  FlagSweep nullable = flagSweep(tree, forest), productive = flagSweep(tree, forest);
  forEachRuleBlock(forest, pool, [&](std::size_t b, RuleId first, RuleId last) {
    BlockSweep(tree, forest, nullable, productive, b).run(first, last);
  });
  pool.forEach(2, [&](std::size_t which) { Propagation(tree, forest, which == 0 ? nullable : productive).run(); });
  return Derivations{std::move(nullable.flags), std::move(productive.flags)};
}

}  // namespace gramvik::analysis
