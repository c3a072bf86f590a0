// Grammars written in each notation: the text of each writer for small
// grammars of every construct, what it renamed or made, what it cannot
// hold; and every grammar read back from what was written, with the sets
// of each of its rules unchanged, and its very tree where the notation
// holds all of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "analysis/analyse.h"
#include "tests/notation/notation_test_support.h"
#include "tests/notation/textbook_grammars.h"

namespace gramvik::test {
namespace {

// Has two kinds of group. ("+" | "-") stands within a sequence, so `lines` needs a rule made for
// it, Expr_1. ( "y" | "z" ) is a whole alternative, so its bars simply join those of Factor and no
// rule is made.
const std::string WirthGrammar =
    "Expr = Term { (\"+\" | \"-\") Term } .\nTerm = [ \"-\" ] Factor | \"\" .\n"
    "Factor = \"(\" Expr \")\" | \"x\" | ( \"y\" | \"z\" ) .\n";
// Holds what ISO has beyond the others: a name of two words, an exception, a special sequence and
// a count. The count is spent on reading, so 2 * "z" is written back as "z", "z".
const std::string IsoGrammar =
    "syntax = rule, { rule } ;\nrule = meta identifier, \"=\", { \"x\" }-, [ \"y\" ], 2 * \"z\" | letter - \"q\" "
    "| ? any ? ;\nmeta identifier = letter, { letter | digit } ;\n";
// Covers classes, a constraint, an empty group, terminals made of either quote, and a name with
// "-" and "." in it that other notations cannot spell.
const std::string W3cGrammar =
    "doc ::= S? (a | 'b')+ [a-z] - #x20 [ wfc: Checked ]\na ::= \"'\" | '\"' | ( ) | 'x'*\n"
    "S-x.y ::= (#x20 | #x9)+\n";

// A grammar read in one notation and written in another. A refusal leaves the whole text empty,
// not just the rule concerned, while notes on renamed names are still expected, as in IsoToLines.
struct WriteCase {
  std::string name;
  Notation from;
  std::string text;
  Notation to;
  std::string written;             // empty when something is refused
  std::vector<std::string> notes;  // and then the refusals
  friend void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }
};

class Writing : public ::testing::TestWithParam<WriteCase> {};

TEST_P(Writing, WritesTheGrammarAndTellsWhatItDid) {
  const WriteCase& c = GetParam();
  const notation::ReadGrammar read = readText(c.text, c.from);
  ASSERT_TRUE(read.gatePassed());
  // The writer may share its work among threads, and the result must not show it. The output on
  // one thread is checked against the case, and the output on three against that, including notes
  // and refusals, since made names and their order could otherwise depend on timing.
  ThreadPool one(1), three(3);
  const notation::WrittenGrammar written = notation::writeGrammar(read.tree, c.to, one);
  EXPECT_EQ(written.text, c.written);
  const notation::WrittenGrammar inBlocks = notation::writeGrammar(read.tree, c.to, three);
  EXPECT_EQ(inBlocks.text, written.text) << "on three threads";
  EXPECT_EQ(inBlocks.notes, written.notes) << "on three threads";
  EXPECT_EQ(inBlocks.refused, written.refused) << "on three threads";
  // Notes come first and refusals after them, so a case lists its renamed names and moved groups
  // before what could not be written.
  std::vector<std::string> notes;
  for (const notation::WriteNote& n : written.notes) notes.push_back(notation::noteLine(n, c.to));
  for (const notation::Refusal& r : written.refused) notes.push_back(notation::refusalLine(r, c.to));
  EXPECT_EQ(notes, c.notes);
}

// Builds one rule of twelve alternatives, "keyword0" to "keyword11", with a bar before each but
// the first. With "=" and " ." it is 167 characters long: enough for the Wirth and W3C writers to
// break it before every bar, while `lines` must keep a rule on one line.
std::string longRule(std::string_view defines, std::string_view end) {
  std::string rule = "Keyword ";
  rule += defines;
  for (int k = 0; k < 12; ++k) rule += std::string(k == 0 ? " " : " | ") + "\"keyword" + std::to_string(k) + "\"";
  return rule.append(end).append("\n");
}

// NamesMadeUniqueAndRulesAfterTheirOwn shows how a name is chosen. a-b would become a_b, which is
// a rule already; a_b_1 is used, though it has no rule; A_B_2 equals a_b_2 when case is ignored;
// so a_b_3 is the first one free. The rule made for its group then takes the new name as its base,
// a_b_3_1, and follows it directly. Where a notation lacks one-or-more, the content is written
// twice: b+ becomes b { b }, with a group around the first copy if it has several alternatives.
const WriteCase Cases[] = {
    {"WirthToLines",
     Notation::Wirth,
     WirthGrammar,
     Notation::Lines,
     "Expr = Term { Expr_1 Term } .\nExpr_1 = \"+\" | \"-\" .\nTerm = [ \"-\" ] Factor | \"\" .\n"
     "Factor = \"(\" Expr \")\" | \"x\" | \"y\" | \"z\" .\n",
     {"Скобки в строке 1, позиции 15 вынесены в правило «Expr_1», которое записано после правила «Expr»."}},
    {"WirthToWirth",
     Notation::Wirth,
     WirthGrammar,
     Notation::Wirth,
     "Expr = Term { ( \"+\" | \"-\" ) Term } .\nTerm = [ \"-\" ] Factor | \"\" .\n"
     "Factor = \"(\" Expr \")\" | \"x\" | ( \"y\" | \"z\" ) .\n",
     {}},
    {"WirthToIso",
     Notation::Wirth,
     WirthGrammar,
     Notation::Iso,
     "Expr = Term, { ( \"+\" | \"-\" ), Term } ;\nTerm = [ \"-\" ], Factor | \"\" ;\n"
     "Factor = \"(\", Expr, \")\" | \"x\" | ( \"y\" | \"z\" ) ;\n",
     {}},
    {"WirthToW3c",
     Notation::Wirth,
     WirthGrammar,
     Notation::W3c,
     "Expr ::= Term ( ( \"+\" | \"-\" ) Term )*\nTerm ::= \"-\"? Factor | \"\"\n"
     "Factor ::= \"(\" Expr \")\" | \"x\" | ( \"y\" | \"z\" )\n",
     {}},
    {"QuoteInATerminal", Notation::Wirth, "Q = \"\"\"\" \"a'\" .\n", Notation::W3c, "Q ::= '\"' \"a'\"\n", {}},
    {"QuoteLinesCannotHold",
     Notation::Wirth,
     "Q = \"\"\"\" .\n",
     Notation::Lines,
     "",
     {"Строка (1), позиция (5): в нотации lines не записать терминал «\"»."}},
    // The check of `lines` counts the braces and brackets in terminals too.
    {"BracesLinesCannotHold",
     Notation::Wirth,
     "S = \"{\" | \"[\" .\nT = { \"}\" } \"{\" .\n",
     Notation::Lines,
     "",
     {"Строка (1), позиция (5): в нотации lines не записать терминал «{»."}},
    {"IsoToIso",
     Notation::Iso,
     IsoGrammar,
     Notation::Iso,
     "syntax = rule, { rule } ;\nrule = meta identifier, \"=\", { \"x\" }-, [ \"y\" ], \"z\", \"z\" | letter - \"q\" | "
     "? any ? ;\nmeta identifier = letter, { letter | digit } ;\n",
     {}},
    {"IsoToLines",
     Notation::Iso,
     IsoGrammar,
     Notation::Lines,
     "",
     {"Нетерминал «meta identifier» записан как «meta_identifier»: в нотации lines так его имя не записать.",
      "Строка (2), позиция (59): в нотации lines не записать исключение «letter - \"q\"».",
      "Строка (2), позиция (74): в нотации lines не записать специальную последовательность « any »."}},
    {"IsoOneOrMoreInWirth",
     Notation::Iso,
     "a = { \"x\", b | \"y\" }-, \"z\" ;\nb = ;\n",
     Notation::Wirth,
     "a = ( \"x\" b | \"y\" ) { \"x\" b | \"y\" } \"z\" .\nb = .\n",
     {}},
    {"W3cToW3c",
     Notation::W3c,
     W3cGrammar,
     Notation::W3c,
     "doc ::= S? ( a | \"b\" )+ [a-z] - #x20 [ wfc: Checked ]\na ::= \"'\" | '\"' | ( ) | \"x\"*\n"
     "S-x.y ::= ( #x20 | #x9 )+\n",
     {}},
    {"W3cToIso",
     Notation::W3c,
     W3cGrammar,
     Notation::Iso,
     "",
     {"Нетерминал «S-x.y» записан как «S_x_y»: в нотации iso так его имя не записать.",
      "Строка (1), позиция (23): в нотации iso не записать класс символов «[a-z]».",
      "Строка (1), позиция (31): в нотации iso не записать класс символов «#x20».",
      "Строка (3), позиция (12): в нотации iso не записать класс символов «#x20».",
      "Строка (3), позиция (19): в нотации iso не записать класс символов «#x9»."}},
    {"W3cConstraintAsAComment",
     Notation::W3c,
     "a ::= 'x' [ vc: Valid ] b+\nb ::= 'y'\n",
     Notation::Wirth,
     "a = \"x\" b { b } (* [ vc: Valid ] *) .\nb = \"y\" .\n",
     {}},
    {"NamesMadeUniqueAndRulesAfterTheirOwn",
     Notation::W3c,
     "a-b ::= (x | y) z a_b a_b_1\nA_B_2 ::= (x | y)\nx ::= 'x'\ny ::= 'y'\nz ::= 'z'\na_b ::= 'w'\n",
     Notation::Lines,
     "a_b_3 = a_b_3_1 z a_b a_b_1 .\na_b_3_1 = x | y .\nA_B_2 = x | y .\nx = \"x\" .\ny = \"y\" .\nz = \"z\" .\n"
     "a_b = \"w\" .\n",
     {"Нетерминал «a-b» записан как «a_b_3»: в нотации lines так его имя не записать.",
      "Скобки в строке 1, позиции 9 вынесены в правило «a_b_3_1», которое записано после правила «a_b_3»."}},
    {"LongRuleBrokenBeforeItsBarsInWirth",
     Notation::Wirth,
     longRule("=", " ."),
     Notation::Wirth,
     "Keyword = \"keyword0\"\n        | \"keyword1\"\n        | \"keyword2\"\n        | \"keyword3\"\n"
     "        | \"keyword4\"\n        | \"keyword5\"\n        | \"keyword6\"\n        | \"keyword7\"\n"
     "        | \"keyword8\"\n        | \"keyword9\"\n        | \"keyword10\"\n        | \"keyword11\" .\n",
     {}},
    {"LongRuleBrokenBeforeItsBarsInW3c",
     Notation::Wirth,
     longRule("=", " ."),
     Notation::W3c,
     "Keyword ::= \"keyword0\"\n          | \"keyword1\"\n          | \"keyword2\"\n          | \"keyword3\"\n"
     "          | \"keyword4\"\n          | \"keyword5\"\n          | \"keyword6\"\n          | \"keyword7\"\n"
     "          | \"keyword8\"\n          | \"keyword9\"\n          | \"keyword10\"\n          | \"keyword11\"\n",
     {}},
    {"LongRuleOnOneLineInLines",
     Notation::Wirth,
     longRule("=", " ."),
     Notation::Lines,
     "Keyword = \"keyword0\" | \"keyword1\" | \"keyword2\" | \"keyword3\" | \"keyword4\" | \"keyword5\" | \"keyword6\" "
     "| "
     "\"keyword7\" | \"keyword8\" | \"keyword9\" | \"keyword10\" | \"keyword11\" .\n",
     {}},
};

INSTANTIATE_TEST_SUITE_P(Notations, Writing, ::testing::ValuesIn(Cases), caseName<WriteCase>);

// A rule's sets as text: its flags, FIRST and FOLLOW, classes marked apart
// from terminals, the tokens in no order.
std::string setsOf(const analysis::AnalysisResult& result, analysis::RuleId r) {
  const analysis::RuleAnalysis& rule = result.rules[r];
  const auto tokens = [&](analysis::TokenSet set, bool endOfInput) {
    std::vector<std::string> texts;
    // Token numbers belong to one result and may differ in the grammar read back, so texts are
    // compared. The prefix keeps a terminal spelled [a-z] apart from the class [a-z].
    for (analysis::TokenId t : result.tokens(set))
      texts.push_back((result.tree.classOf(t) ? "class " : "\"") + result.tree.tokens[t]);
    if (endOfInput) texts.emplace_back("⊣");
    std::sort(texts.begin(), texts.end());
    std::string joined;
    for (const std::string& text : texts) joined += " " + text;
    return joined;
  };
  // End of input is a flag beside the FOLLOW set, and is passed as false for FIRST, which cannot
  // contain it. A nullable, productive, reachable rule that starts with "a" and may end the text
  // gives: npr first "a follow ⊣.
  return std::string(rule.nullable ? "n" : "-") + (rule.productive ? "p" : "-") + (rule.reachable ? "r" : "-") +
         " first" + tokens(rule.first, false) + " follow" + tokens(rule.follow, rule.followEndOfInput);
}

// Whether a notation holds every kind of node of the tree, so that what is
// written reads back as the very same tree.
bool holdsAll(const analysis::GrammarTree& tree, Notation notation) {
  // The predicate is true for a node the notation would have to rewrite. Kinds under default are
  // not rewritten: an exception, special sequence or class that does not fit is refused by the
  // writer, and the caller skips a refused grammar before it asks here.
  return std::none_of(tree.nodes.begin(), tree.nodes.end(), [notation](const analysis::Node& node) {
    switch (node.kind) {
      case analysis::NodeKind::Group: return notation == Notation::Lines;
      case analysis::NodeKind::OneOrMore: return notation == Notation::Lines || notation == Notation::Wirth;
      case analysis::NodeKind::Constraint: return notation != Notation::W3c;
      default: return false;
    }
  });
}

// Each grammar goes to all four notations, its own included. The last three pile up nested, empty
// and repeated groups, where a writer could easily drop or misplace brackets.
const std::pair<std::string, Notation> RoundTrips[] = {
    {WirthGrammar, Notation::Wirth},
    {IsoGrammar, Notation::Iso},
    {W3cGrammar, Notation::W3c},
    {Oberon0, Notation::Wirth},
    {"a = { \"x\", b | \"y\" }-, \"z\" | (: (/ c /) :), 3 * ( d | \"e\" ) ;\nb = ;\nc = ( ( ) ) | 'q' ;\n",
     Notation::Iso},
    {"a ::= ((b? c)* | 'x'+)? (('y'))+ [ vc: V ]\nb ::= ( )\nc ::= ( 'c' | ) 'd'\n", Notation::W3c},
    {"S = [ { \"a\" | } ] ( S | ) \"b\" | \"\" .\nT = ( ( ( \"t\" ) ) ) .\n", Notation::Wirth},
};

// Whatever can be written is read back: the same sets for every rule read,
// under its name as written, and where the notation holds all of the tree,
// the same tree.
TEST(Writing, WhatIsWrittenReadsBackWithTheSameSets) {
  for (const auto& [text, from] : RoundTrips) {
    for (Notation to : {Notation::Lines, Notation::Wirth, Notation::Iso, Notation::W3c}) {
      SCOPED_TRACE(std::string(notation::notationName(to)) + " from " + text);
      ThreadPool pool(2);
      // Read anew for each target, because the analysis below takes the grammar by move.
      notation::ReadGrammar original = readText(text, from);
      ASSERT_TRUE(original.gatePassed());
      const notation::WrittenGrammar written = notation::writeGrammar(original.tree, to, pool);
      // A refusal is a valid outcome here, so that pair ends without a comparison of sets; the
      // cases above pin down what is refused.
      if (!written.refused.empty()) {
        EXPECT_TRUE(written.text.empty());
        continue;
      }
      // Maps names as read to names as written. Notes of other kinds are passed over: a rule made
      // for a group has no name in the original.
      Renames renames;
      for (const notation::WriteNote& note : written.notes)
        if (note.kind == notation::WriteNote::Kind::Renamed) renames[note.from] = note.name;
      notation::ReadGrammar back = readText(written.text, to);
      ASSERT_TRUE(back.gatePassed()) << written.text << shownRead(back);
      // Has to come before the two analyses, which move both trees away. The original is rendered
      // under its new names, or a renamed rule would count as a difference.
      if (holdsAll(original.tree, to)) {
        EXPECT_EQ(renderedRules(back.tree, false), renderedRules(original.tree, false, &renames)) << written.text;
      }
      const analysis::AnalysisResult before = notation::analyseGrammar(std::move(original), pool);
      const analysis::AnalysisResult after = notation::analyseGrammar(std::move(back), pool);
      // Goes over the original's rules only, since rules made by the writer have no counterpart.
      // The other side is looked up by name and not by number: Expr_1, placed after Expr, moves
      // Term from 1 to 2.
      for (analysis::RuleId r = 0; r < before.tree.rules.size(); ++r) {
        const std::string read(before.tree.nameOf(r));
        const std::string name = renamed(read, &renames);
        const analysis::RuleId again = after.tree.findRule(name);
        // An ASSERT, because the missing-rule value must not be used as an index in setsOf.
        ASSERT_NE(again, analysis::None) << name;
        EXPECT_EQ(setsOf(after, again), setsOf(before, r)) << name << " in\n" << written.text;
      }
    }
  }
}

}  // namespace
}  // namespace gramvik::test
