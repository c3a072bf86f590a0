// Each case is a rule and what its diagram must show: its boxes in order,
// and how they stand to each other and to the paths around them. Every
// diagram is also checked whole: no two boxes overlap, no line runs through
// a box, every line is joined at both ends, and one path leads from the
// entry through every box to the exit.
#include "diagram/layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <random>

#include "tests/diagram/diagram_test_support.h"
#include "tests/support/test_support.h"
#include "tests/support/tree_maker.h"

namespace gramvik::test {
namespace {

using diagram::Arc;
using diagram::Box;
using diagram::BoxKind;
using diagram::Diagram;
using diagram::Line;
using diagram::Point;

// Every label is measured with this width per code point, two for a wide one, so "yyy" is 30 wide
// before padding.
constexpr double Advance = 10;
// laidOut draws with these metrics and expectWhole recomputes the box widths from them, so both
// must go on using the same object.
const diagram::LayoutMetrics Metrics;

Diagram laidOut(const std::vector<std::string>& grammar) {
  return diagram::layOut(firstRule(grammar), diagram::FixedAdvance(Advance), Metrics);
}

// The part of a box a case spells out; position is left to the relations. Equality lets whole
// vectors be compared, and the stream operator makes a mismatch readable: round brackets for a
// terminal, square ones for the other kinds.
struct ShownBox {
  BoxKind kind;
  std::string label;
  friend bool operator==(const ShownBox&, const ShownBox&) = default;
  friend std::ostream& operator<<(std::ostream& os, const ShownBox& b) {
    return os << (b.kind == BoxKind::Terminal ? "(" : "[") << b.label << (b.kind == BoxKind::Terminal ? ")" : "]");
  }
};
// Inside this unnamed namespace T and N make expected boxes; a test that builds a grammar tree has
// to write test::T for the tree part instead.
ShownBox T(std::string label) { return {BoxKind::Terminal, std::move(label)}; }
ShownBox N(std::string label) { return {BoxKind::Name, std::move(label)}; }

enum class Placed {
  Before,       // a on the same line as b, left of it
  Below,        // a wholly below b
  AlignedWith,  // a starts where b does
  PathsOver,    // `count` lines run above a across its width
  PathsUnder,   // as many run below it, without an arrowhead
  LoopsUnder,   // as many run below it, with an arrowhead pointing back
};

// For the three path relations b stays empty and count is exact: {"x", PathsOver} demands one line
// over x, and {"x", PathsOver, "", 0} demands that there is none. The other relations ignore
// count.
struct Relation {
  std::string a;
  Placed how;
  std::string b = {};
  int count = 1;
};

// boxes must equal the diagram's boxes in number and order, so an extra box fails the case. With
// no relations, a case still checks its boxes and everything in expectWhole.
struct LayoutCase {
  std::string name;
  std::vector<std::string> grammar;
  std::vector<ShownBox> boxes;
  std::vector<Relation> relations = {};
  friend void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }
};

// Coordinates are sums of doubles, so two that should coincide may differ in their last bits.
constexpr double Epsilon = 1e-6;
bool same(double a, double b) { return std::abs(a - b) < Epsilon; }
double right(const Box& b) { return b.x + b.width; }
double bottom(const Box& b) { return b.y + b.height; }
// The height at which a path enters and leaves a box, and so what "on the same line" means here.
double middle(const Box& b) { return b.y + b.height / 2; }

// Takes the first box with the label, so a label named in a relation should occur once in its
// case. A missing label throws, which ends the test as failed. The reference points into d.
const Box& boxLabelled(const Diagram& d, const std::string& label) {
  const auto found = std::find_if(d.boxes.begin(), d.boxes.end(), [&](const Box& b) { return b.label == label; });
  if (found == d.boxes.end()) throw std::runtime_error("no box " + label);
  return *found;
}

// The tip must lie at the line's height and strictly between its ends; a tip exactly on an end
// does not count. A vertical line has no room between its x values and never matches.
bool carriesArrowhead(const Diagram& d, const Line& l) {
  return std::any_of(d.arrowheads.begin(), d.arrowheads.end(), [&](const diagram::Arrowhead& a) {
    return same(a.tip.y, l.from.y) && a.tip.x > std::min(l.from.x, l.to.x) && a.tip.x < std::max(l.from.x, l.to.x);
  });
}

// The paths that run level above or below a box across all its width, one
// line or several end to end; with an arrowhead on them or without.
int pathsAcross(const Diagram& d, const Box& b, bool above, bool arrowhead) {
  // All level lines at one height. An arrowhead on one of the pieces marks the whole height as a
  // loop.
  struct Level {
    std::vector<std::pair<double, double>> spans;
    bool arrowhead = false;
  };
  // Keyed by the height rounded to a ten-thousandth, so pieces of one path that differ by rounding
  // still meet in one entry.
  std::map<long long, Level> levels;
  for (const Line& l : d.lines) {
    // Lines between the box's top and bottom count neither as above nor as below, which leaves out
    // the path that runs into the box itself.
    if (!same(l.from.y, l.to.y) || (above ? l.from.y >= b.y : l.from.y <= bottom(b))) continue;
    Level& level = levels[std::llround(l.from.y * 1e4)];
    level.spans.push_back({std::min(l.from.x, l.to.x), std::max(l.from.x, l.to.x)});
    level.arrowhead = level.arrowhead || carriesArrowhead(d, l);
  }
  int count = 0;
  for (auto& [y, level] : levels) {
    // Sorted by left end, the spans can be chained in a single pass.
    std::sort(level.spans.begin(), level.spans.end());
    // How far right the chain of touching spans reaches; -1 means no chain has begun at or before
    // the box's left edge.
    double reached = -1;
    for (const auto& [from, to] : level.spans) {
      // A gap beyond the box's left edge breaks the chain. For a box from 20 to 50, spans 10-30
      // and 30-60 reach 60 and count; with 10-30 and 40-60 the second starts past 30, the reach
      // falls back to -1, and the height does not count.
      if (from > b.x + Epsilon && from > reached + Epsilon) reached = -1;
      if (reached < 0 && from <= b.x + Epsilon)
        reached = to;
      else if (reached >= 0 && from <= reached + Epsilon)
        reached = std::max(reached, to);
    }
    // Each height adds at most one, and only if its arrowhead state is the one asked for, so a
    // loop is never counted as a plain path under the box.
    if (reached >= right(b) - Epsilon && level.arrowhead == arrowhead) ++count;
  }
  return count;
}

// b is looked up only by the relations that need it; looking up the empty b of a path relation
// would throw.
void expectRelation(const Diagram& d, const Relation& r) {
  SCOPED_TRACE(r.a + " / " + r.b);
  const Box& a = boxLabelled(d, r.a);
  switch (r.how) {
    case Placed::Before: {
      const Box& b = boxLabelled(d, r.b);
      EXPECT_TRUE(same(middle(a), middle(b)) && right(a) < b.x) << "before";
      break;
    }
    // Strict, so boxes that merely touch fail.
    case Placed::Below: EXPECT_GT(a.y, bottom(boxLabelled(d, r.b))) << "below"; break;
    case Placed::AlignedWith: EXPECT_DOUBLE_EQ(a.x, boxLabelled(d, r.b).x) << "aligned"; break;
    case Placed::PathsOver: EXPECT_EQ(pathsAcross(d, a, true, false), r.count) << "paths over"; break;
    case Placed::PathsUnder: EXPECT_EQ(pathsAcross(d, a, false, false), r.count) << "paths under"; break;
    case Placed::LoopsUnder: EXPECT_EQ(pathsAcross(d, a, false, true), r.count) << "loops under"; break;
  }
}

// Points as keys, equal within rounding.
using Key = std::pair<long long, long long>;
Key keyOf(Point p) { return {std::llround(p.x * 1e4), std::llround(p.y * 1e4)}; }

// The drawing as a graph: ends of lines, arcs and boxes are its points, the pieces its edges. A
// union-find in parent_ tells which points hang together, and degree_ counts the pieces ending at
// each. The three vectors share the index that ids_ hands out.
class Paths {
 public:
  void join(Point a, Point b) {
    const std::size_t i = idOf(a), j = idOf(b);
    ++degree_[i];
    ++degree_[j];
    parent_[find(i)] = find(j);
  }
  // Walks up to the root, pointing nodes at their grandparents on the way, which keeps later walks
  // short. Two points are connected exactly when their roots are equal.
  std::size_t find(std::size_t i) {
    while (parent_[i] != i) i = parent_[i] = parent_[parent_[i]];
    return i;
  }
  // A point not seen before is added as its own root with degree 0. Asking for the degree of a
  // place where nothing ends therefore gives 0 and also registers that place.
  std::size_t idOf(Point p) {
    const auto [at, added] = ids_.try_emplace(keyOf(p), parent_.size());
    if (added) {
      parent_.push_back(parent_.size());
      degree_.push_back(0);
      points_.push_back(p);
    }
    return at->second;
  }
  int degree(Point p) { return degree_[idOf(p)]; }
  const std::vector<Point>& points() const { return points_; }

