// What no grammar of ordinary shape asks, read all the same: groups nested
// a million deep in every notation, read and analysed without recursion;
// and every text read in every notation, its own or another, with faults
// that lie in the text and never a crash.
#include <gtest/gtest.h>

#include <algorithm>

#include "analysis/analyse.h"
#include "tests/notation/notation_test_support.h"

namespace gramvik::test {
namespace {

// Stresses the notation readers, the writer and the analysis with extreme nesting and with
// malformed text. The nesting tests build strings of a million brackets, read them on a pool and
// then analyse the tree, write it out again or check the fault reported. The last test crosses a
// table of samples with four notations and checks where the faults lie, and that splitting the
// text over threads changes nothing.
constexpr std::size_t Depth = 1'000'000;

std::string repeated(std::string_view piece, std::size_t times) {
  std::string out;
  out.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

TEST(HardInput, MillionNestedGroupsInEachNotation) {
  // Each bracket pair must give exactly one counted node: "( )" a Group, "{ }-" a OneOrMore and "(
  // )?" an Option alone, not an Option around a Group. Otherwise the count would differ from
  // Depth.
  const std::pair<std::string, Notation> texts[] = {
      {"A = " + repeated("(", Depth) + "\"x\"" + repeated(")", Depth) + " .", Notation::Wirth},
      {"a = " + repeated("{", Depth) + "'x'" + repeated("}-", Depth) + ";", Notation::Iso},
      {"a ::= " + repeated("(", Depth) + "'x'" + repeated(")?", Depth), Notation::W3c},
  };
  for (const auto& [text, notation] : texts) {
    ThreadPool pool(2);
    notation::ReadGrammar read = notation::readGrammar(text, Encoding::Utf8, LineEnds::AsGiven, notation, pool);
    ASSERT_TRUE(read.gatePassed()) << notation::notationName(notation);
    // Counted over the flat node list, and before `read` is moved into the analysis below.
    const auto nested = static_cast<std::size_t>(
        std::count_if(read.tree.nodes.begin(), read.tree.nodes.end(), [](const analysis::Node& n) {
          return n.kind == analysis::NodeKind::Group || n.kind == analysis::NodeKind::OneOrMore ||
                 n.kind == analysis::NodeKind::Option;
        }));
    EXPECT_EQ(nested, Depth) << notation::notationName(notation);
    const analysis::AnalysisResult result = notation::analyseGrammar(std::move(read), pool);
    EXPECT_TRUE(result.analysed());
  }
}

// Written in every notation and read back, without recursion either way.
TEST(HardInput, MillionNestedGroupsWrittenAndReadBack) {
  ThreadPool pool(2);
  // The innermost group holds an alternation, and B is an empty rule, so every notation must be
  // able to write both.
  const std::string text = "A = " + repeated("(", Depth) + "\"x\" | B" + repeated(")", Depth) + " .\nB = .";
  const notation::ReadGrammar read =
      notation::readGrammar(text, Encoding::Utf8, LineEnds::AsGiven, Notation::Wirth, pool);
  ASSERT_TRUE(read.gatePassed());
  for (Notation to : {Notation::Lines, Notation::Wirth, Notation::Iso, Notation::W3c}) {
    // The tree is only read here, so one reading serves all four notations.
    const notation::WrittenGrammar written = notation::writeGrammar(read.tree, to, pool);
    ASSERT_TRUE(written.refused.empty());
    const notation::ReadGrammar back = notation::readGrammar(written.text, Encoding::Utf8, LineEnds::AsGiven, to, pool);
    EXPECT_TRUE(back.gatePassed()) << notation::notationName(to);
    EXPECT_EQ(back.tree.rules.size(), 2u);
  }
}

TEST(HardInput, AGroupNeverClosedAMillionDeepIsOneFault) {
  const ShownRead read = shownRead(readText("A = " + repeated("(", Depth) + " .\nB = \"x\" .", Notation::Wirth));
  ASSERT_EQ(read.faults.size(), 1u);
  // "A = " fills columns 1 to 4 and the brackets 5 to 1000004, so the fault points at the
  // innermost one. Searching with rfind from 0 tests for a prefix.
  EXPECT_EQ(read.faults[0].rfind("Строка (1), позиция (1000004): Скобка \"(\" не закрыта", 0), 0u) << read.faults[0];
}

const std::string Samples[] = {
    "Prog = \"begin\" { Stmt } \"end\" .\nStmt = \"x\" | .\n",
    "term = factor {(\"*\" | \"DIV\") factor}.\nq = \"\"\"\" .\n(* c *)",
    "a = b, 3 * c - 'd' | (/ e /), (: f :), {g}-, ? h ?;\n",
    "[1] doc ::= a* (b | c)+ [a-z] #x20 [^\"] - 'x' [ wfc: W ] /* c */\n",
    "A = ( [ { \" ' (* /* ?\n",
    "::= = ;,. |/! ()[]{} #x #xZZ [z-a] [ ] ] ) } 9 * ? \xff\xfe \x01\n",
    "",
    "\n\n   \n",
};

TEST(HardInput, EveryTextInEveryNotationReadsToFaultsInTheText) {
  for (const std::string& text : Samples) {
    const std::size_t lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    for (Notation notation : {Notation::Lines, Notation::Wirth, Notation::Iso, Notation::W3c}) {
      SCOPED_TRACE(std::string(notation::notationName(notation)) + ": " + text);
      const notation::ReadGrammar read = readText(text, notation);
      for (const notation::NotationFault& f : read.faults) {
        EXPECT_TRUE(f.position.line >= 1 && f.position.line <= lines && f.position.column >= 1);
        EXPECT_FALSE(notation::faultMessage(f).empty());
      }
      // Three threads with 16-byte chunks must agree with the single-threaded reading, even where
      // a boundary is awkward: byte 16 of the third sample is the opening quote of 'd'.
      EXPECT_EQ(shownRead(readText(text, notation, 3, 16)), shownRead(read));
    }
  }
}

}  // namespace
}  // namespace gramvik::test
