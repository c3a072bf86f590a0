// Helpers for the tests of marks and places: marks written as short texts
// that compare and print in one piece, the extra selections the text shows,
// and the point on screen of a character of the text.
#pragma once

#include <QList>
#include <QPoint>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>

#include <vector>

#include "checker/fault.h"
#include "window/fault_marks.h"
#include "window/grammar_text.h"

namespace gramvik::window::test {

inline QString nameOf(FaultCode code) {
  static const char* const names[] = {
      "UnbalancedBraces",   "UnbalancedBrackets", "OddQuotes",    "BadIdentifier", "LeadingDigit",
      "NoLeftPart",         "BadLeftCharacter",   "NoRightPart",  "BadGrouping",   "BadRightCharacter",
      "TrailingCharacters", "NoEndOfDefinition",  "UndefinedName"};
  return names[static_cast<int>(code)];
}

// "line:begin-end", the line from 0 and the units of the line's text.
inline QString placeOf(const Mark& mark, const QTextDocument& document) {
  const auto [begin, end] = unitsOf(mark, document.findBlockByNumber(mark.line).text());
  return QString("%1:%2-%3").arg(mark.line).arg(begin).arg(end);
}

// Each mark as "line:begin-end code".
inline QStringList written(const std::vector<Mark>& marks, const QTextDocument& document) {
  QStringList out;
  for (const Mark& mark : marks) out.append(placeOf(mark, document) + ' ' + nameOf(mark.code));
  return out;
}

// The extra selections of the text as "line:begin-end", with whether each
// is a red wavy underline and nothing else.
inline QStringList selectionsOf(const GrammarText& text) {
  QStringList out;
  for (const QTextEdit::ExtraSelection& selection : text.extraSelections()) {
    const QTextBlock block = text.document()->findBlock(selection.cursor.selectionStart());
    const bool wavyRed = selection.format.underlineStyle() == QTextCharFormat::WaveUnderline &&
                         selection.format.underlineColor() == Qt::red &&
                         !selection.format.hasProperty(QTextFormat::BackgroundBrush) &&
                         !selection.format.hasProperty(QTextFormat::ForegroundBrush);
    out.append(QString("%1:%2-%3%4")
                   .arg(block.blockNumber())
                   .arg(selection.cursor.selectionStart() - block.position())
                   .arg(selection.cursor.selectionEnd() - block.position())
                   .arg(wavyRed ? "" : " (not a red wavy underline)"));
  }
  return out;
}

// Each mark without its code, as selectionsOf writes it.
inline QStringList placesOf(const std::vector<Mark>& marks, const QTextDocument& document) {
  QStringList out;
  for (const Mark& mark : marks) out.append(placeOf(mark, document));
  return out;
}

// The middle of the character at `unit` of a line, in the viewport.
inline QPoint pointOf(const GrammarText& text, int line, int unit) {
  const QTextBlock block = text.document()->findBlockByNumber(line);
  QTextCursor at(block);
  at.setPosition(block.position() + unit);
  const QRect left = text.cursorRect(at);
  at.movePosition(QTextCursor::NextCharacter);
  const QRect right = text.cursorRect(at);
  return {(left.left() + right.left()) / 2, left.center().y()};
}

}  // namespace gramvik::window::test
