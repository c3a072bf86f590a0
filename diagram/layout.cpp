/*
 * Turns an expression's node array into boxes, lines, arcs and arrowheads at absolute coordinates.
 * `run` measures each node into `extents_`, fixes the page and the root's entry point, hands entry
 * points down into `places_`, and then draws each node from those two tables. The passes must keep
 * this order, and every child must have a smaller index than its parent, because measuring goes up
 * the indexes and placing goes down. The geometry of a shape recurs in its measure, place and draw
 * methods, so these must change together.
 */
#include "diagram/layout.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

#include "diagram/box_label.h"

namespace gramvik::diagram {

namespace {

// How far a node reaches: its width, and above and below the line it is
// entered and left on.
struct Extent {
  double width = 0;
  double up = 0;
  double down = 0;
};

class Layout {
 public:
  Layout(const Expression& expression, const TextWidths& widths, const LayoutMetrics& metrics)
      : e_(expression),
        widths_(widths),
        m_(metrics),
        r_(metrics.radius),
        extents_(expression.nodes().size()),
        places_(expression.nodes().size()) {}

  Diagram run() {
    const std::size_t count = e_.nodes().size();
    Drawn most;
    for (NodeIndex n = 0; n < count; ++n) {
      measure(n);
      mostDrawnBy(n, most);
    }
    d_.boxes.reserve(most.boxes);
    d_.lines.reserve(most.lines);
    d_.arcs.reserve(most.arcs);
    placeDiagram();
    // The test compares before it decrements, so the unsigned index runs from `count - 1` to 0.
    for (NodeIndex n = count; n-- > 0;) placeChildren(n);
    for (NodeIndex n = 0; n < count; ++n) draw(n);
    drawEnds();
    // `d_` is a member, so without the move it would be copied. Its contents are gone afterwards,
    // which makes `run` good for one call.
    return std::move(d_);
  }

 private:
  const Node& node(NodeIndex n) const { return e_.nodes()[n]; }
  std::span<const NodeIndex> children(NodeIndex n) const { return e_.children(n); }

  // The distance from one stacked path's line to the next one's.
  double rowStep(const Extent& above, const Extent& below) const {
    // The floor of two radii fits the turn off one vertical end and the turn at the other. With
    // the default metrics two boxes lie 12 + 10 + 12 = 34 apart, while two empty paths would get
    // 10 and are spread to 16.
    return std::max(above.down + m_.rowGap + below.up, 2 * r_);
  }
  // Measuring and drawing both call this, so the bypass runs exactly at the edge of the space kept
  // for it.
  double bypassRise(const Extent& body) const { return std::max(body.up + m_.rowGap, 2 * r_); }
  double loopDrop(const Extent& body) const { return std::max(body.down + m_.rowGap, 2 * r_); }

  double widestChild(NodeIndex n) const {
    double widest = 0;
    for (NodeIndex c : children(n)) widest = std::max(widest, extents_[c].width);
    return widest;
  }

  void measure(NodeIndex n) {
    Extent& x = extents_[n];
    switch (node(n).kind) {
      case NodeKind::Terminal:
      case NodeKind::Name:
      case NodeKind::Text:
        // With the default metrics a label 30 wide gives a box of 50, and one 2 wide gives 22,
        // raised to 24.
        x.width = std::max(m_.minBoxWidth, widths_.width(label(n)) + 2 * m_.textPadding);
        x.up = x.down = m_.boxHeight / 2;
        break;
      case NodeKind::Empty: x.width = m_.emptyWidth; break;
      case NodeKind::Sequence: measureSequence(n, x); break;
      case NodeKind::Choice: measureChoice(n, x); break;
      case NodeKind::Option:
      case NodeKind::Repetition: {
        const Extent& body = extents_[children(n).front()];
        // Two radii on each side of the body: one to turn into the vertical, one to turn out of
        // it.
        x.width = body.width + 4 * r_;
        x.up = bypassRise(body);
        x.down = node(n).kind == NodeKind::Option ? body.down : loopDrop(body);
        break;
      }
      case NodeKind::Loop: {
        const Extent& body = extents_[children(n).front()];
        x.width = body.width + 4 * r_;
        x.up = body.up;
        x.down = loopDrop(body);
        break;
      }
    }
  }

