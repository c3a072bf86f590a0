// Lays out the syntax diagram of an expression: a sequence left to right,
// alternatives stacked below the first, an option as its body with a bypass
// above it, a repetition as its body with a bypass above and a loop back
// under it, a loop as its body with the loop back alone, so that the body
// is passed at least once, the empty alternative as a plain line. One pass up the nodes
// finds every node's size, one pass down places it: the work is linear in
// the size of the expression and nothing recurses on its nesting.
#pragma once

#include "diagram/diagram.h"
#include "diagram/expression.h"
#include "diagram/text_widths.h"

namespace gramvik::diagram {

struct LayoutMetrics {
  double boxHeight = 24;
  double textPadding = 10;  // between a box's side and its text
  double minBoxWidth = 24;
  double gap = 14;         // between the factors of a sequence
  double rowGap = 10;      // between stacked paths
  double radius = 8;       // of every turn
  double emptyWidth = 16;  // of the empty path
  double lead = 16;        // the line before the first part and after the last
  double arrowLength = 7;
  double endStroke = 12;  // the height of the strokes at the entry and the exit
  double margin = 8;
};

Diagram layOut(const Expression& expression, const TextWidths& widths, const LayoutMetrics& metrics = {});

}  // namespace gramvik::diagram
