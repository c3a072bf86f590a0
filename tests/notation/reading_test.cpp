// Grammars read in each notation: the tree of every rule with the
// position of every node, the tables and the undefined names, or the
// faults with their lines, columns and messages.
#include <gtest/gtest.h>

#include "analysis/finding_text.h"
#include "analysis/tree_building.h"
#include "tests/notation/notation_test_support.h"

namespace gramvik::test {
namespace {

// One grammar and what reading it must give. The expected value holds either faults or a tree with
// its tables, built by faults() or rules() below. Its positions are those of the text, so an edit
// that moves a line or column of the text has to be followed there.
struct ReadCase {
  std::string name;
  Notation notation;
  std::string text;
  ShownRead expected;
  // googletest finds this by argument-dependent lookup when it prints the parameter of a failed
  // test; without it the message would show the raw bytes of the struct.
  friend void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }
};

class Reading : public ::testing::TestWithParam<ReadCase> {};

// Runs once for each entry of Cases. The whole ShownRead is compared at once, so an extra fault, a
// table in another order or a node one column off fails just as a missing rule does.
TEST_P(Reading, GivesTheTreeOrTheFaults) {
  EXPECT_EQ(readEveryWay(GetParam().text, GetParam().notation), GetParam().expected);
}

ShownRead rules(std::vector<std::string> rules, std::vector<std::string> terminals,
                std::vector<std::string> nonterminals, std::vector<std::string> undefined = {}) {
  // The members are filled by position: the faults come first and stay empty here, while faults()
  // fills only them.
  return {{}, std::move(rules), std::move(terminals), std::move(nonterminals), std::move(undefined)};
}
ShownRead faults(std::vector<std::string> faults) { return {std::move(faults), {}, {}, {}, {}}; }

// Points to know before adding a case. Columns count characters, not bytes: after the nine letters
// of «Программа» the brace is at 13. An empty right part takes the position of the "=", so "A = ."
// gives 1:3. Names that differ only in case are one rule: A and a become A@1 with two
// alternatives, though the nonterminals list both spellings. In ISO, 3 * "a" becomes three nodes
// that share position 1:13. A postfix operator takes the place of the group before it, so ('x' |
// 'y')+ is a P with no G inside.
const ReadCase Cases[] = {
    // Wirth's EBNF: rules over lines, groups, "." right after a brace,
    // comments that nest, a quote written twice.
    {"WirthRuleOverLines", Notation::Wirth, "A = \"x\"\n  | B .\nB = { \"y\" }.\n",
     rules({"A@1: E@1:5(A@1:5(Tx@1:5) A@2:5(NB@2:5))", "B@3: E@3:5(A@3:5(R@3:5(E@3:7(A@3:7(Ty@3:7)))))"}, {"x", "y"},
           {"A", "B"})},
    {"WirthGroupInARepetition", Notation::Wirth, R"(term = factor {("*" | "DIV") factor}.)",
     rules({"term@1: E@1:8(A@1:8(Nfactor@1:8 R@1:15(E@1:16(A@1:16(G@1:16(E@1:17(A@1:17(T*@1:17) A@1:23(TDIV@1:23))) "
            "Nfactor@1:30)))))"},
           {"*", "DIV"}, {"term"}, {"factor@1:8"})},
    {"WirthQuoteWrittenTwice", Notation::Wirth, R"(q = """" "a""b" "" .)",
     rules({R"(q@1: E@1:5(A@1:5(T"@1:5 Ta"b@1:10 ""@1:17)))"}, {"\"", "a\"b", ""}, {"q"})},
    {"WirthCommentsNest", Notation::Wirth, "(* a (* nested *) comment *) A = \"x\" (* here\n *) .",
     rules({"A@1: E@1:34(A@1:34(Tx@1:34))"}, {"x"}, {"A"})},
    {"WirthCommentOverLinesHidesRules", Notation::Wirth,
     "A = \"a\" .\n(* a comment over lines\nB = \"b\" .\n(* nested C = \"c\" . *)\nD = \"d\" .\n*)\nE = \"e\" .\n",
     rules({"A@1: E@1:5(A@1:5(Ta@1:5))", "E@7: E@7:5(A@7:5(Te@7:5))"}, {"a", "e"}, {"A", "E"})},
    {"WirthCommentOverLinesNeverClosed", Notation::Wirth,
     "A = \"a\" .\n(* a comment\nB = \"b\" .\n(* nested *)\nD = \"d\" .\n",
     faults({"Строка (2), позиция (1): Комментарий не закрыт: ожидалось \"*)\", а встретился конец текста."})},
    {"WirthLongCommentBeforeTheFirstRule", Notation::Wirth,
     "(* a comment\n over lines\n and more lines\n than a chunk *)\nident = letter .\n",
     rules({"ident@5: E@5:9(A@5:9(Nletter@5:9))"}, {}, {"ident"}, {"letter@5:9"})},
    {"WirthLongCommentBetweenTheNameAndItsEquals", Notation::Wirth,
     "A = \"a\" .\nB\n(* a comment\n over lines\n and more lines\n than a chunk *)\n= \"b\" .\n",
     rules({"A@1: E@1:5(A@1:5(Ta@1:5))", "B@2: E@7:3(A@7:3(Tb@7:3))"}, {"a", "b"}, {"A", "B"})},
    {"WirthEmptyRightPart", Notation::Wirth, "A = .", rules({"A@1: E@1:3(A@1:3)"}, {}, {"A"})},
    {"WirthNameDefinedTwice", Notation::Wirth, "A = \"x\" .\na = \"y\" .",
     rules({"A@1: E@1:5(A@1:5(Tx@1:5) A@2:5(Ty@2:5))"}, {"x", "y"}, {"A", "a"})},
    {"WirthCyrillicNames", Notation::Wirth, "Программа = { Оператор } .\nОператор = \"и\" .",
     rules(
         {"Программа@1: E@1:13(A@1:13(R@1:13(E@1:15(A@1:15(NОператор@1:15)))))", "Оператор@2: E@2:12(A@2:12(Tи@2:12))"},
         {"и"}, {"Программа", "Оператор"})},
    {"WirthFullStopMissing", Notation::Wirth, "A = \"x\"\nB = \"y\" .",
     faults({"Строка (1), позиция (8): Ожидался конец правила \".\", а встретилось начало правила «B»."})},
    {"WirthCommentNeverClosed", Notation::Wirth, "A = \"x\" . (* open\nB = \"y\" .",
     faults({"Строка (1), позиция (11): Комментарий не закрыт: ожидалось \"*)\", а встретился конец текста."})},
    {"WirthTerminalNeverClosed", Notation::Wirth, "A = \"x .\nB = \"y\" .",
     faults({"Строка (1), позиция (5): Терминал не закрыт: ожидалась кавычка \", а встретился конец строки."})},
    {"WirthGroupNeverClosed", Notation::Wirth, "A = ( \"x\" .",
     faults({"Строка (1), позиция (5): Скобка \"(\" не закрыта: ожидалась \")\", а встретилось «.»."})},
    {"WirthGroupClosedByAnother", Notation::Wirth, "A = ( \"x\" ] .",
     faults({"Строка (1), позиция (5): Скобка \"(\" не закрыта: ожидалась \")\", а встретилось «]»."})},
    {"WirthRuleWithoutEquals", Notation::Wirth, "A \"x\" .\nB = \"y\" .",
     faults({"Строка (1), позиция (3): Ожидался знак \"=\", а встретилось «\"x\"»."})},
    {"WirthStraySymbol", Notation::Wirth, "A = \"x\" % .",
     faults({"Строка (1), позиция (9): Ожидался нетерминал, терминал или скобка, а встретилось «%»."})},
    {"WirthOneFaultForEachRuleAndNoMore", Notation::Wirth, "A = ( % ) ] .\nB = \"y\" .\nC = ) .",
     faults({"Строка (1), позиция (7): Ожидался нетерминал, терминал или скобка, а встретилось «%».",
             "Строка (3), позиция (5): Ожидался нетерминал, терминал или скобка, а встретилось «)»."})},
    {"WirthSomethingAfterTheRule", Notation::Wirth, "A = \"x\" . \"y\"\nB = \"z\" .",
     faults({"Строка (1), позиция (11): Ожидалось начало правила: имя и \"=\", а встретилось «\"y\"»."})},

    // ISO 14977: "," between the parts of a sequence, ";" or "." at the
    // end, names of several words, n * e, e - f, ? … ?, { e }-.
    {"IsoSequence", Notation::Iso, "a = b, c;",
     rules({"a@1: E@1:5(A@1:5(Nb@1:5 Nc@1:8))"}, {}, {"a"}, {"b@1:5", "c@1:8"})},
    {"IsoEveryBracket", Notation::Iso, "s = 'x' / \"y\" ! (/ z /), (: w :), { v }- | [u] | {t};",
     rules({"s@1: E@1:5(A@1:5(Tx@1:5) A@1:11(Ty@1:11) A@1:17(O@1:17(E@1:20(A@1:20(Nz@1:20))) "
            "R@1:26(E@1:29(A@1:29(Nw@1:29))) P@1:35(E@1:37(A@1:37(Nv@1:37)))) A@1:44(O@1:44(E@1:45(A@1:45(Nu@1:45)))) "
            "A@1:50(R@1:50(E@1:51(A@1:51(Nt@1:51)))))"},
           {"x", "y"}, {"s"}, {"z@1:20", "w@1:29", "v@1:37", "u@1:45", "t@1:51"})},
    {"IsoNamesOfWords", Notation::Iso, "meta identifier = letter, { letter | decimal  digit } .",
     rules({"meta identifier@1: E@1:19(A@1:19(Nletter@1:19 R@1:27(E@1:29(A@1:29(Nletter@1:29) A@1:38(Ndecimal "
            "digit@1:38)))))"},
           {}, {"meta identifier"}, {"letter@1:19", "decimal digit@1:38"})},
    {"IsoRepeatCount", Notation::Iso, "three = 3 * \"a\", \"b\";",
     rules({"three@1: E@1:13(A@1:13(Ta@1:13 Ta@1:13 Ta@1:13 Tb@1:18))"}, {"a", "b"}, {"three"})},
    {"IsoExceptionAndSpecial", Notation::Iso, "e = letter - \"x\" | ? any char ?;",
     rules({"e@1: E@1:5(A@1:5(X@1:5(E@1:5(A@1:5(Nletter@1:5)) E@1:14(A@1:14(Tx@1:14)))) A@1:20(S any char @1:20))"},
           {"x"}, {"e"}, {"letter@1:5"})},
    {"IsoEmptyAndComments", Notation::Iso, "(* first *) a = ; b = (* none *) .",
     rules({"a@1: E@1:15(A@1:15)", "b@1: E@1:21(A@1:21)"}, {}, {"a", "b"})},
    {"IsoCommaMissing", Notation::Iso, "a = \"b\" \"c\";",
     faults({"Строка (1), позиция (9): Ожидалась \",\" между частями последовательности, а встретилось «\"c\"»."})},
    {"IsoEndMissing", Notation::Iso, "a = \"b\"\nc = \"d\";",
     faults({"Строка (1), позиция (8): Ожидался конец правила \";\", а встретилось начало правила «c»."})},
    {"IsoStarMissing", Notation::Iso, "a = 3 \"b\";",
     faults({"Строка (1), позиция (7): Ожидался знак \"*\" после числа повторений, а встретилось «\"b\"»."})},
    {"IsoExceptionWithoutWhatIsExcepted", Notation::Iso, "a = \"b\" - ;",
     faults({"Строка (1), позиция (11): Ожидалось выражение после \"-\", а встретилось «;»."})},
    {"IsoSpecialNeverClosed", Notation::Iso, "a = ? x;\nb = \"c\";",
     faults({"Строка (1), позиция (5): Специальная последовательность не закрыта: ожидался знак \"?\", а встретился "
             "конец строки."})},
    {"IsoRepetitionTooLarge", Notation::Iso, "a = 100000 * \"x\";",
     faults({"Строка (1), позиция (5): Слишком большое число повторений: правило стало бы намного длиннее своего "
             "текста."})},
    // The W3C's: a rule runs to the next "name ::=", postfix operators,
    // character classes, exceptions, constraints, the rule's number.
    {"W3cRulesAndNumbers", Notation::W3c, "[1] document ::= prolog element Misc*\n[2] Misc ::= 'x' | \"y\"\n",
     rules({"document@1: E@1:18(A@1:18(Nprolog@1:18 Nelement@1:25 R@1:33(E@1:33(A@1:33(NMisc@1:33)))))",
            "Misc@2: E@2:14(A@2:14(Tx@2:14) A@2:20(Ty@2:20))"},
           {"x", "y"}, {"document", "Misc"}, {"prolog@1:18", "element@1:25"})},
    {"W3cPostfixOnAGroup", Notation::W3c, "a ::= ('x' | 'y')+ 'z'? ('w')*",
     rules({"a@1: E@1:7(A@1:7(P@1:7(E@1:8(A@1:8(Tx@1:8) A@1:14(Ty@1:14))) O@1:20(E@1:20(A@1:20(Tz@1:20))) "
            "R@1:25(E@1:26(A@1:26(Tw@1:26)))))"},
           {"x", "y", "z", "w"}, {"a"})},
    {"W3cCharacterClasses", Notation::W3c, "c ::= [a-zA-Z] | #x20 | [^\"<] | [#x41-#x5A] | [-a]",
     rules({"c@1: E@1:7(A@1:7(C[a-zA-Z]@1:7) A@1:18(C#x20@1:18) A@1:25(C[^\"<]@1:25) A@1:33(C[#x41-#x5A]@1:33) "
            "A@1:47(C[-a]@1:47))"},
           {}, {"c"})},
    {"W3cExceptionAndConstraint", Notation::W3c, "d ::= Char - ('*' | '/') [ WFC: No Star ]\nChar ::= [#x1-#xFF]",
     rules({"d@1: E@1:7(A@1:7(X@1:7(E@1:7(A@1:7(NChar@1:7)) E@1:15(A@1:15(T*@1:15) A@1:21(T/@1:21))) WWFC: No "
            "Star@1:26))",
            "Char@2: E@2:10(A@2:10(C[#x1-#xFF]@2:10))"},
           {"*", "/"}, {"d", "Char"})},
    {"W3cNamesAndComments", Notation::W3c, "/* names */ a.b-c ::= x:y /* and\n more */",
     rules({"a.b-c@1: E@1:23(A@1:23(Nx:y@1:23))"}, {}, {"a.b-c"}, {"x:y@1:23"})},
    {"W3cCommentOverLinesHidesRules", Notation::W3c, "a ::= 'x'\n/* b ::= 'y'\n c ::= 'z' /* d ::= 'w'\n*/ e ::= 'v'\n",
     rules({"a@1: E@1:7(A@1:7(Tx@1:7))", "e@4: E@4:10(A@4:10(Tv@4:10))"}, {"x", "v"}, {"a", "e"})},
    {"W3cStrayBracket", Notation::W3c, "a ::= 'x' | ) 'y'\nb ::= 'z'",
     faults({"Строка (1), позиция (13): Ожидался нетерминал, терминал или скобка, а встретилось «)»."})},
    {"W3cClassNeverClosed", Notation::W3c, "a ::= [a-\nb ::= 'z'",
     faults({"Строка (1), позиция (7): Класс символов не закрыт: ожидалась скобка \"]\", а встретился конец строки."})},
    {"W3cRangeBackwards", Notation::W3c, "a ::= [z-a]",
     faults({"Строка (1), позиция (7): Ошибка в классе символов: ожидался символ или диапазон символов, а встретилось "
             "«z-a»."})},
    {"W3cRuleWithoutDefines", Notation::W3c, "x 'y'\na ::= 'b'",
     faults({"Строка (1), позиция (3): Ожидался знак \"::=\", а встретилось «'y'»."})},
    {"W3cCommentNeverClosed", Notation::W3c, "a ::= 'b' /* x",
     faults({"Строка (1), позиция (11): Комментарий не закрыт: ожидалось \"*/\", а встретился конец текста."})},
};

// googletest wants the generated test names to be unique and free of spaces and punctuation, which
// is why a new case needs a one-word name of its own.
INSTANTIATE_TEST_SUITE_P(Notations, Reading, ::testing::ValuesIn(Cases), caseName<ReadCase>);

// `lines` is read by the check and the tree building, as ever.
TEST(Reading, LinesIsTheCheckAndItsTree) {
  // Two grammars, one for each branch at the end of the loop. The second has parentheses in its
  // first line, which `lines` does not have, while its second line is sound; hence the single
  // faulty line expected below.
  for (const std::vector<std::string>& grammar :
       {lines({R"(Prog = "begin" { Stmt } "end" .)", R"(Stmt = "x" | .)"}), lines({"A = ( B ) .", "B = ."})}) {
    const std::string text = joined(grammar);
    ThreadPool pool(2);
    const notation::ReadGrammar read =
        notation::readGrammar(text, Encoding::Utf8, LineEnds::AsGiven, Notation::Lines, pool);
    // Called with the same text, encoding, line ends and pool as the read above, so that a
    // difference can only come from the path taken and not from the input.
    const CheckResult check = checkText(text, Encoding::Utf8, LineEnds::AsGiven, pool);
    EXPECT_EQ(read.check, check);
    EXPECT_EQ(read.gatePassed(), check.gatePassed());
    // A tree is built and compared only for a grammar that passed the check. Otherwise there is
    // none to compare, and the read has to name the faulty line instead, counted from 1.
    if (check.gatePassed())
      EXPECT_EQ(renderedRules(read.tree),
                renderedRules(analysis::buildGrammarTree(text, Encoding::Utf8, LineEnds::AsGiven, pool)));
    else
      EXPECT_EQ(read.faultyLines(), std::vector<std::size_t>{1});
  }
}

// A grammar with faults can still be handed to analyseGrammar: it comes back marked as not
// analysed, with a last finding that lists the faulty lines.
TEST(Reading, FaultsKeepTheGrammarFromTheAnalysis) {
  ThreadPool pool(1);
  notation::ReadGrammar read = notation::readGrammar("A = B .\nB = ( .\nC = \"x\" .\nD = % .\n", Encoding::Utf8,
                                                     LineEnds::AsGiven, Notation::Wirth, pool);
  const analysis::AnalysisResult result = notation::analyseGrammar(std::move(read), pool);
  // An ASSERT, because the last finding examined next says which lines are faulty only when the
  // analysis was not done; after a real analysis it would be some other finding.
  ASSERT_FALSE(result.analysed());
  EXPECT_EQ(analysis::findingText(result.findings.back(), result),
            "Грамматика не проанализирована: ошибки в строках 2, 4.");
}

// A grammar in Windows-1251 is read as its characters, and a text file
// ends at a Ctrl-Z that starts a line.
TEST(Reading, Windows1251AndTheEndOfATextFile) {
  ThreadPool pool(1);
  const std::string text = "\xCF\xF0\xEE\xE3 = { \"\xE8\" } .\n\x1A B = % .";
  const notation::ReadGrammar read =
      notation::readGrammar(text, Encoding::Windows1251, LineEnds::TextFile, Notation::Wirth, pool);
  // The names are expected as UTF-8 although the input was not. The columns count one for each
  // letter: four letters, a space, "=" and a space put the brace at 8 and the terminal at 10.
  EXPECT_EQ(shownRead(read), rules({"Прог@1: E@1:8(A@1:8(R@1:8(E@1:10(A@1:10(Tи@1:10)))))"}, {"и"}, {"Прог"}));
}

}  // namespace
}  // namespace gramvik::test