  // What the drawing of the nodes holds at most, so that it grows once.
  struct Drawn {
    // The first 2 lines are those that `drawEnds` adds at the entry and the exit.
    std::size_t boxes = 0, lines = 2, arcs = 0;
  };
  // Must keep up with the draw methods. A choice of k alternatives draws at most 2 + 3(k - 1)
  // lines, within the 3k counted, and 2 + 2(k - 1) = 2k arcs. A repetition has the 5 lines and 4
  // arcs of an option and 3 lines and 4 arcs for the loop.
  void mostDrawnBy(NodeIndex n, Drawn& most) const {
    const std::size_t parts = children(n).size();
    switch (node(n).kind) {
      case NodeKind::Terminal:
      case NodeKind::Name:
      case NodeKind::Text: ++most.boxes; break;
      case NodeKind::Empty: ++most.lines; break;
      case NodeKind::Sequence: most.lines += parts; break;
      case NodeKind::Choice:
        most.lines += 3 * parts;
        most.arcs += 2 * parts;
        break;
      case NodeKind::Option:
        most.lines += 5;
        most.arcs += 4;
        break;
      case NodeKind::Repetition:
        most.lines += 8;
        most.arcs += 8;
        break;
      case NodeKind::Loop:
        most.lines += 5;
        most.arcs += 4;
        break;
    }
  }

  void measureSequence(NodeIndex n, Extent& x) const {
    const auto parts = children(n);
    // Needs at least one part, since the unsigned size minus one would wrap for none.
    x.width = m_.gap * static_cast<double>(parts.size() - 1);
    for (NodeIndex c : parts) {
      const Extent& part = extents_[c];
      x.width += part.width;
      x.up = std::max(x.up, part.up);
      x.down = std::max(x.down, part.down);
    }
  }

  void measureChoice(NodeIndex n, Extent& x) const {
    const auto alternatives = children(n);
    double below = 0;  // from the first alternative's line to the last one's
    for (std::size_t a = 1; a < alternatives.size(); ++a)
      below += rowStep(extents_[alternatives[a - 1]], extents_[alternatives[a]]);
    x.width = widestChild(n) + 4 * r_;
    // Only the outer alternatives reach past the stack, because each step already holds the lower
    // reach of one path and the upper reach of the next.
    x.up = extents_[alternatives.front()].up;
    x.down = below + extents_[alternatives.back()].down;
  }

  void placeDiagram() {
    const Extent& root = extents_[e_.root()];
    const double half = m_.endStroke / 2;
    // The end strokes are centred on the axis and can reach further than a flat root, so they
    // count too. By default a lone box 24 wide puts the axis at 8 + 12 = 20 and gives a height of
    // 20 + 12 + 8 = 40 and a width of 16 + 32 + 24 = 72.
    const double axis = m_.margin + std::max(root.up, half);
    d_.width = 2 * m_.margin + 2 * m_.lead + root.width;
    d_.height = axis + std::max(root.down, half) + m_.margin;
    d_.entry = {m_.margin, axis};
    d_.exit = {d_.width - m_.margin, axis};
    places_[e_.root()] = {m_.margin + m_.lead, axis};
  }

  void placeChildren(NodeIndex n) {
    const Point at = places_[n];
    const auto parts = children(n);
    switch (node(n).kind) {
      case NodeKind::Sequence: {
        double x = at.x;
        for (NodeIndex c : parts) {
          places_[c] = {x, at.y};
          x += extents_[c].width + m_.gap;
        }
        break;
      }
      case NodeKind::Choice: {
        double y = at.y;
        for (std::size_t a = 0; a < parts.size(); ++a) {
          // Adds up the same steps as `measureChoice`, so the last alternative ends at the
          // measured `down`.
          if (a > 0) y += rowStep(extents_[parts[a - 1]], extents_[parts[a]]);
          places_[parts[a]] = {at.x + 2 * r_, y};
        }
        break;
      }
      case NodeKind::Option:
      case NodeKind::Repetition:
      case NodeKind::Loop: places_[parts.front()] = {at.x + 2 * r_, at.y}; break;
      case NodeKind::Terminal:
      case NodeKind::Name:
      case NodeKind::Text:
      case NodeKind::Empty: break;
    }
  }

