/*
 * Measures labels and sizes boxes from one font, and hands both to the layout.
 */
#include "window/font_layout.h"

#include <algorithm>
#include <cmath>

#include "window/qt_text.h"

namespace gramvik::window {

double FontWidths::width(std::string_view utf8) const { return metrics_.horizontalAdvance(qString(utf8)); }

diagram::LayoutMetrics layoutMetricsFor(const QFont& font) {
  const QFontMetricsF metrics(font);
  diagram::LayoutMetrics layout;
  // The layout's own values are lower bounds: a font 17.2 high asks for 18 + 8 = 26, which counts
  // only if the default is less.
  layout.boxHeight = std::max(layout.boxHeight, std::ceil(metrics.height()) + 8);
  layout.textPadding = std::max(layout.textPadding, std::ceil(metrics.averageCharWidth()));
  return layout;
}

diagram::Diagram layOutInFont(const diagram::Expression& expression, const QFont& font) {
  return diagram::layOut(expression, FontWidths(font), layoutMetricsFor(font));
}

}  // namespace gramvik::window
