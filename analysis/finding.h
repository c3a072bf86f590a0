// What the analysis finds, as values: a code, where it is, and the tokens,
// names and places it speaks of. Severities follow from the codes; texts
// are rendered from all this at the edge, by finding_text.h.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "analysis/grammar_tree.h"

namespace gramvik::analysis {

// In the order in which findings at one position are listed.
enum class FindingCode : std::uint8_t {
  DuplicateRule,    // a name defined on a second (third, ...) line
  Unreachable,      // a rule that the start symbol never reaches
  Unproductive,     // a rule from which no sequence of tokens derives
  Circular,         // rules that derive themselves alone, A =>+ A
  LeftRecursion,    // rules that are their own left corners, and not circular
  EmptyBody,        // "[ e ]" or "{ e }" whose e is nullable
  Ll1Alternatives,  // two alternatives of one expression whose director sets share tokens
  Ll1Option,        // "[ e ]" whose e can begin with what follows it
  Ll1Repetition,    // "{ e }" whose e can begin with what follows it
  Unsupported,      // an exception or a special sequence, with which no LL(1) condition is checked
  EmptyTerminal,    // `""` in a right part
  MixedScript,      // a name of both Latin and Cyrillic letters
  DidYouMean,       // an undefined name close to a defined one
  StartSymbol,      // the one rule that no other uses, when it is not the start symbol
  Verdict,          // whether the grammar satisfies the LL(1) conditions; always, once, last
};

inline constexpr std::size_t FindingCodeCount = static_cast<std::size_t>(FindingCode::Verdict) + 1;

enum class Severity : std::uint8_t { Error, Warning, Note };

Severity severityOf(FindingCode code) noexcept;
// "duplicate-rule", "ll1-option", ...
std::string_view codeName(FindingCode code) noexcept;

struct Finding {
  FindingCode code = FindingCode::Verdict;
  Position position;
  std::vector<TokenId> tokens;  // the tokens shared, in the order of the terminals' table
  bool endOfInput = false;      // end of input is shared too
  std::vector<Position> related;
  // The names it speaks of: the rule or name it is about; for a cycle its
  // rules in line order; for did-you-mean the undefined name, then the one
  // suggested; for a conflict, the rule it is in.
  std::vector<NameId> names;
  // The node it is about: the "[" or "{" of empty-body, ll1-option and
  // ll1-repetition, the later alternative of ll1-alternatives, the `""` of
  // empty-terminal, the exception or special sequence of unsupported; else
  // None.
  NodeIndex node = None;

  Severity severity() const noexcept { return severityOf(code); }
  friend bool operator==(const Finding&, const Finding&) = default;
};

}  // namespace gramvik::analysis
