// A rule's diagram saved to a file: SVG as gramvik-check --diagrams writes
// it, laid out for whatever font a browser picks, or PNG as the window
// paints it, at twice its size on screen, so that it prints sharp, where that is not too large. A file is
// replaced whole or not at all.
#pragma once

#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QString>

#include "analysis/grammar_tree.h"
#include "diagram/diagram.h"

namespace gramvik::window {

enum class DiagramFormat { Svg, Png };

// By the name's suffix, in any case: ".png" is PNG, anything else SVG.
DiagramFormat diagramFormatOf(const QString& path);

QByteArray diagramSvg(const analysis::GrammarTree& tree, analysis::RuleId rule);
// A null image when the diagram is too large for one.
QImage diagramImage(const diagram::Diagram& diagram, const QString& caption, const QFont& font);

// Throws FileFailure when the file cannot be written.
void saveDiagram(const QString& path, const analysis::GrammarTree& tree, analysis::RuleId rule, const QFont& font);

}  // namespace gramvik::window
