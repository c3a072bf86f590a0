// The pieces the check's tables are made of: the first occurrences of a
// chunk, found ignoring case, and the texts in order, repeats allowed.
#include <gtest/gtest.h>

#include "checker/first_occurrences.h"
#include "checker/symbol_list.h"
#include "text/case_fold.h"

namespace gramvik::test {
namespace {

// Equality handed to each table here. It ignores case, so the hash given beside a text has to
// ignore case too, or two spellings of one text could be looked up apart.
bool utf8Equal(std::string_view a, std::string_view b) noexcept { return equalIgnoringCase(a, b); }

std::string numbered(std::string stem, int i) {
  stem += std::to_string(i);
  return stem;
}

std::vector<std::string> entriesOf(const SymbolSegment& segment) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < segment.size(); ++i) out.emplace_back(segment[i]);
  return out;
}

// Eight texts leave four entries: "BEGIN" and "begin" fall to "Begin", "ЖУК" to "жук", the second
// empty text to the first. An empty text is an entry like the others.
TEST(FirstOccurrences, KeepTheFirstSpellingOfTextsEqualIgnoringCase) {
  FirstOccurrences t(utf8Equal);
  for (std::string_view text : {"Begin", "BEGIN", "", "жук", "", "ЖУК", "end", "begin"})
    t.addIfAbsent(text, foldedHash(text));
  EXPECT_EQ(entriesOf(t.entries()), (std::vector<std::string>{"Begin", "", "жук", "end"}));
  EXPECT_TRUE(t.contains("eNd", foldedHash("eNd")));
  // A mere prefix of the entry "end" is no match.
  EXPECT_FALSE(t.contains("en", foldedHash("en")));
}

// Hashes that all collide still find every text by its equality.
TEST(FirstOccurrences, TellTextsApartWhenTheirHashesCollide) {
  FirstOccurrences t(utf8Equal);
  for (int i = 0; i < 1000; ++i) ASSERT_TRUE(t.addIfAbsent(numbered("n", i), 42));
  // The capital N repeats 28 of the entries, n0, n37 and so on to n999; each is refused, so the
  // size stays 1000.
  for (int i = 0; i < 1000; i += 37) EXPECT_FALSE(t.addIfAbsent(numbered("N", i), 42));
  EXPECT_EQ(t.size(), 1000u);
}

TEST(FirstOccurrences, ManyEntriesStayFindable) {
  FirstOccurrences t(utf8Equal);
  constexpr int count = 100000;
  for (int i = 0; i < count; ++i) {
    const std::string name = numbered("Name", i);
    ASSERT_TRUE(t.addIfAbsent(name, foldedHash(name)));
  }
  for (int i = 0; i < count; i += 997) {
    const std::string key = numbered("NAME", i);
    EXPECT_TRUE(t.contains(key, foldedHash(key)));
  }
  // The last name added is Name99999, so this one is the first past the end.
  EXPECT_FALSE(t.contains("Name100000", foldedHash("Name100000")));
}

TEST(SymbolSegment, KeepsOnlyTheFlaggedEntriesInOrder) {
  SymbolSegment s;
  for (std::string_view text : {"P", "Qq", "", "T"}) s.append(text);
  // One flag for each entry, by position: "Qq" goes, while the flagged empty text stays.
  s.keepOnly({1, 0, 1, 1});
  EXPECT_EQ(entriesOf(s), (std::vector<std::string>{"P", "", "T"}));
}

TEST(SymbolList, RunsThroughItsPiecesInOrder) {
  SymbolList list;
  // The empty segment in the middle must add no entry, and the repeated "a" must stay twice.
  SymbolSegment first, empty, second;
  first.append("a");
  first.append("a");
  second.append("b");
  list.appendSegment(std::move(first));
  list.appendSegment(std::move(empty));
  list.appendSegment(std::move(second));
  list.append("c");
  EXPECT_EQ(list.size(), 4u);
  EXPECT_EQ(list.entries(), (std::vector<std::string>{"a", "a", "b", "c"}));
}

}  // namespace
}  // namespace gramvik::test
