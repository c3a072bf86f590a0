// The tables: order, repeats, look-ups that ignore case in every script,
// and removal that keeps the order of what stays.
#include "checker/symbol_table.h"

#include <gtest/gtest.h>

#include "tests/test_support.h"

namespace gramvik::test {
namespace {

TEST(SymbolTable, AddKeepsOrderAndRepeats) {
  SymbolTable t(SymbolTable::Positions::Kept);
  EXPECT_EQ(t.add("A"), 0u);
  EXPECT_EQ(t.add("b"), 1u);
  // "a" equals "A" when case is ignored, yet add() does not look for it and gives it the next
  // index.
  EXPECT_EQ(t.add("a"), 2u);
  // Places only the entry added last, index 2; the two before it keep the default position checked
  // below.
  t.placeLast({3, 1});
  EXPECT_EQ(t.entries(), (std::vector<std::string>{"A", "b", "a"}));
  EXPECT_EQ(t.indexOf("A"), 0u) << "the first equal entry";
  EXPECT_EQ(t.where(2), (SourcePosition{3, 1}));
  EXPECT_EQ(t.where(1), (SourcePosition{})) << "placed nowhere yet";
}

TEST(SymbolTable, AddIfAbsentKeepsTheFirstSpelling) {
  SymbolTable t(SymbolTable::Positions::Kept);
  EXPECT_TRUE(t.addIfAbsent("Begin"));
  t.placeLast({1, 5});
  // A refused spelling must leave the first entry as it was: its text stays "Begin" and its
  // position {1, 5}.
  EXPECT_FALSE(t.addIfAbsent("BEGIN"));
  EXPECT_TRUE(t.addIfAbsent(""));
  EXPECT_FALSE(t.addIfAbsent(""));
  t.add("end");
  EXPECT_FALSE(t.addIfAbsent("END")) << "sees entries added without a look-up";
  EXPECT_EQ(t.entries(), (std::vector<std::string>{"Begin", "", "end"}));
  EXPECT_EQ(t.where(0), (SourcePosition{1, 5}));
}

struct FoldCase {
  const char* name;
  const char* stored;
  const char* key;
  bool equal;
  // Makes GoogleTest print the case's name in place of the raw bytes of the struct.
  friend void PrintTo(const FoldCase& c, std::ostream* os) { *os << c.name; }
};

class SymbolTableLookUp : public ::testing::TestWithParam<FoldCase> {};

TEST_P(SymbolTableLookUp, IgnoresLetterCaseOnly) {
  SymbolTable t;
  t.add(GetParam().stored);
  // The table holds a single entry, so 0 is the only index a match can have, and any other result
  // counts as unequal.
  EXPECT_EQ(t.indexOf(GetParam().key) == 0, GetParam().equal);
}

// The two letters of LatinIsNotCyrillic look the same but are different code points. The Greek
// case also needs the final sigma to fold with the ordinary one.
const FoldCase kFoldCases[] = {
    {"Latin", "Stmt", "sTMT", true},        {"Cyrillic", "Жук", "жУК", true},
    {"CyrillicYo", "Ёж", "ёж", true},       {"Greek", "Σίσυφος", "ΣΊΣΥΦΟΣ", true},
    {"Armenian", "Բ", "բ", true},           {"LatinIsNotCyrillic", "a", "а", false},
    {"Prefix", "ab", "a", false},           {"Longer", "a", "ab", false},
    {"DigitsAndSigns", "x1+", "X1+", true}, {"EmptyIsEmpty", "", "", true},
    {"EmptyIsNotABlank", "", " ", false},
};

INSTANTIATE_TEST_SUITE_P(Scripts, SymbolTableLookUp, ::testing::ValuesIn(kFoldCases), caseName<FoldCase>);

TEST(SymbolTable, ManyEntriesStayFindable) {
  SymbolTable t;
  constexpr int count = 100000;
  for (int i = 0; i < count; ++i) ASSERT_TRUE(t.addIfAbsent("Name" + std::to_string(i)));
  // Stored as "Name" and sought as "NAME", so each look-up depends on folding. The step of 997
  // samples 101 entries, from 0 to 99700.
  for (int i = 0; i < count; i += 997) EXPECT_EQ(t.indexOf("NAME" + std::to_string(i)), static_cast<std::size_t>(i));
  // Names end at 99999, so this one is the first never added.
  EXPECT_EQ(t.indexOf("Name100000"), SymbolTable::npos);
}

TEST(SymbolTable, RemoveIfKeepsOrderIndexAndPositions) {
  SymbolTable t(SymbolTable::Positions::Kept);
  std::size_t line = 0;
  for (const char* name : {"P", "Q", "R", "T"}) {
    t.add(name);
    t.placeLast({++line, 1});
  }
  // Takes out Q and R, which moves T from index 3 to 1. The look-up must then answer 1, not the
  // old 3, and T must bring its position {4, 1} along.
  t.removeIf([](std::size_t position) { return position == 1 || position == 2; });
  EXPECT_EQ(t.entries(), (std::vector<std::string>{"P", "T"}));
  EXPECT_EQ(t.indexOf("t"), 1u);
  EXPECT_EQ(t.indexOf("q"), SymbolTable::npos);
  EXPECT_EQ(t.where(1), (SourcePosition{4, 1}));
}

}  // namespace
}  // namespace gramvik::test