 private:
  std::map<Key, std::size_t> ids_;
  std::vector<Point> points_;
  std::vector<std::size_t> parent_;
  std::vector<int> degree_;
};

// Touching edges do not count. For a box from 20 to 50 across, a level line at its middle running
// from 10 to 20 only arrives at it, while one from 10 to 25 runs into it. Lines are passed as
// rectangles without height or width.
bool interiorsMeet(double left, double top, double right, double bottom, const Box& b) {
  return left < b.x + b.width - Epsilon && right > b.x + Epsilon && top < b.y + b.height - Epsilon &&
         bottom > b.y + Epsilon;
}

// Checks the boxes against each other and the diagram's bounds, then gathers lines, arcs and boxes
// into one graph and checks how it hangs together. The connection checks must come last, once
// every piece is joined.
void expectWhole(const Diagram& d) {
  for (std::size_t i = 0; i < d.boxes.size(); ++i) {
    const Box& b = d.boxes[i];
    // Short labels get the minimum width; longer ones their text plus padding on both sides.
    EXPECT_DOUBLE_EQ(
        b.width, std::max(Metrics.minBoxWidth, diagram::FixedAdvance(Advance).width(b.label) + 2 * Metrics.textPadding))
        << "the width of " << b.label << " comes from its text";
    EXPECT_TRUE(b.x >= 0 && b.y >= 0 && right(b) <= d.width && bottom(b) <= d.height) << b.label << " inside";
    for (std::size_t j = i + 1; j < d.boxes.size(); ++j)
      EXPECT_FALSE(interiorsMeet(b.x, b.y, right(b), bottom(b), d.boxes[j]))
          << b.label << " overlaps " << d.boxes[j].label;
  }
  Paths paths;
  for (const Line& l : d.lines) {
    EXPECT_TRUE(same(l.from.x, l.to.x) || same(l.from.y, l.to.y)) << "lines run straight across or down";
    for (const Box& b : d.boxes)
      EXPECT_FALSE(interiorsMeet(std::min(l.from.x, l.to.x), std::min(l.from.y, l.to.y), std::max(l.from.x, l.to.x),
                                 std::max(l.from.y, l.to.y), b))
          << "a line runs through " << b.label;
    paths.join(l.from, l.to);
  }
  for (const Arc& a : d.arcs) {
    EXPECT_TRUE(same(std::hypot(a.from.x - a.center.x, a.from.y - a.center.y), a.radius) &&
                same(std::hypot(a.to.x - a.center.x, a.to.y - a.center.y), a.radius))
        << "an arc is round";
    // The two radii are at right angles when their dot product is zero: ends (2,10) and (10,18)
    // around (10,10) give -8*0 + 0*8 = 0.
    EXPECT_TRUE(
        same((a.from.x - a.center.x) * (a.to.x - a.center.x) + (a.from.y - a.center.y) * (a.to.y - a.center.y), 0))
        << "an arc is a quarter";
    // The rectangle spanned by the arc's ends stands in for the curve.
    for (const Box& b : d.boxes)
      EXPECT_FALSE(interiorsMeet(std::min(a.from.x, a.to.x), std::min(a.from.y, a.to.y), std::max(a.from.x, a.to.x),
                                 std::max(a.from.y, a.to.y), b))
          << "an arc runs through " << b.label;
    paths.join(a.from, a.to);
  }
  // A box joins the middles of its left and right sides, so the path continues through it. A line
  // arriving at another height would leave a loose end at the box.
  for (const Box& b : d.boxes) paths.join({b.x, middle(b)}, {right(b), middle(b)});

  // Anything else than one means that no path starts here or that several do.
  EXPECT_EQ(paths.degree(d.entry), 1) << "the entry starts one path";
  EXPECT_EQ(paths.degree(d.exit), 1) << "the exit ends one path";
  // A copy, because idOf may add points while the loop runs. The degree checks above have already
  // registered the entry and exit, so these are in it too.
  const std::vector<Point> points = paths.points();
  for (const Point p : points) {
    EXPECT_EQ(paths.find(paths.idOf(p)), paths.find(paths.idOf(d.entry))) << "everything hangs together";
    if (keyOf(p) == keyOf(d.entry) || keyOf(p) == keyOf(d.exit)) continue;
    EXPECT_GE(paths.degree(p), 2) << "a loose end at " << p.x << ", " << p.y;
  }
  // The bars at the two ends are kept apart from the lines; each must cross the height of its
  // path. The assertion guards the indexing below.
  ASSERT_EQ(d.ends.size(), 2u);
  EXPECT_TRUE(same(d.ends[0].from.x, d.entry.x) && d.ends[0].from.y < d.entry.y && d.ends[0].to.y > d.entry.y);
  EXPECT_TRUE(same(d.ends[1].from.x, d.exit.x) && d.ends[1].from.y < d.exit.y && d.ends[1].to.y > d.exit.y);
}

class LayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutTest, PlacesEveryPartWhereItsConstructPutsIt) {
  const LayoutCase& c = GetParam();
  const Diagram d = laidOut(c.grammar);
  // A mismatch here does not stop the test, so the relations and the whole diagram are still
  // checked unless a relation names a box that is absent.
  std::vector<ShownBox> boxes;
  for (const Box& b : d.boxes) boxes.push_back({b.kind, b.label});
  EXPECT_EQ(boxes, c.boxes);
  for (const Relation& r : c.relations) expectRelation(d, r);
  expectWhole(d);
}

