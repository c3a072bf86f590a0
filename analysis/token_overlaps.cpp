/*
 * Works out the characters that each token stands for, as sorted disjoint ranges for the overlap
 * search to sweep. The constructor does this once, token after token: a class gives its ranges,
 * complemented if negated, and a terminal its one character, both with foldings. All go end to end
 * into `ranges_`, with `begin_` marking where each token's ranges start.
 */
#include "analysis/token_overlaps.h"

#include "text/case_fold.h"
#include "text/utf8.h"

namespace gramvik::analysis {
namespace {

constexpr char32_t LastCharacter = 0x10FFFF;

void sortAndJoin(std::vector<CharacterRange>& ranges) {
  std::sort(ranges.begin(), ranges.end(),
            [](const CharacterRange& a, const CharacterRange& b) { return a.first < b.first; });
  std::size_t kept = 0;
  for (const CharacterRange& r : ranges) {
    // Ranges that only touch are joined too: a-c and d-f become a-f. `kept` never passes the range
    // being read, so the joining can be done in place.
    if (kept > 0 && r.first <= ranges[kept - 1].last + 1) {
      ranges[kept - 1].last = std::max(ranges[kept - 1].last, r.last);
      continue;
    }
    ranges[kept++] = r;
  }
  ranges.resize(kept);
}

bool holds(const std::vector<CharacterRange>& sorted, char32_t c) {
  // As the ranges are disjoint, only the last one that starts at or before c can hold it.
  const auto after = std::upper_bound(sorted.begin(), sorted.end(), c,
                                      [](char32_t x, const CharacterRange& r) { return x < r.first; });
  return after != sorted.begin() && std::prev(after)->last >= c;
}

// The characters of a class, and each folding of one of them.
std::vector<CharacterRange> classCharacters(const GrammarTree& tree, const CharacterSet& set) {
  std::vector<CharacterRange> written(tree.classRanges.begin() + set.firstRange,
                                      tree.classRanges.begin() + set.firstRange + set.rangeCount);
  sortAndJoin(written);
  std::vector<CharacterRange> characters;
  if (set.negated) {
    // `next` is the first character not yet dealt with: for a-c the gaps are 0 to 0x60, and d to
    // the last character. A range from 0 leaves no gap before it, and one up to LastCharacter none
    // after it.
    char32_t next = 0;
    for (const CharacterRange& r : written) {
      if (r.first > next) characters.push_back({next, r.first - 1});
      next = r.last + 1;
    }
    if (next <= LastCharacter) characters.push_back({next, LastCharacter});
  } else {
    characters = written;
  }
  const std::size_t own = characters.size();
  for (const detail::FoldPair& pair : detail::CaseFolding) {
    if (!holds(characters, pair.from) || holds(characters, pair.to)) continue;
    characters.push_back({pair.to, pair.to});
  }
  if (characters.size() > own) sortAndJoin(characters);
  return characters;
}

// The one character of a terminal and its folding; nothing for a longer one.
std::vector<CharacterRange> terminalCharacters(std::string_view text) {
  std::size_t offset = 0;
  if (text.empty()) return {};
  const char32_t c = nextCodePoint(text, offset);
  if (offset != text.size()) return {};
  std::vector<CharacterRange> characters{{c, c}};
  if (foldCase(c) != c) characters.push_back({foldCase(c), foldCase(c)});
  sortAndJoin(characters);
  return characters;
}

}  // namespace

TokenOverlaps::TokenOverlaps(const GrammarTree& tree) {
  // `begin_` stays empty, which is how any() tells that there is nothing to search.
  if (tree.classes.empty()) return;
  isClass_.assign(tree.tokens.size(), 0);
  for (const CharacterSet& set : tree.classes) isClass_[set.token] = 1;
  begin_.reserve(tree.tokens.size() + 1);
  begin_.push_back(0);
  for (TokenId t = 0; t < tree.tokens.size(); ++t) {
    const CharacterSet* set = tree.classOf(t);
    const std::vector<CharacterRange> characters =
        set != nullptr ? classCharacters(tree, *set) : terminalCharacters(tree.tokens[t]);
    ranges_.insert(ranges_.end(), characters.begin(), characters.end());
    begin_.push_back(static_cast<std::uint32_t>(ranges_.size()));
  }
}

}  // namespace gramvik::analysis