  void draw(NodeIndex n) {
    const Point at = places_[n];
    const Extent& x = extents_[n];
    switch (node(n).kind) {
      case NodeKind::Terminal: drawBox(n, BoxKind::Terminal); break;
      case NodeKind::Name: drawBox(n, BoxKind::Name); break;
      case NodeKind::Text: drawBox(n, BoxKind::Text); break;
      case NodeKind::Empty: line(at, {at.x + x.width, at.y}); break;
      case NodeKind::Sequence: drawSequence(n); break;
      case NodeKind::Choice: drawChoice(n); break;
      case NodeKind::Option: drawBypass(n); break;
      case NodeKind::Repetition:
        drawBypass(n);
        drawLoop(n);
        break;
      case NodeKind::Loop:
        drawThrough(n);
        drawLoop(n);
        break;
    }
  }

  // Measuring and drawing share this, so a box is sized for the very text it shows.
  std::string label(NodeIndex n) const { return boxLabel(node(n).kind, e_.text(n)); }

  void drawBox(NodeIndex n, BoxKind kind) {
    const Point at = places_[n];
    const double h = m_.boxHeight;
    // A place is the middle of the box's left side, so the top lies half a height above it. A
    // terminal's corner radius of half the height makes its short sides half circles.
    d_.boxes.push_back({kind, at.x, at.y - h / 2, extents_[n].width, h, kind == BoxKind::Terminal ? h / 2 : 0, label(n),
                        n, node(n).place, node(n).symbol});
  }

  void drawSequence(NodeIndex n) {
    const auto parts = children(n);
    for (std::size_t p = 1; p < parts.size(); ++p) line(exitOf(parts[p - 1]), places_[parts[p]]);
  }

  // The first alternative runs on the line; each one below branches off a
  // rail on the left and joins a rail on the right.
  void drawChoice(NodeIndex n) {
    const Point at = places_[n];
    const auto alternatives = children(n);
    const double inner = widestChild(n);
    // With a radius of 8, an entry at x = 100 and a widest alternative of 50, the rails stand at
    // 108 and 174 and the choice ends at 182.
    const double left = at.x + r_, right = at.x + 3 * r_ + inner;
    line(at, places_[alternatives.front()]);
    line(exitOf(alternatives.front()), {at.x + 4 * r_ + inner, at.y});
    arc(at, {left, at.y + r_}, {at.x, at.y + r_});
    arc({right, at.y + r_}, {at.x + 4 * r_ + inner, at.y}, {at.x + 4 * r_ + inner, at.y + r_});
    double railTop = at.y + r_;
    for (std::size_t a = 1; a < alternatives.size(); ++a) {
      const Point entry = places_[alternatives[a]];
      // Each pass draws only the stretch of rail below the previous branch, so none is drawn
      // twice. The two-radius floor in `rowStep` keeps that stretch from running upward.
      const double branch = entry.y - r_;
      line({left, railTop}, {left, branch});
      line({right, branch}, {right, railTop});
      railTop = branch;
      arc({left, branch}, entry, {entry.x, branch});
      // Brings a narrower alternative out to the width of the widest; for the widest itself the
      // line has no length and is dropped.
      line(exitOf(alternatives[a]), {at.x + 2 * r_ + inner, entry.y});
      arc({at.x + 2 * r_ + inner, entry.y}, {right, branch}, {at.x + 2 * r_ + inner, branch});
    }
  }

  // The line through the body.
  void drawThrough(NodeIndex n) {
    const Point at = places_[n];
    const NodeIndex body = children(n).front();
    line(at, places_[body]);
    line(exitOf(body), {at.x + 4 * r_ + extents_[body].width, at.y});
  }

