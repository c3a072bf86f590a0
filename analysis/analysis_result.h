// The analysis of a grammar as a value: its tree, each rule's sets and
// flags, the findings in the order they are shown, and the verdict.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "analysis/finding.h"
#include "analysis/grammar_tree.h"
#include "analysis/token_sets.h"

namespace gramvik::analysis {

struct RuleAnalysis {
  bool reachable = false;   // from the start symbol, through the names of the right parts
  bool productive = false;  // some sequence of tokens derives from it
  bool nullable = false;    // it derives the empty sequence
  bool followEndOfInput = false;
  TokenSet first;   // in AnalysisResult::sets
  TokenSet follow;  // without end of input, which followEndOfInput tells
  friend bool operator==(const RuleAnalysis&, const RuleAnalysis&) = default;
};

struct Verdict {
  enum class Kind : std::uint8_t {
    NotAnalysed,  // lines drew fault messages: faultyLines tells which
    Satisfied,    // the grammar satisfies the LL(1) conditions, in its reachable rules
    Conflicts,    // it does not: `conflicts` empty-body and ll1-* findings
    NotChecked,   // the conditions were not checked: undefinedNames, or `errors` error findings
  };
  Kind kind = Kind::Satisfied;
  std::vector<std::size_t> faultyLines;  // each once, in order
  std::size_t conflicts = 0;
  std::size_t unreachableRules = 0;  // when Satisfied or Conflicts: the rules the conditions were not checked in
  bool undefinedNames = false;
  std::size_t errors = 0;
  friend bool operator==(const Verdict&, const Verdict&) = default;
};

enum class AnalysisStatus : std::uint8_t {
  Analysed,
  GateFailed,    // the check drew fault messages; nothing was analysed
  UnknownStart,  // the start symbol asked for is defined by no rule; nothing was analysed
};

struct AnalysisResult {
  AnalysisStatus status = AnalysisStatus::Analysed;
  // The start symbol, spelled as on its rule's first definition; when
  // nothing was analysed, the name asked for. None for a grammar of no rule.
  std::optional<std::string> start;
  RuleId startRule = None;
  GrammarTree tree;                 // empty when nothing was analysed
  std::vector<RuleAnalysis> rules;  // by RuleId
  SetPool sets;
  std::vector<Finding> findings;  // in order of position, the verdict last
  Verdict verdict;

  bool analysed() const noexcept { return status == AnalysisStatus::Analysed; }
  std::span<const TokenId> tokens(TokenSet set) const noexcept { return sets[set]; }
};

}  // namespace gramvik::analysis
