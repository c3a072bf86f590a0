/*
 * Formats a laid-out diagram as SVG text at the end of the caller's string. `appendSvg` sizes the
 * picture, writes the frame and the optional caption, and then has `appendPath` write the line
 * work and `appendBoxes` the boxes, which are painted over it because they come later. They all
 * write through one `SvgText`, which formats numbers and escapes values. The layout should have
 * used `svgTextWidths`, or labels may not fit their boxes.
 */
#include "diagram/svg_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "diagram/xml_text.h"

namespace gramvik::diagram {
namespace {

constexpr std::string_view Ink = "#2b2b2b";
constexpr std::string_view TerminalFill = "#fff3c4";
constexpr std::string_view NameFill = "#dcebff";
constexpr std::string_view TextFill = "#eeeeee";
constexpr double CaptionHeight = 26;

// Hundredths at most, without trailing zeros; in integers, which is many
// times faster than formatting a double.
void appendNumber(double value, std::string& out) {
  const double scaled = value * 100;
  char digits[32];
  // Negated so that NaN lands here too, with the infinities and values too large for the cast
  // below.
  if (!(std::abs(scaled) < 1e15)) {
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, std::round(scaled) / 100);
    out.append(digits, error == std::errc() ? end : digits);
    return;
  }
  // The cast cuts towards zero, so a half is added first: 8.754 becomes 875.4, then 875, and is
  // written as 8.75. A value such as -0.004 becomes 0 and gets no minus sign.
  auto h = static_cast<long long>(scaled + (scaled < 0 ? -0.5 : 0.5));
  if (h < 0) {
    out += '-';
    h = -h;
  }
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, h / 100);
  char* last = end;
  if (const auto fraction = static_cast<int>(h % 100); fraction != 0) {
    *last++ = '.';
    *last++ = static_cast<char>('0' + fraction / 10);
    // 2.5 is written with one decimal, while 3.05 keeps its inner zero.
    if (fraction % 10 != 0) *last++ = static_cast<char>('0' + fraction % 10);
  }
  out.append(digits, last);
}

// `raw` and attribute names go out unchanged, so variable text belongs in `escaped` or in an
// attribute's value.
class SvgText {
 public:
  explicit SvgText(std::string& out) : out_(out) {}

  SvgText& raw(std::string_view text) {
    out_ += text;
    return *this;
  }
  SvgText& number(double value) {
    appendNumber(value, out_);
    return *this;
  }
  SvgText& point(Point p) { return number(p.x).raw(" ").number(p.y); }
  SvgText& escaped(std::string_view text) {
    appendXmlEscaped(text, out_);
    return *this;
  }
  SvgText& attribute(std::string_view name, double value) {
    return raw(" ").raw(name).raw("=\"").number(value).raw("\"");
  }
  SvgText& attribute(std::string_view name, std::string_view value) {
    return raw(" ").raw(name).raw("=\"").escaped(value).raw("\"");
  }

 private:
  std::string& out_;
};

void appendPath(const Diagram& d, SvgText& svg) {
  svg.raw("<path fill=\"none\"").attribute("stroke", Ink).raw(" stroke-width=\"1.5\" d=\"");
  const auto segment = [&](const Line& l) {
    svg.raw("M").point(l.from);
    // A level line needs only its end's x: (8, 20) to (24, 20) becomes M8 20H24.
    if (l.from.y == l.to.y)
      svg.raw("H").number(l.to.x);
    else if (l.from.x == l.to.x)
      svg.raw("V").number(l.to.y);
    else
      svg.raw("L").point(l.to);
  };
  for (const Line& l : d.ends) segment(l);
  for (const Line& l : d.lines) segment(l);
  for (const Arc& a : d.arcs) {
    svg.raw("M").point(a.from).raw("A").number(a.radius).raw(" ").number(a.radius);
    // These are no rotation, the smaller arc, and the sweep, where 1 is clockwise on the screen.
    // With the radius they settle the centre, which is not written.
    svg.raw(a.clockwise ? " 0 0 1 " : " 0 0 0 ").point(a.to);
  }
  svg.raw("\"/>\n");
  // Arrowheads are filled, unlike the lines, and so need a path of their own.
  if (d.arrowheads.empty()) return;
  svg.raw("<path").attribute("fill", Ink).raw(" d=\"");
  for (const Arrowhead& a : d.arrowheads)
    svg.raw("M").point(a.tip).raw("L").point(a.left).raw("L").point(a.right).raw("Z");
  svg.raw("\"/>\n");
}

