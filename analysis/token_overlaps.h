// Which tokens stand for a character in common: a character class and a
// terminal of one character that it holds, or two classes whose sets meet.
// Letter case is ignored, as for every token: a set holds a character when
// it holds one that folds as it does. Terminals of one character never
// share one with each other, since equal ones are one token, and longer
// terminals share none with a class. A grammar without classes has no
// overlaps, and costs nothing here.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "analysis/grammar_tree.h"

namespace gramvik::analysis {

// A token as one of several owners holds it: a set of tokens, an
// alternative, the follow of an expression.
struct OwnedToken {
  TokenId token;
  std::uint32_t owner;
};

class TokenOverlaps {
 public:
  explicit TokenOverlaps(const GrammarTree& tree);

  bool any() const noexcept { return !begin_.empty(); }

  // Calls onOverlap(i, j) for entries i and j of different owners whose
  // different tokens share a character, at least once for each such pair.
  template <class OnOverlap>
  void forEachOverlap(std::span<const OwnedToken> entries, OnOverlap&& onOverlap) const;

 private:
  struct Interval {
    char32_t first, last;
    std::uint32_t entry;
  };
  // End of input, the id after the last token, has no characters.
  std::span<const CharacterRange> rangesOf(TokenId token) const noexcept {
    if (token >= isClass_.size()) return {};
    return {ranges_.data() + begin_[token], begin_[token + 1] - begin_[token]};
  }
  bool isClass(TokenId token) const noexcept { return token < isClass_.size() && isClass_[token] != 0; }

  // Every token's characters with their foldings, as sorted disjoint
  // ranges: none for a terminal longer than one character.
  std::vector<std::uint32_t> begin_;
  std::vector<CharacterRange> ranges_;
  std::vector<std::uint8_t> isClass_;
};

template <class OnOverlap>
void TokenOverlaps::forEachOverlap(std::span<const OwnedToken> entries, OnOverlap&& onOverlap) const {
  if (!any() || std::none_of(entries.begin(), entries.end(), [this](OwnedToken e) { return isClass(e.token); })) return;
  std::vector<Interval> intervals;
  for (std::uint32_t e = 0; e < entries.size(); ++e)
    for (CharacterRange r : rangesOf(entries[e].token)) intervals.push_back({r.first, r.last, e});
  std::sort(intervals.begin(), intervals.end(), [](const Interval& a, const Interval& b) { return a.first < b.first; });
  // The intervals begun and not yet ended: each new one meets them all.
  std::vector<Interval> open;
  for (const Interval& next : intervals) {
    std::erase_if(open, [&next](const Interval& o) { return o.last < next.first; });
    const OwnedToken b = entries[next.entry];
    for (const Interval& o : open) {
      const OwnedToken a = entries[o.entry];
      if (a.owner != b.owner && a.token != b.token && (isClass(a.token) || isClass(b.token)))
        onOverlap(std::min(o.entry, next.entry), std::max(o.entry, next.entry));
    }
    open.push_back(next);
  }
}

}  // namespace gramvik::analysis
