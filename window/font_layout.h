// Diagrams laid out for a font: the widths of the labels as the font draws
// them, and boxes as tall as its lines need, so that the painter's text
// fits its boxes exactly.
#pragma once

#include <string_view>

#include <QFont>
#include <QFontMetricsF>

#include "diagram/layout.h"
#include "diagram/text_widths.h"

namespace gramvik::window {

class FontWidths final : public diagram::TextWidths {
 public:
  explicit FontWidths(const QFont& font) : metrics_(font) {}
  double width(std::string_view utf8) const override;

 private:
  QFontMetricsF metrics_;
};

diagram::LayoutMetrics layoutMetricsFor(const QFont& font);

diagram::Diagram layOutInFont(const diagram::Expression& expression, const QFont& font);

}  // namespace gramvik::window