std::string_view fillOf(BoxKind kind) {
  switch (kind) {
    case BoxKind::Terminal: return TerminalFill;
    case BoxKind::Name: return NameFill;
    case BoxKind::Text: return TextFill;
  }
  return NameFill;
}

// The boxes, each in a link when its name has a rule, and then their
// labels, which let clicks through to the links beneath.
void appendBoxes(const Diagram& d, const LinkOf& link, SvgText& svg) {
  svg.raw("<g").attribute("stroke", Ink).raw(" stroke-width=\"1.5\">\n");
  std::string href;
  for (const Box& box : d.boxes) {
    href.clear();
    // `link` is tested before the call because calling an empty `std::function` throws.
    const bool linked = box.kind == BoxKind::Name && link && link(box, href);
    if (linked) svg.raw("<a").attribute("href", href).raw(">");
    svg.raw("<rect").attribute("x", box.x).attribute("y", box.y).attribute("width", box.width);
    svg.attribute("height", box.height);
    if (box.cornerRadius > 0) svg.attribute("rx", box.cornerRadius);
    svg.attribute("fill", fillOf(box.kind)).raw("/>");
    if (linked) svg.raw("</a>");
    svg.raw("\n");
  }
  // In a group of their own the labels do not inherit the boxes' stroke, and no box can cover
  // them.
  svg.raw("</g>\n<g text-anchor=\"middle\" dominant-baseline=\"central\" pointer-events=\"none\">\n");
  for (const Box& box : d.boxes) {
    svg.raw("<text").attribute("x", box.x + box.width / 2).attribute("y", box.y + box.height / 2).raw(">");
    svg.escaped(box.label).raw("</text>\n");
  }
  svg.raw("</g>\n");
}

}  // namespace

const TextWidths& svgTextWidths() {
  // Built on the first call and kept until the program ends, so callers may hold the reference.
  static const FixedAdvance widths(SvgAdvance);
  return widths;
}

void appendSvg(const Diagram& diagram, const SvgOptions& options, std::string& out) {
  // An estimate that spares reallocations; the string still grows if it falls short.
  std::size_t size = 600 + 48 * (diagram.lines.size() + diagram.arcs.size() + diagram.arrowheads.size());
  for (const Box& box : diagram.boxes) size += 140 + 2 * box.label.size();
  out.reserve(out.size() + size);
  SvgText svg(out);
  const double top = options.caption ? CaptionHeight : 0;
  // The caption starts at the entry's x and gets the same room on its right. Ten single-width
  // characters with an entry at 8 need 87.5 + 16 = 103.5, which widens a diagram of 72.
  const double captionWidth = options.caption ? svgTextWidths().width(options.title) + 2 * diagram.entry.x : 0;
  const double width = std::max(diagram.width, captionWidth), height = diagram.height + top;
  svg.raw("<svg xmlns=\"http://www.w3.org/2000/svg\"");
  svg.attribute("width", width).attribute("height", height).raw(" viewBox=\"0 0 ").number(width).raw(" ");
  svg.number(height).raw("\"").attribute("font-family", SvgFontFamily).attribute("font-size", SvgFontSize);
  svg.raw(">\n<title>").escaped(options.title).raw("</title>\n");
  if (options.caption) {
    svg.raw("<text").attribute("x", diagram.entry.x).raw(" y=\"18\" font-weight=\"bold\">");
    svg.escaped(options.title).raw("</text>\n");
    // Shifts the diagram below the caption; the group is closed under the same condition further
    // down.
    svg.raw("<g transform=\"translate(0 ").number(top).raw(")\">\n");
  }
  appendPath(diagram, svg);
  appendBoxes(diagram, options.link, svg);
  if (options.caption) svg.raw("</g>\n");
  svg.raw("</svg>\n");
}

}  // namespace gramvik::diagram
