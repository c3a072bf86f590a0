// The SVG text of a diagram, read back with an XML reader: well-formed
// whatever the terminals hold, one box for each terminal and name, each
// label as laid out, and links only where the caller gives them.
#include "diagram/svg_writer.h"

#include <gtest/gtest.h>

#include "tests/diagram/diagram_test_support.h"
#include "tests/diagram/svg_reading.h"

namespace gramvik::test {
namespace {

using diagram::Box;

std::string svgOf(const std::vector<std::string>& grammar, const diagram::SvgOptions& options) {
  std::string svg;
  diagram::appendSvg(diagram::layOut(firstRule(grammar), diagram::svgTextWidths()), options, svg);
  return svg;
}

// Links every name but "Nowhere", to "NAME.svg".
bool linkAllButNowhere(const Box& box, std::string& href) {
  if (box.label == "Nowhere") return false;
  href = box.label + ".svg";
  return true;
}

TEST(SvgWriter, EveryConstructGivesOneBoxForEachTerminalAndName) {
  const std::vector<std::string> grammar = {
      R"(Rule = "begin" Stmt [ "else" Nowhere ] { "," Stmt | } | .)",
      "rule = \"<&>\" \"'\" \"]]>[[\" \"\t\x01\" \"\" .",
  };
  const ReadMarkup read = readMarkup(svgOf(grammar, {"Rule", true, linkAllButNowhere}));
  ASSERT_EQ(read.error, "");
  EXPECT_EQ(read.root, "svg");
  EXPECT_EQ(read.title, "Rule");
  const std::vector<ReadBox> expected = {
      {true, "begin", ""}, {false, "Stmt", "Stmt.svg"},
      {true, "else", ""},  {false, "Nowhere", ""},
      {true, ",", ""},     {false, "Stmt", "Stmt.svg"},
      {true, "<&>", ""},   {true, "'", ""},
      {true, "]]>[[", ""}, {true, "␉␁", ""},
      {true, "\"\"", ""},
  };
  EXPECT_EQ(read.boxes, expected);
}

TEST(SvgWriter, WithoutLinksNoBoxLinks) {
  const ReadMarkup read = readMarkup(svgOf({R"(A = B "c" .)"}, {"A", false, {}}));
  ASSERT_EQ(read.error, "");
  EXPECT_EQ(read.boxes, (std::vector<ReadBox>{{false, "B", ""}, {true, "c", ""}}));
}

// Titles and addresses are escaped like labels; XML has no way to write
// most control characters, so they become U+FFFD.
TEST(SvgWriter, EscapesTitlesAndAddresses) {
  const diagram::LinkOf hostile = [](const Box&, std::string& href) {
    href = "\"><script>x</script>&";
    return true;
  };
  const ReadMarkup read = readMarkup(svgOf({"A = B ."}, {"<&\"\x02\xEF\xBF\xBE\xFF>", true, hostile}));
  ASSERT_EQ(read.error, "");
  EXPECT_EQ(read.title, "<&\"\uFFFD\uFFFD\uFFFD>");
  EXPECT_EQ(read.boxes, (std::vector<ReadBox>{{false, "B", "\"><script>x</script>&"}}));
}

}  // namespace
}  // namespace gramvik::test
