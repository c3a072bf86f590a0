// Writes a laid-out diagram as SVG text: one path for all lines and turns,
// a rect and a text for each box, a link around each box whose name has a
// rule. Every text is escaped; nothing is read back.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "diagram/diagram.h"
#include "diagram/layout.h"
#include "diagram/text_widths.h"

namespace gramvik::diagram {

// A monospace face, found with Cyrillic on every desktop; the advance is a
// little above the 0.6 em that such faces have, so no label outgrows its
// box whichever of them a browser picks.
inline constexpr std::string_view SvgFontFamily =
    "'DejaVu Sans Mono', 'Liberation Mono', 'Noto Sans Mono', Menlo, Consolas, 'Courier New', monospace";
inline constexpr double SvgFontSize = 14;
inline constexpr double SvgAdvance = 0.625 * SvgFontSize;

// The widths the SVG writer's diagrams are laid out with.
const TextWidths& svgTextWidths();

// Puts into `href` the address that a name box links to and returns true,
// or returns false when the name has no rule.
using LinkOf = std::function<bool(const Box& box, std::string& href)>;

struct SvgOptions {
  std::string_view title;  // the rule's name, as the document's title
  bool caption = false;    // the title also drawn above the diagram
  LinkOf link;             // none: no box links
};

void appendSvg(const Diagram& diagram, const SvgOptions& options, std::string& out);

}  // namespace gramvik::diagram
