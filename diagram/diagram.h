// A syntax diagram laid out: boxes for the terminals and names, straight
// lines and quarter-circle turns between them, all with coordinates. It is
// a plain value that any renderer draws as it stands. Units are those of
// the text widths the layout was given; x grows to the right, y downwards.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "diagram/expression.h"

namespace gramvik::diagram {

struct Point {
  double x = 0;
  double y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

enum class BoxKind : std::uint8_t {
  Terminal,  // drawn with round ends
  Name,      // drawn square
  Text,      // drawn square, a text that is neither: an exception, a special sequence, a constraint
};

struct Box {
  BoxKind kind = BoxKind::Name;
  double x = 0, y = 0, width = 0, height = 0;  // the top left corner and the size
  double cornerRadius = 0;
  std::string label;           // UTF-8, centred in the box
  NodeIndex node = 0;          // the terminal or name of the expression it shows
  Position place;              // of that node
  SymbolId symbol = NoSymbol;  // of that node
};

struct Line {
  Point from, to;
};

// A quarter of a circle around `center` from `from` to `to`, turning
// clockwise as seen on the screen or against it.
struct Arc {
  Point from, to, center;
  double radius = 0;
  bool clockwise = false;
};

// A filled triangle that tells which way a line runs: its tip and the two
// corners behind it.
struct Arrowhead {
  Point tip, left, right;
};

// An arc as painters that turn by angles take it (Qt's QPainterPath::arcTo
// among them): in degrees, counted from the direction of 3 o'clock, turning
// against the clock as seen on the screen.
struct ArcAngles {
  double start = 0;
  double sweep = 0;  // 90 or -90
  friend bool operator==(const ArcAngles&, const ArcAngles&) = default;
};
ArcAngles anglesOf(const Arc& arc) noexcept;

struct Diagram {
  double width = 0, height = 0;
  Point entry, exit;       // where the path starts and ends
  std::vector<Line> ends;  // a short upright stroke through each
  std::vector<Box> boxes;  // in the order of the text
  std::vector<Line> lines;
  std::vector<Arc> arcs;
  std::vector<Arrowhead> arrowheads;  // on each loop back
};

}  // namespace gramvik::diagram