  // The line through the body, and the bypass above it.
  void drawBypass(NodeIndex n) {
    const Point at = places_[n];
    const NodeIndex body = children(n).front();
    const double w = extents_[body].width;
    const double top = at.y - bypassRise(extents_[body]);
    drawThrough(n);
    arc(at, {at.x + r_, at.y - r_}, {at.x, at.y - r_});
    line({at.x + r_, at.y - r_}, {at.x + r_, top + r_});
    arc({at.x + r_, top + r_}, {at.x + 2 * r_, top}, {at.x + 2 * r_, top + r_});
    line({at.x + 2 * r_, top}, {at.x + 2 * r_ + w, top});
    arc({at.x + 2 * r_ + w, top}, {at.x + 3 * r_ + w, top + r_}, {at.x + 2 * r_ + w, top + r_});
    line({at.x + 3 * r_ + w, top + r_}, {at.x + 3 * r_ + w, at.y - r_});
    arc({at.x + 3 * r_ + w, at.y - r_}, {at.x + 4 * r_ + w, at.y}, {at.x + 4 * r_ + w, at.y - r_});
  }

  // From the body's end down, back under it, and up into its start.
  void drawLoop(NodeIndex n) {
    const Point at = places_[n];
    const NodeIndex body = children(n).front();
    const double w = extents_[body].width;
    const double bottom = at.y + loopDrop(extents_[body]);
    // In a repetition the loop's verticals, one radius outside the body, have the same x as those
    // of the bypass, which run above the line instead of below it.
    const double start = at.x + 2 * r_, end = start + w;
    arc({end, at.y}, {end + r_, at.y + r_}, {end, at.y + r_});
    line({end + r_, at.y + r_}, {end + r_, bottom - r_});
    arc({end + r_, bottom - r_}, {end, bottom}, {end, bottom - r_});
    line({end, bottom}, {start, bottom});
    arrowLeft({(start + end) / 2, bottom});
    arc({start, bottom}, {start - r_, bottom - r_}, {start, bottom - r_});
    line({start - r_, bottom - r_}, {start - r_, at.y + r_});
    arc({start - r_, at.y + r_}, {start, at.y}, {start, at.y + r_});
  }

  // Centred on `middle`, pointing left.
  void arrowLeft(Point middle) {
    const double half = m_.arrowLength / 2, wide = m_.arrowLength * 0.45;
    d_.arrowheads.push_back(
        {{middle.x - half, middle.y}, {middle.x + half, middle.y - wide}, {middle.x + half, middle.y + wide}});
  }

  void drawEnds() {
    const Point root = places_[e_.root()];
    line(d_.entry, root);
    line(exitOf(e_.root()), d_.exit);
    const double half = m_.endStroke / 2;
    for (const Point p : {d_.entry, d_.exit}) d_.ends.push_back({{p.x, p.y - half}, {p.x, p.y + half}});
  }

  Point exitOf(NodeIndex n) const { return {places_[n].x + extents_[n].width, places_[n].y}; }

  void line(Point from, Point to) {
    // Dropping lines of no length is why the line counts in `mostDrawnBy` are upper bounds.
    if (from != to) d_.lines.push_back({from, to});
  }

  void arc(Point from, Point to, Point center) {
    // Y grows downward, so a positive cross product means clockwise on the screen. For the first
    // arc of a bypass the offsets from the centre are (0, r) and (r, 0), which gives -r * r, so it
    // is counterclockwise.
    const double cross = (from.x - center.x) * (to.y - center.y) - (from.y - center.y) * (to.x - center.x);
    d_.arcs.push_back({from, to, center, r_, cross > 0});
  }

  const Expression& e_;
  const TextWidths& widths_;
  const LayoutMetrics& m_;
  const double r_;
  std::vector<Extent> extents_;
  std::vector<Point> places_;  // where each node is entered
  Diagram d_;
};

}  // namespace

Diagram layOut(const Expression& expression, const TextWidths& widths, const LayoutMetrics& metrics) {
  return Layout(expression, widths, metrics).run();
}

}  // namespace gramvik::diagram