using enum Placed;

// pathsAcross ignores boxes in between, so in LoopUnderAWholeChoice the single loop counts as
// under "x" as well as under "yy".
const LayoutCase Cases[] = {
    {"SequenceLeftToRight",
     {R"(A = "x" B "yyy" .)"},
     {T("x"), N("B"), T("yyy")},
     {{"x", Before, "B"}, {"B", Before, "yyy"}, {"x", PathsOver, "", 0}, {"x", PathsUnder, "", 0}}},
    {"AlternativesStacked",
     {R"(A = "x" | Bbbbb | "y" .)"},
     {T("x"), N("Bbbbb"), T("y")},
     {{"Bbbbb", Below, "x"}, {"y", Below, "Bbbbb"}, {"Bbbbb", AlignedWith, "x"}, {"y", AlignedWith, "x"}}},
    {"OptionBypassedAbove",
     {R"(A = [ "x" ] B .)"},
     {T("x"), N("B")},
     {{"x", Before, "B"}, {"x", PathsOver}, {"x", PathsUnder, "", 0}, {"B", PathsOver, "", 0}}},
    {"RepetitionLoopsBackUnderItsBody",
     {R"(A = { "x" } B .)"},
     {T("x"), N("B")},
     {{"x", Before, "B"}, {"x", PathsOver}, {"x", LoopsUnder}, {"x", PathsUnder, "", 0}, {"B", LoopsUnder, "", 0}}},
    {"EmptyAlternativeAPlainLineBelow", {R"(A = "x" | .)"}, {T("x")}, {{"x", PathsUnder}, {"x", PathsOver, "", 0}}},
    {"EmptyFirstAlternativeOnTheLine", {R"(A = | "x" .)"}, {T("x")}, {{"x", PathsOver}, {"x", PathsUnder, "", 0}}},
    {"EmptyRightPart", {"A = ."}, {}},
    {"EmptyGroups", {"A = [ ] { } [ | ] ."}, {}},
    {"RuleOnSeveralLinesIsOneChoice",
     {R"(A = "x" .)", R"(B = "y" .)", R"(a = "z" | W .)"},
     {T("x"), T("z"), N("W")},
     {{"z", Below, "x"}, {"W", Below, "z"}, {"W", AlignedWith, "x"}}},
    {"LoopUnderAWholeChoice",
     {R"(A = { "x" | "yy" } .)"},
     {T("x"), T("yy")},
     {{"yy", Below, "x"}, {"x", PathsOver}, {"yy", LoopsUnder}, {"x", LoopsUnder}}},
    {"NestedOptionsBypassOneAboveTheOther", {R"(A = [ [ [ "x" ] ] ] .)"}, {T("x")}, {{"x", PathsOver, "", 3}}},
    {"OptionBelowAnAlternativeKeepsClearOfIt",
     {R"(A = "xxxxxxxx" | [ B ] "c" .)"},
     {T("xxxxxxxx"), N("B"), T("c")},
     {{"B", Below, "xxxxxxxx"}, {"B", PathsOver}, {"B", Before, "c"}}},
    {"ChoiceInsideASequence",
     {R"(A = "a" [ "b" | "c" ] "d" .)"},
     {T("a"), T("b"), T("c"), T("d")},
     {{"a", Before, "b"}, {"b", Before, "d"}, {"c", Below, "b"}, {"c", AlignedWith, "b"}, {"b", PathsOver}}},
    {"SequencesAsAlternatives",
     {R"(A = "a" "b" | C D .)"},
     {T("a"), T("b"), N("C"), N("D")},
     {{"a", Before, "b"}, {"C", Before, "D"}, {"C", Below, "a"}, {"C", AlignedWith, "a"}}},
    {"GroupOpenAtTheEnd", {R"(A = { "}" .)"}, {T("}")}, {{"}", LoopsUnder}}},
    {"LabelsShowEveryCharacter",
     {"A = \"\" \" \" \"a b\" \"\t\" \"\x7F\" .", "a = \"漢字\" \"ЖЩ\" Шш_1 ."},
     {T("\"\""), T("␣"), T("a␣b"), T("␉"), T("␡"), T("漢字"), T("ЖЩ"), N("Шш_1")}},
};

