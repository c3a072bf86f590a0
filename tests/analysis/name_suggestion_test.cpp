// The distance behind "did you mean", and the bound that spares most of its
// alignments: never above the distance itself.
#include "analysis/name_suggestion.h"

#include <gtest/gtest.h>

#include <random>

namespace gramvik::analysis {
namespace {

TEST(AlignmentDistance, CountsEditsAndSwapsOfNeighbours) {
  struct Case {
    std::u32string_view a, b;
    std::size_t distance;
  };
  const Case cases[] = {
      {U"", U"", 0},      {U"abc", U"abc", 0}, {U"abc", U"abd", 1}, {U"abc", U"acb", 1},
      {U"abc", U"ab", 1}, {U"ca", U"abc", 3},  {U"выр", U"вря", 2}, {U"kitten", U"sitting", 3},
  };
  for (const Case& c : cases) EXPECT_EQ(alignmentDistance(c.a, c.b, 10), c.distance) << "a and b";
  EXPECT_EQ(alignmentDistance(U"kitten", U"sitting", 2), 3u) << "past the limit, the limit and one";
}

// Each edit changes the counts of the characters by at most two, so the
// bound may skip an alignment only when the distance is greater.
TEST(AlignmentDistance, CharacterCountsNeverBoundAboveIt) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> letter(0, 5), length(0, 9);
  const std::u32string alphabet = U"abяЯzé";
  const auto word = [&] {
    std::u32string w;
    for (int n = length(random); n > 0; --n) w += alphabet[static_cast<std::size_t>(letter(random))];
    return w;
  };
  for (int round = 0; round < 20000; ++round) {
    const std::u32string a = word(), b = word();
    ASSERT_LE(distanceAtLeast(characterCounts(a), characterCounts(b)), alignmentDistance(a, b, 100));
  }
}

}  // namespace
}  // namespace gramvik::analysis
