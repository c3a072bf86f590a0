/*
 * Lays the rule out anew for each format, with svgTextWidths for SVG and with the given font for
 * PNG, and builds the whole content in memory before saveFile is called. A picture that cannot be
 * made or encoded thus throws before anything is written to the path.
 */
#include "window/diagram_file.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPainter>

#include <cmath>
#include <optional>
#include <string>

#include "diagram/layout.h"
#include "diagram/rule_expression.h"
#include "diagram/svg_writer.h"
#include "window/analysis_captions.h"
#include "window/diagram_painter.h"
#include "window/file_failure.h"
#include "window/file_saving.h"
#include "window/font_layout.h"
#include "window/qt_text.h"

namespace gramvik::window {
namespace {

// Twice the size on screen where that is not too large, else the size on
// screen; past that, no image.
constexpr double MaxSide = 32767;
// At four bytes a pixel this bounds an image to 256 MiB.
constexpr double MaxPixels = 64.0 * 1024 * 1024;

std::optional<qreal> imageScale(QSizeF size) {
  for (const qreal scale : {2.0, 1.0}) {
    // A picture of 10000 by 2000 would have 80 million pixels at twice the size, over the limit of
    // about 67 million, and so is made at scale 1.
    const QSizeF scaled = size * scale;
    if (scaled.width() <= MaxSide && scaled.height() <= MaxSide && scaled.width() * scaled.height() <= MaxPixels)
      return scale;
  }
  return std::nullopt;
}

}  // namespace

DiagramFormat diagramFormatOf(const QString& path) {
  // Only the part after the last dot counts: "a.png.svg" is SVG.
  return QFileInfo(path).suffix().compare(u"png", Qt::CaseInsensitive) == 0 ? DiagramFormat::Png : DiagramFormat::Svg;
}

QByteArray diagramSvg(const analysis::GrammarTree& tree, analysis::RuleId rule) {
  const diagram::Diagram laidOut = diagram::layOut(diagram::ruleExpression(tree, rule), diagram::svgTextWidths());
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  diagram::appendSvg(laidOut, {tree.nameOf(rule), true, {}}, svg);
  return QByteArray::fromStdString(svg);
}

QImage diagramImage(const diagram::Diagram& diagram, const QString& caption, const QFont& font) {
  const QSizeF size = pictureSize(diagram, caption, font);
  const std::optional<qreal> scale = imageScale(size);
  if (!scale) return {};
  QImage image(static_cast<int>(std::ceil(size.width() * *scale)), static_cast<int>(std::ceil(size.height() * *scale)),
               QImage::Format_ARGB32_Premultiplied);
  // Null here means that QImage could not get its memory; saveDiagram reports it as it does a
  // picture that is too large.
  if (image.isNull()) return image;
  // Set before the painter is made, so that painting stays in the picture's own units: 300 by 100
  // becomes 600 by 200 pixels, still painted as 300 by 100.
  image.setDevicePixelRatio(*scale);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setFont(font);
  paintDiagram(painter, diagram, caption, {}, QRectF(QPointF(0, 0), size));
  return image;
}

void saveDiagram(const QString& path, const analysis::GrammarTree& tree, analysis::RuleId rule, const QFont& font) {
  if (diagramFormatOf(path) == DiagramFormat::Svg) {
    saveFile(path, diagramSvg(tree, rule));
    return;
  }
  const QImage image =
      diagramImage(layOutInFont(diagram::ruleExpression(tree, rule), font), qString(tree.nameOf(rule)), font);
  if (image.isNull()) throw FileFailure(path, captions::ImageTooLarge.toString());
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) throw FileFailure(path, captions::ImageNotEncoded.toString());
  saveFile(path, bytes);
}

}  // namespace gramvik::window