INSTANTIATE_TEST_SUITE_P(Rules, LayoutTest, ::testing::ValuesIn(Cases), caseName<LayoutCase>);

// Grammars of every construct nested at random, each laid out and checked
// whole.
std::string randomExpression(std::mt19937& random, int depth) {
  // A plain remainder of the generator's output keeps the grammars the same with every standard
  // library, which a standard distribution would not promise.
  const auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  static const char* const Factors[] = {"A", "Bb", "Ж", "Имя_1", "\"x\"", "\"если\"", "\"\"", "\" \""};
  std::string out;
  // The two outermost levels of depth 4 get at most two alternatives, deeper ones up to four,
  // which limits how fast the rules grow.
  const int alternatives = 1 + pick(depth > 2 ? 2 : 4);
  for (int a = 0; a < alternatives; ++a) {
    if (a > 0) out += " |";
    // Zero factors make an empty alternative, so empty paths turn up at every level.
    const int factors = pick(4);
    for (int f = 0; f < factors; ++f) {
      // At depth 0 only plain factors are left, which ends the recursion. Above that, two kinds in
      // ten open a group.
      const int kind = depth > 0 ? pick(10) : 0;
      if (kind == 8)
        out += " [" + randomExpression(random, depth - 1) + " ]";
      else if (kind == 9)
        out += " {" + randomExpression(random, depth - 1) + " }";
      else
        out += std::string(" ") + Factors[pick(8)];
    }
  }
  return out;
}

