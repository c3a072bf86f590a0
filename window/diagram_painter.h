// Draws a laid-out syntax diagram with QPainter, as the SVG files show it:
// the rule's name above, the lines and turns as one stroke, the arrowheads
// of the loops, terminals in round boxes and names in square ones, each
// label centred in its box. Boxes the user is to see stand out. Only what
// reaches into the exposed part is drawn, so that a diagram of thousands of
// boxes paints as fast as a small one.
#pragma once

#include <cstdint>
#include <span>

#include <QFont>
#include <QPainter>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include "diagram/diagram.h"

namespace gramvik::window {

// The height of the caption over a diagram drawn in `font`.
double captionHeight(const QFont& font);

// The size of the picture: the caption, and the diagram under it.
QSizeF pictureSize(const diagram::Diagram& diagram, const QString& caption, const QFont& font);

// Paints the picture at the painter's origin in its font, the caption in
// bold. `highlighted` is empty or holds a flag for each box.
void paintDiagram(QPainter& painter, const diagram::Diagram& diagram, const QString& caption,
                  std::span<const std::uint8_t> highlighted, const QRectF& exposed);

// A box's place in the picture.
QRectF boxRect(const diagram::Box& box, const QFont& font);

}  // namespace gramvik::window
