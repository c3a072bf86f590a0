/*
 * Shows the marks of a grammar text, tells what is wrong under the mouse and takes files dropped
 * on it. Each change of the document passes through noteChange, which works out the lines
 * replaced, moves the marks along and emits the splice to others. Whatever changes the marks or
 * the part in view ends in showVisibleMarks, which underlines only the marks on screen. A tooltip
 * goes from the point to a character, and from there to the messages that touch it.
 */
#include "window/grammar_text.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHelpEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolTip>
#include <QUrl>

#include <algorithm>

#include "checker/error_lines.h"
#include "window/captions.h"
#include "window/columns.h"
#include "window/qt_text.h"
#include "window/stand_ins.h"

namespace gramvik::window {
namespace {

// Of several files the first local one is taken and the others are passed over.
std::optional<QString> localFileOf(const QMimeData* data) {
  if (!data->hasUrls()) return std::nullopt;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) return url.toLocalFile();
  return std::nullopt;
}

}  // namespace

GrammarText::GrammarText(QWidget* parent) : TextArea(parent), blockCount_(document()->blockCount()) {
  markFormat_.setUnderlineStyle(QTextCharFormat::WaveUnderline);
  markFormat_.setUnderlineColor(Qt::red);
  connect(document(), &QTextDocument::contentsChange, this, &GrammarText::noteChange);
  // Only marks in view have selections, so scrolling has to build them anew.
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &GrammarText::showVisibleMarks);
}

void GrammarText::setMarks(const std::vector<Mark>& marks) {
  marks_.replace(marks);
  showVisibleMarks();
}

void GrammarText::clearMarks() {
  marks_.clear();
  showVisibleMarks();
}

// The lines the change left new run from the block where it starts to the
// block where what it added ends. Lines put in before or after a line (as
// Enter at either end of it does), and empty lines taken out, leave the
// lines around them as they were.
void GrammarText::noteChange(int position, int removed, int added) {
  const QTextDocument* text = document();
  // The character count includes the separator that ends the last block, so this is the last
  // position a block can be found for. A change reported past it is held back to it.
  const int last = text->characterCount() - 1;
  const QTextBlock firstBlock = text->findBlock(std::min(position, last));
  const QTextBlock lastBlock = text->findBlock(std::min(position + added, last));
  const int firstLine = firstBlock.blockNumber();
  const int lastLine = lastBlock.blockNumber();
  // blockCount_ still holds the count before the change, so the difference is the line breaks
  // gained, or lost when negative.
  const int lineBreaksAdded = text->blockCount() - blockCount_;
  LineSplice splice = spliceOf(firstLine, lastLine, blockCount_, text->blockCount());
  const bool atLineStart = firstBlock.position() == position;
  if (removed == 0 && lineBreaksAdded > 0) {
    const bool endsAtLineStart = lastBlock.position() == position + added;
    const bool endsAtLineEnd = lastBlock.position() + lastBlock.length() - 1 == position + added;
    const bool startsAtLineEnd = firstBlock.position() + firstBlock.length() - 1 == position;
    if (atLineStart && endsAtLineStart)
      splice = {firstLine, 0, lineBreaksAdded};
    else if (startsAtLineEnd && endsAtLineEnd)
      splice = {firstLine + 1, 0, lineBreaksAdded};
  } else if (added == 0 && removed == -lineBreaksAdded && atLineStart) {
    // As many characters went as line breaks, starting at a line's start, so each was an empty
    // line's break: two characters gone with two lines fewer means two empty lines taken out.
    splice = {firstLine, removed, 0};
  }
  // Brought up to date before the signal, so that a slot that edits the text is measured from the
  // right count.
  blockCount_ = text->blockCount();
  marks_.follow(splice);
  showVisibleMarks();
  emit spliced(splice);
}

void GrammarText::showVisibleMarks() {
  std::vector<Mark> visible;
  QList<QTextEdit::ExtraSelection> selections;
  if (!marks_.empty()) {
    const QTextBlock top = firstVisibleBlock();
    const QPointF offset = contentOffset();
    const int first = top.blockNumber();
    // Ends at the first line whose bottom reaches the viewport's, or one past the last line when
    // the text ends higher up.
    int last = first;
    for (QTextBlock block = top; block.isValid(); block = block.next(), ++last)
      if (blockBoundingGeometry(block).translated(offset).bottom() >= viewport()->height()) break;
    const std::span<const Mark> onScreen = marks_.onLines(first, last);
    // Copied, because the marks may change afterwards while shown_ must still tell what is on
    // screen.
    visible.assign(onScreen.begin(), onScreen.end());
    // One walk down the blocks serves all marks, which relies on their being in line order.
    QTextBlock block = top;
    for (const Mark& mark : visible) {
      while (block.blockNumber() < mark.line) block = block.next();
      const auto [begin, end] = unitsOf(mark, block.text());
      QTextCursor cursor(block);
      // The first call sets the anchor as well, and the second moves only the position, which
      // selects the mark.
      cursor.setPosition(block.position() + begin);
      cursor.setPosition(block.position() + end, QTextCursor::KeepAnchor);
      selections.append({cursor, markFormat_});
    }
  }
  // The selections on screen follow edits of other lines by themselves.
  if (visible == shown_) return;
  shown_ = std::move(visible);
  setExtraSelections(selections);
}

void GrammarText::resizeEvent(QResizeEvent* event) {
  // The base class goes first, so that the marks are chosen after it has dealt with the new size.
  TextArea::resizeEvent(event);
  showVisibleMarks();
}

