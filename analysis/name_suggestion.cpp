/*
 * Finds the defined rule name closest to an undefined one. The constructor folds the rule names
 * once and files them by hash, by length and by character counts. A query is folded the same way
 * and looked up exactly in the other layout; only a miss leads to the distance search, which sheds
 * candidates by length, then by counts, before it pays for an alignment. The tree is held by
 * reference and must outlive the object.
 */
#include "analysis/name_suggestion.h"

#include <algorithm>
#include <array>
#include <limits>

#include "text/utf8.h"

namespace gramvik::analysis {
namespace {

// The 33 keys that carry a Russian letter, in the order of the Latin ones.
constexpr std::u32string_view LatinKeys = U"qwertyuiop[]asdfghjkl;'zxcvbnm,.`";
constexpr std::u32string_view RussianKeys = U"йцукенгшщзхъфывапролджэячсмитьбюё";
static_assert(LatinKeys.size() == RussianKeys.size());

std::u32string foldedOf(std::string_view utf8) {
  std::u32string out;
  for (std::size_t i = 0; i < utf8.size();) out.push_back(foldCase(nextCodePoint(utf8, i)));
  return out;
}

std::string utf8Of(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) appendUtf8(c, out);
  return out;
}

}  // namespace

std::u32string otherLayout(std::u32string_view folded) {
  std::u32string out(folded);
  for (char32_t& c : out) {
    // Each character moves once: one just turned Russian is not looked up again and sent back.
    // Folded "ghbdtn" becomes "привет".
    if (const std::size_t k = LatinKeys.find(c); k != std::u32string_view::npos)
      c = RussianKeys[k];
    else if (const std::size_t r = RussianKeys.find(c); r != std::u32string_view::npos)
      c = LatinKeys[r];
  }
  return out;
}

// Row by row, with the two rows before for the swap; a row whose least
// entry passes the limit ends it. The rows are kept from call to call.
std::size_t alignmentDistance(std::u32string_view a, std::u32string_view b, std::size_t limit) {
  const std::size_t gap = a.size() > b.size() ? a.size() - b.size() : b.size() - a.size();
  if (gap > limit) return limit + 1;
  thread_local std::vector<std::size_t> twoBack, previous, row;
  twoBack.assign(b.size() + 1, 0);
  previous.assign(b.size() + 1, 0);
  row.assign(b.size() + 1, 0);
  for (std::size_t j = 0; j <= b.size(); ++j) previous[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    row[0] = i;
    std::size_t least = row[0];
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      row[j] = std::min({previous[j] + 1, row[j - 1] + 1, previous[j - 1] + cost});
      // For "ab" and "ba" single edits give 2 in the last entry, the swap twoBack[0] + 1 = 1.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) row[j] = std::min(row[j], twoBack[j - 2] + 1);
      least = std::min(least, row[j]);
    }
    // The swap reads the row before this one, yet cannot get back under the limit: the least entry
    // grows by at most one a row, so that row had at least `limit`, and the swap adds one.
    if (least > limit) return limit + 1;
    // The buffers rotate: the oldest becomes the next row, which is overwritten in full.
    std::swap(twoBack, previous);
    std::swap(previous, row);
  }
  return std::min(previous[b.size()], limit + 1);
}

CharacterCounts characterCounts(std::u32string_view folded) {
  CharacterCounts counts{};
  for (char32_t c : folded) {
    std::uint16_t& count = counts[c % counts.size()];
    // Stops at 65535, since a wrap to 0 could inflate the difference and rule out a near name.
    if (count < std::numeric_limits<std::uint16_t>::max()) ++count;
  }
  return counts;
}

std::size_t distanceAtLeast(const CharacterCounts& a, const CharacterCounts& b) {
  std::size_t difference = 0;
  for (std::size_t k = 0; k < a.size(); ++k)
    difference += a[k] > b[k] ? std::size_t{a[k]} - b[k] : std::size_t{b[k]} - a[k];
  // Rounded up, as distances are whole: a difference of 3 takes at least 2 edits.
  return (difference + 1) / 2;
}

NameSuggestions::NameSuggestions(const GrammarTree& tree) : tree_(tree) {
  folded_.reserve(tree.rules.size());
  counts_.reserve(tree.rules.size());
  for (RuleId r = 0; r < tree.rules.size(); ++r) {
    const std::string_view name = tree.nameOf(r);
    rules_.insert(r, foldedHash(name));
    folded_.push_back(foldedOf(name));
    counts_.push_back(characterCounts(folded_.back()));
    const std::size_t length = folded_.back().size();
    if (rulesOfLength_.size() <= length) rulesOfLength_.resize(length + 1);
    rulesOfLength_[length].push_back(r);
  }
}

RuleId NameSuggestions::suggest(std::string_view undefined) const {
  const std::u32string folded = foldedOf(undefined);
  const RuleId layout = byLayout(folded);
  return layout != None ? layout : byDistance(folded);
}

RuleId NameSuggestions::byLayout(const std::u32string& folded) const {
  const std::string other = utf8Of(otherLayout(folded));
  const std::uint32_t found =
      rules_.find(other, foldedHash(other), [this](std::uint32_t r) { return tree_.nameOf(r); });
  return found == FoldedIndex::Absent ? None : found;
}

// Only names whose length differs by no more than the limit can be near
// enough.
RuleId NameSuggestions::byDistance(const std::u32string& folded) const {
  const std::size_t limit = std::max<std::size_t>(1, folded.size() / 3);
  RuleId best = None;
  std::size_t bestDistance = limit + 1;
  // Seven characters give a limit of 2 and lengths 5 to 9; the test keeps the subtraction from
  // wrapping below zero.
  const std::size_t shortest = folded.size() > limit ? folded.size() - limit : 0;
  const CharacterCounts counts = characterCounts(folded);
  for (std::size_t length = shortest; length <= folded.size() + limit && length < rulesOfLength_.size(); ++length) {
    for (RuleId r : rulesOfLength_[length]) {
      // Ties with the best so far must still get through: lengths are not visited in rule order,
      // so an equally near rule with a smaller id may come later.
      const std::size_t within = std::min(limit, bestDistance);
      if (distanceAtLeast(counts, counts_[r]) > within) continue;
      const std::size_t d = alignmentDistance(folded, folded_[r], within);
      if (d < bestDistance || (d == bestDistance && d <= limit && r < best)) {
        best = r;
        bestDistance = d;
      }
    }
  }
  return bestDistance <= limit ? best : None;
}

}  // namespace gramvik::analysis