TEST(Layout, RandomRulesHangTogether) {
  std::mt19937 random(20261223);
  for (int rule = 0; rule < 300; ++rule) {
    std::vector<std::string> grammar;
    // The limit is drawn anew at each check: the first line always comes, a second with two
    // chances in three, a third then with one in three, and never a fourth.
    for (int line = 0; line < 1 + static_cast<int>(random() % 3); ++line)
      grammar.push_back("R =" + randomExpression(random, 4) + " .");
    // Shows the generated rule with a failure, so it can be turned into a case of its own.
    SCOPED_TRACE(joined(grammar));
    expectWhole(laidOut(grammar));
    if (HasFailure()) break;
  }
}

// ( "x" )+ "y" | ? z ?: the loop of one or more passes "x" at least once,
// with no bypass over it; a special sequence is a box of text.
TEST(Layout, OneOrMoreLoopsBackWithoutABypass) {
  TreeMaker maker;
  maker.rule("S", test::E(test::A(Plus(test::E(test::A(test::T("x")))), test::T("y")), test::A(Special("z"))));
  const analysis::GrammarTree tree = maker.finish();
  const Diagram d = diagram::layOut(diagram::ruleExpression(tree, 0), diagram::FixedAdvance(Advance), Metrics);
  std::vector<ShownBox> boxes;
  for (const Box& b : d.boxes) boxes.push_back({b.kind, b.label});
  EXPECT_EQ(boxes, (std::vector<ShownBox>{T("x"), T("y"), {BoxKind::Text, "z"}}));
  for (const Relation& r : {Relation{"x", Before, "y"}, Relation{"x", LoopsUnder}, Relation{"x", PathsOver, "", 0},
                            Relation{"z", Below, "x"}})
    expectRelation(d, r);
  expectWhole(d);
}

