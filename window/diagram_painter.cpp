/*
 * Measures and paints a diagram under a bold caption. The diagram keeps its own coordinates, and
 * captionHeight is the one shift between them and the picture's: pictureSize adds it, boxRect
 * moves a box by it, and paintDiagram translates the painter by it. These must therefore work from
 * the same plain font, which paintDiagram takes from the painter. Pieces of the diagram outside
 * the exposed rectangle are skipped.
 */
#include "window/diagram_painter.h"

#include <algorithm>
#include <cmath>

#include <QColor>
#include <QFontMetricsF>
#include <QPainterPath>
#include <QPen>

#include "window/qt_text.h"

namespace gramvik::window {
namespace {

using diagram::Arc;
using diagram::Box;
using diagram::Line;

// The colours of the SVG files.
const QColor Ink(0x2b, 0x2b, 0x2b);
const QColor TerminalFill(0xff, 0xf3, 0xc4);
const QColor NameFill(0xdc, 0xeb, 0xff);
const QColor HighlightInk(0xc6, 0x28, 0x28);
const QColor HighlightFill(0xff, 0xc9, 0xbd);
constexpr double StrokeWidth = 1.5;

QFont boldOf(QFont font) {
  font.setBold(true);
  return font;
}

QPointF qPoint(diagram::Point p) { return {p.x, p.y}; }

QRectF boundsOf(const Line& line) {
  // Normalized because a line may run leftwards or upwards, and widened because a level or upright
  // one has no area, and a QRectF without area intersects nothing. The 2 also covers half the
  // stroke, 0.75.
  return QRectF(qPoint(line.from), qPoint(line.to)).normalized().adjusted(-2, -2, 2, 2);
}

QRectF boundsOf(const Arc& arc) {
  return QRectF(arc.center.x - arc.radius, arc.center.y - arc.radius, 2 * arc.radius, 2 * arc.radius)
      .adjusted(-2, -2, 2, 2);
}

void addLine(const Line& line, QPainterPath& path) {
  path.moveTo(qPoint(line.from));
  path.lineTo(qPoint(line.to));
}

void addArc(const Arc& arc, QPainterPath& path) {
  const diagram::ArcAngles angles = diagram::anglesOf(arc);
  // arcTo draws a line from the current point to where the arc starts, so without this move the
  // arc would be tied to the piece before it.
  path.moveTo(qPoint(arc.from));
  path.arcTo(QRectF(arc.center.x - arc.radius, arc.center.y - arc.radius, 2 * arc.radius, 2 * arc.radius), angles.start,
             angles.sweep);
}

// Lines, turns and the strokes at the ends, as one path.
void paintPath(QPainter& painter, const diagram::Diagram& d, const QRectF& exposed) {
  QPainterPath path;
  for (const Line& line : d.ends)
    if (boundsOf(line).intersects(exposed)) addLine(line, path);
  for (const Line& line : d.lines)
    if (boundsOf(line).intersects(exposed)) addLine(line, path);
  for (const Arc& arc : d.arcs)
    if (boundsOf(arc).intersects(exposed)) addArc(arc, path);
  painter.strokePath(path, QPen(Ink, StrokeWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));

  QPainterPath heads;
  for (const diagram::Arrowhead& a : d.arrowheads) {
    const QPolygonF triangle({qPoint(a.tip), qPoint(a.left), qPoint(a.right)});
    if (triangle.boundingRect().intersects(exposed)) heads.addPolygon(triangle);
  }
  painter.fillPath(heads, Ink);
}

void paintBoxes(QPainter& painter, const diagram::Diagram& d, std::span<const std::uint8_t> highlighted,
                const QRectF& exposed) {
  for (std::size_t i = 0; i < d.boxes.size(); ++i) {
    const Box& box = d.boxes[i];
    const QRectF rect(box.x, box.y, box.width, box.height);
    // A marked box's stroke is 3 wide and reaches 1.5 outside the rectangle, within the margin of
    // 2.
    if (!rect.adjusted(-2, -2, 2, 2).intersects(exposed)) continue;
    // A span shorter than the boxes, even an empty one, leaves the rest unmarked.
    const bool marked = i < highlighted.size() && highlighted[i];
    painter.setPen(QPen(marked ? HighlightInk : Ink, marked ? 2 * StrokeWidth : StrokeWidth));
    painter.setBrush(marked ? HighlightFill : box.kind == diagram::BoxKind::Terminal ? TerminalFill : NameFill);
    painter.drawRoundedRect(rect, box.cornerRadius, box.cornerRadius);
    painter.setPen(Ink);
    painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, qString(box.label));
  }
}

}  // namespace

// Measured in bold, as the caption is painted: a height of 18.4 gives 19 + 12 = 31.
double captionHeight(const QFont& font) { return std::ceil(QFontMetricsF(boldOf(font)).height()) + 12; }

QSizeF pictureSize(const diagram::Diagram& diagram, const QString& caption, const QFont& font) {
  // The caption starts at entry.x, and as much is left free after it.
  const double captionWidth = QFontMetricsF(boldOf(font)).horizontalAdvance(caption) + 2 * diagram.entry.x;
  return {std::ceil(std::max(diagram.width, captionWidth)), std::ceil(diagram.height + captionHeight(font))};
}

QRectF boxRect(const diagram::Box& box, const QFont& font) {
  return {box.x, box.y + captionHeight(font), box.width, box.height};
}

void paintDiagram(QPainter& painter, const diagram::Diagram& diagram, const QString& caption,
                  std::span<const std::uint8_t> highlighted, const QRectF& exposed) {
  const QFont font = painter.font();
  const double top = captionHeight(font);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setFont(boldOf(font));
  painter.setPen(Ink);
  painter.drawText(QRectF(diagram.entry.x, 0, pictureSize(diagram, caption, font).width(), top),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, caption);
  painter.setFont(font);
  painter.translate(0, top);
  // The exposed part comes in the picture's coordinates and has to move against the painter: with
  // a caption 31 high, 100 to 200 down the picture is 69 to 169 down the diagram.
  const QRectF below = exposed.translated(0, -top);
  paintPath(painter, diagram, below);
  paintBoxes(painter, diagram, highlighted, below);
  painter.restore();
}

}  // namespace gramvik::window
