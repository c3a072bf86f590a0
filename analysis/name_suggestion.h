// The defined name an undefined one was likely meant to be: first the name
// typed in the other keyboard layout (Russian ЙЦУКЕН and Latin QWERTY, key
// for key), then the nearest by optimal string alignment distance
// (Levenshtein with the swap of two neighbours) between the case-folded
// names, when at most max(1, n / 3) for a name of n characters; the first
// defined of equals.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/folded_index.h"
#include "analysis/grammar_tree.h"

namespace gramvik::analysis {

// `utf8` with each character put on the same key of the other layout:
// digits, "_" and characters on no key stay.
std::u32string otherLayout(std::u32string_view folded);

// The optimal string alignment distance, or `limit` + 1 when it is greater.
std::size_t alignmentDistance(std::u32string_view a, std::u32string_view b, std::size_t limit);

// How many of a name's characters fall in each of a few buckets: each edit
// changes these counts by at most two in all, so half the difference of
// two names' counts is no more than their distance, and a name whose
// counts differ too much need not be aligned at all.
using CharacterCounts = std::array<std::uint16_t, 32>;
CharacterCounts characterCounts(std::u32string_view folded);
std::size_t distanceAtLeast(const CharacterCounts& a, const CharacterCounts& b);

class NameSuggestions {
 public:
  explicit NameSuggestions(const GrammarTree& tree);

  // The rule to suggest for an undefined name, or None.
  RuleId suggest(std::string_view undefined) const;

 private:
  RuleId byLayout(const std::u32string& folded) const;
  RuleId byDistance(const std::u32string& folded) const;

  const GrammarTree& tree_;
  FoldedIndex rules_;                               // the rules by their names
  std::vector<std::u32string> folded_;              // each rule's name, folded
  std::vector<CharacterCounts> counts_;             // of each folded name
  std::vector<std::vector<RuleId>> rulesOfLength_;  // in line order
};

}  // namespace gramvik::analysis