// Angles are in degrees from the right of the centre, growing against the clock on the screen; the
// second number is the sweep, negative when the arc's last field, clockwise, is true.
TEST(Layout, AnglesOfEachTurnForPaintersThatTurnByAngles) {
  const Point c{10, 10};
  // From the left of the centre down to below it, against the clock on the screen.
  EXPECT_EQ(diagram::anglesOf({{2, 10}, {10, 18}, c, 8, false}), (diagram::ArcAngles{180, 90}));
  EXPECT_EQ(diagram::anglesOf({{10, 2}, {18, 10}, c, 8, true}), (diagram::ArcAngles{90, -90}));
  EXPECT_EQ(diagram::anglesOf({{18, 10}, {10, 18}, c, 8, true}), (diagram::ArcAngles{0, -90}));
  EXPECT_EQ(diagram::anglesOf({{10, 18}, {18, 10}, c, 8, false}), (diagram::ArcAngles{270, 90}));
}

// Bytes must not matter: "ЖЩЮ" takes six bytes in UTF-8 but three advances, and "漢字", also six
// bytes, takes four.
TEST(FixedAdvance, CountsCodePointsAndDoubleWideOnesTwice) {
  const diagram::FixedAdvance widths(10);
  EXPECT_EQ(widths.width(""), 0);
  EXPECT_EQ(widths.width("x_1"), 30);
  EXPECT_EQ(widths.width("ЖЩЮ"), 30);
  EXPECT_EQ(widths.width("漢字"), 40);
  EXPECT_EQ(widths.width("\xF0\x9F\x98\x80!"), 30);  // an emoji and "!"
  EXPECT_EQ(widths.width("\xFF"), 10);               // malformed: one U+FFFD
}

TEST(Layout, BoxesKnowTheirNodesAndPlaces) {
  // The expression is kept here because a box's node is an index into it; laidOut would drop it.
  const diagram::Expression e = firstRule({R"(A = "x" | { Bc } .)"});
  const Diagram d = diagram::layOut(e, diagram::FixedAdvance(Advance));
  ASSERT_EQ(d.boxes.size(), 2u);
  EXPECT_EQ(e.text(d.boxes[0].node), "x");
  EXPECT_EQ(d.boxes[0].place, (Position{1, 5}));
  EXPECT_EQ(e.text(d.boxes[1].node), "Bc");
  EXPECT_EQ(d.boxes[1].place, (Position{1, 13}));
  // Tokens and names are numbered separately, each from 0.
  EXPECT_EQ(d.boxes[0].symbol, 0u) << "the token \"x\"";
  EXPECT_EQ(d.boxes[1].symbol, 1u) << "the name Bc, after A";
}

// One pass up and one down, however deep: the innermost box sits two turns
// further right for each group around it.
TEST(Layout, MillionNestedGroupsAreLaidOutWithoutRecursion) {
  const std::size_t depth = 1'000'000;
  const Diagram d = laidOut({"A = " + std::string(depth, '{') + "Z" + std::string(depth, '}') + " ."});
  ASSERT_EQ(d.boxes.size(), 1u);
  // Each group moves its content right by two radii, one for each quarter turn between the line
  // and the path around the body. The same space is needed on the right, hence the doubling in the
  // width.
  const double turns = 2 * Metrics.radius * static_cast<double>(depth);
  EXPECT_DOUBLE_EQ(d.boxes[0].x, Metrics.margin + Metrics.lead + turns);
  EXPECT_DOUBLE_EQ(d.width, 2 * (Metrics.margin + Metrics.lead + turns) + d.boxes[0].width);
  EXPECT_EQ(d.arrowheads.size(), depth);
  // Eight for each repetition: four turns for the bypass over its body and four for the loop under
  // it.
  EXPECT_EQ(d.arcs.size(), 8 * depth);
}

}  // namespace
}  // namespace gramvik::test
