#include "window/text_area.h"

#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>

#include "window/checked_text.h"

namespace gramvik::window {

TextArea::TextArea(QWidget* parent) : QPlainTextEdit(parent) {
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setTabChangesFocus(true);
}

bool TextArea::lastLineEmpty() const { return document()->lastBlock().length() <= 1; }

int TextArea::lineCount() const { return document()->blockCount() - (lastLineEmpty() ? 1 : 0); }

QString textToAppend(bool lastLineEmpty, const QStringList& texts) {
  QString out;
  for (const QString& text : texts) {
    if (lastLineEmpty) {
      out += text;
      out += u'\n';
    } else if (text.isEmpty()) {
      // A line break alone would only end the last line; the empty text
      // needs a second one to stand as a line of its own.
      out += u"\n\n";
      lastLineEmpty = true;
    } else {
      out += u'\n';
      out += text;
    }
  }
  return out;
}

void TextArea::addLines(const QStringList& texts) {
  if (texts.isEmpty()) return;
  QTextCursor end(document());
  end.movePosition(QTextCursor::End);
  end.insertText(textToAppend(lastLineEmpty(), texts));
}

void TextArea::removeAllText() {
  QTextCursor all(document());
  all.select(QTextCursor::Document);
  all.removeSelectedText();
}

void TextArea::replaceAllText(const QString& text) {
  QTextCursor all(document());
  all.beginEditBlock();
  all.select(QTextCursor::Document);
  all.insertText(text);
  all.endEditBlock();
}

// Unlike toPlainText, which turns a no-break space into a blank and a line
// separator into a line break.
QString TextArea::lineText() const {
  QString text = document()->toRawText();
  text.replace(QChar::ParagraphSeparator, u'\n');
  return text;
}

QByteArray TextArea::endedLinesUtf8() const { return window::endedLinesUtf8(document()->toRawText()); }

// Shift+Enter would otherwise break the line on screen only, leaving one
// line with a line separator in it; every Enter starts a new line.
void TextArea::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && (event->modifiers() & Qt::ShiftModifier)) {
    QTextCursor cursor = textCursor();
    cursor.insertBlock();
    setTextCursor(cursor);
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

}  // namespace gramvik::window