QString GrammarText::messagesAt(int line, int begin, int end) const {
  QStringList messages;
  const QTextBlock block = document()->findBlockByNumber(line);
  const QString text = block.text();
  for (int at = std::max(begin, 0); at < end && at < text.size(); ++at) {
    // The second half of a surrogate pair is no character by itself and is not looked up. A zero
    // gives no message; U+2029 would be shown as 2029.
    const char16_t standsFor = at > 0 && text[at - 1].isHighSurrogate() ? 0 : characterOfStandIn(text[at]);
    if (standsFor == u'\r')
      messages.append(captions::CarriageReturnInALine.toString());
    else if (standsFor)
      messages.append(captions::HiddenCharacter.toString().arg(QString::number(standsFor, 16).toUpper()));
  }
  for (const Mark& mark : marks_.onLines(line, line)) {
    const auto [first, last] = unitsOf(mark, text);
    // Both ranges leave out their ends, so a mark from 3 to 5 does not touch a character from 5 to
    // 6.
    if (first >= end || last <= begin) continue;
    if (mark.code == FaultCode::UndefinedName)
      messages.append(qString(undefinedNameLine(text.mid(first, last - first).toStdString())));
    else
      messages.append(qString(faultMessage(mark.code)));
  }
  return messages.join(u'\n');
}

// The character whose box holds the point: the one before the caret place
// nearest to the point, or the one after it.
std::optional<GrammarText::Character> GrammarText::characterAt(QPoint point) const {
  const QTextCursor nearest = cursorForPosition(point);
  const QTextBlock block = nearest.block();
  const QTextLayout* layout = block.layout();
  if (!layout) return std::nullopt;
  // The layout's coordinates start at its own block, so the block's place in the viewport is added
  // before comparing with the point.
  const QPointF origin = blockBoundingGeometry(block).translated(contentOffset()).topLeft() + layout->position();
  const int at = nearest.positionInBlock();
  // The block's length counts its separator, which is no character to point at.
  const int lineEnd = block.length() - 1;
  // With the caret place at 4, a point in the right half of a character finds the one that ends at
  // 4, and a point in the left half the one that begins there. The layout steps over whole
  // characters, so a surrogate pair is one.
  for (const int begin : {layout->previousCursorPosition(at), at}) {
    const int end = layout->nextCursorPosition(begin);
    if (begin >= lineEnd || end <= begin) continue;
    const QTextLine row = layout->lineForTextPosition(begin);
    if (!row.isValid()) continue;
    const qreal left = origin.x() + row.cursorToX(begin);
    // A character that runs past the end of its wrapped row is boxed up to the width of the row's
    // text.
    const qreal right = end <= row.textStart() + row.textLength() ? origin.x() + row.cursorToX(end)
                                                                  : origin.x() + row.naturalTextWidth();
    // In right-to-left text the end lies left of the beginning, so the edges are put in order
    // first.
    const QRectF box(QPointF(std::min(left, right), origin.y() + row.y()),
                     QPointF(std::max(left, right), origin.y() + row.y() + row.height()));
    if (box.contains(point)) return Character{block.blockNumber(), begin, end, box.toAlignedRect()};
  }
  return std::nullopt;
}

bool GrammarText::viewportEvent(QEvent* event) {
  if (event->type() != QEvent::ToolTip) return TextArea::viewportEvent(event);
  const auto* help = static_cast<QHelpEvent*>(event);
  const std::optional<Character> character = characterAt(help->pos());
  const QString messages = character ? messagesAt(character->line, character->begin, character->end) : QString();
  if (messages.isEmpty()) {
    // A tip still showing from another character would otherwise stay.
    QToolTip::hideText();
    event->ignore();
  } else {
    QToolTip::showText(help->globalPos(), messages, viewport(), character->box);
  }
  return true;
}

void GrammarText::placeCaret(std::size_t line, std::size_t column) {
  const QTextDocument* text = document();
  // Lines count from 1 and are held within the text: in a text of 10 lines, 0 goes to the first
  // and 99 to the last.
  const int number =
      static_cast<int>(std::min(std::max<std::size_t>(line, 1), static_cast<std::size_t>(text->blockCount())));
  const QTextBlock block = text->findBlockByNumber(number - 1);
  QTextCursor caret(block);
  // The caret counts UTF-16 units, so the column is converted on the line's own text.
  caret.setPosition(block.position() + static_cast<int>(utf16Offset(block.text(), column)));
  setTextCursor(caret);
  ensureCursorVisible();
}

void GrammarText::dragEnterEvent(QDragEnterEvent* event) {
  if (localFileOf(event->mimeData()))
    event->acceptProposedAction();
  else
    TextArea::dragEnterEvent(event);
}

// Moves are accepted or refused apart from the entry, so the same test is needed in both.
void GrammarText::dragMoveEvent(QDragMoveEvent* event) {
  if (localFileOf(event->mimeData()))
    event->acceptProposedAction();
  else
    TextArea::dragMoveEvent(event);
}

void GrammarText::dropEvent(QDropEvent* event) {
  const std::optional<QString> file = localFileOf(event->mimeData());
  if (!file) return TextArea::dropEvent(event);
  // The text stays as it is; opening the file is left to whoever receives the signal.
  event->acceptProposedAction();
  emit fileDropped(*file);
}

}  // namespace gramvik::window
