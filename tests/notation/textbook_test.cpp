// Grammars as they are printed, read as they stand: the Oberon-0 grammar
// of Wirth's "Compiler Construction" typed in from the book, with its rules
// over lines, its "." right after a brace and a comment; and one grammar in
// each notation, whose notation is told from the text alone.
#include <gtest/gtest.h>

#include "analysis/finding_text.h"
#include "tests/notation/notation_test_support.h"
#include "tests/notation/textbook_grammars.h"

namespace gramvik::test {
namespace {

TEST(Textbook, Oberon0AsTheBookPrintsIt) {
  const ShownRead read = readEveryWay(Oberon0, Notation::Wirth);
  EXPECT_TRUE(read.faults.empty()) << read;
  EXPECT_EQ(read.nonterminals.size(), 28u);
  EXPECT_EQ(read.nonterminals.front(), "ident");
  EXPECT_EQ(read.nonterminals.back(), "module");
  EXPECT_EQ(read.undefined, (std::vector<std::string>{"letter@2:9", "digit@2:26"}));
  EXPECT_EQ(read.rules[5],
            "term@7: E@7:8(A@7:8(Nfactor@7:8 R@7:15(E@7:16(A@7:16(G@7:16(E@7:17(A@7:17(T*@7:17) A@7:23(TDIV@7:23) "
            "A@7:31(TMOD@7:31) A@7:39(T&@7:39))) Nfactor@7:44)))))");
  EXPECT_EQ(read.terminals.size(), 41u);
}

// With letters, digits and strings of its own, the grammar is analysed: a
// statement may begin with an identifier as an assignment or as a call, the
// one conflict that one token ahead cannot settle.
TEST(Textbook, Oberon0IsAnalysed) {
  const std::string grammar = Oberon0 + "letter = \"a\" | \"b\" .\ndigit = \"0\" | \"1\" .\n";
  ThreadPool pool(4);
  notation::ReadGrammar read = notation::readGrammar(grammar, Encoding::Utf8, LineEnds::AsGiven, Notation::Wirth, pool);
  ASSERT_TRUE(read.gatePassed());
  const analysis::AnalysisResult result = notation::analyseGrammar(std::move(read), pool, "module");
  std::vector<std::string> findings;
  for (const analysis::Finding& f : result.findings)
    findings.push_back(std::string(analysis::codeName(f.code)) + "@" + std::to_string(f.position.line) + ":" +
                       std::to_string(f.position.column) + " " + analysis::findingText(f, result));
  EXPECT_EQ(findings, (std::vector<std::string>{
                          "ll1-alternatives@19:27 Конфликт LL(1) с альтернативой в строке 19, столбце 14: общие "
                          "направляющие символы \"a\", \"b\".",
                          "verdict@1:1 Грамматика не удовлетворяет условиям LL(1): конфликтов: 1."}));
}

// One grammar in each notation, each told from its text alone.
TEST(Textbook, EachNotationIsToldFromItsText) {
  const std::pair<std::string, Notation> texts[] = {
      {"Prog = \"begin\" { Stmt } \"end\" .\nStmt = \"x\" .\n", Notation::Lines},
      {Oberon0, Notation::Wirth},
      {"digit excluding zero = \"1\" | \"2\" ;\ndigit = \"0\" | digit excluding zero ;\n", Notation::Iso},
      {"document ::= prolog element Misc* /* a, b; c */\nMisc ::= Comment | S\n", Notation::W3c},
      {"A = \"x\"\n  | \"y\" .\n", Notation::Wirth},
      {"A = \"a,b;(\" .\n", Notation::Lines},
  };
  for (const auto& [text, notation] : texts) {
    EXPECT_EQ(notation::detectNotation(text, Encoding::Utf8), notation) << text;
    EXPECT_TRUE(readText(text, notation).gatePassed()) << text;
  }
}

}  // namespace
}  // namespace gramvik::test
