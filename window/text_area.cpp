#include "window/text_area.h"

#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>

#include <cstring>

#include "window/stand_ins.h"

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

namespace {

// The block separators U+2029 (E2 80 A9) become line feeds, in place: a
// pass over the bytes that stops only at E2, which no Cyrillic letter has.
void separatorsToLineFeeds(QByteArray& bytes) {
  char* const data = bytes.data();
  const char* const end = data + bytes.size();
  char* out = data;
  const char* in = data;
  while (const void* found = std::memchr(in, 0xE2, static_cast<std::size_t>(end - in))) {
    const char* lead = static_cast<const char*>(found);
    const bool separator = end - lead >= 3 && lead[1] == '\x80' && lead[2] == '\xA9';
    const char* keptEnd = separator ? lead : lead + 1;
    if (out != in) std::memmove(out, in, static_cast<std::size_t>(keptEnd - in));
    out += keptEnd - in;
    if (separator) *out++ = '\n';
    in = separator ? lead + 3 : lead + 1;
  }
  if (out != in) std::memmove(out, in, static_cast<std::size_t>(end - in));
  out += end - in;
  bytes.truncate(out - data);
}

// A text with stand-ins, which are rare, is read in UTF-16: each block
// separator becomes a line feed, each stand-in its character, and a
// carriage return is dropped, as the check of a text file drops it.
QByteArray linesWithStandInsUtf8(QStringView rawText) {
  QString lines;
  lines.reserve(rawText.size());
  for (qsizetype i = 0; i < rawText.size(); ++i) {
    const QChar unit = rawText[i];
    const char16_t standsFor = i > 0 && rawText[i - 1].isHighSurrogate() ? 0 : characterOfStandIn(unit);
    if (unit == QChar::ParagraphSeparator)
      lines += u'\n';
    else if (standsFor != u'\r')
      lines += standsFor ? QChar(standsFor) : unit;
  }
  return lines.toUtf8();
}

}  // namespace

// One conversion of the whole text, which Qt does faster than it replaces
// the separators in UTF-16. The raw text ends with a separator exactly when
// its last line is empty, and is empty when its only line is.
QByteArray endedLinesUtf8(QString rawText) {
  if (!rawText.isEmpty() && !rawText.endsWith(QChar::ParagraphSeparator)) rawText += QChar::ParagraphSeparator;
  if (holdsStandIns(rawText)) return linesWithStandInsUtf8(rawText);
  QByteArray bytes = rawText.toUtf8();
  separatorsToLineFeeds(bytes);
  return bytes;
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
