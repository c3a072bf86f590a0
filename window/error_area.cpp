#include "window/error_area.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStringList>
#include <QTextBlock>

#include <algorithm>

namespace gramvik::window {
namespace {

// As many as any screen shows, and a few thousand more at a time, each
// put in well within a frame.
constexpr std::size_t LinesAtOnce = 500;
constexpr std::size_t LinesAtATime = 4000;

}  // namespace

ErrorArea::ErrorArea(QWidget* parent) : TextArea(parent) {
  more_.setInterval(0);
  connect(&more_, &QTimer::timeout, this, [this] { putInLinesUpTo(next_ + LinesAtATime); });
}

void ErrorArea::showLines(LineText lineAt, std::vector<Position> places) {
  clearLines();
  places_ = std::move(places);
  lineAt_ = std::move(lineAt);
  putInLinesUpTo(LinesAtOnce);
}

void ErrorArea::clearLines() {
  more_.stop();
  clear();
  places_.clear();
  lineAt_ = nullptr;
  next_ = 0;
}

void ErrorArea::putInAllLines() { putInLinesUpTo(places_.size()); }

// Each line knows its place by its index, which stays with the line when
// lines are typed above it. The lines go in without a step to undo, as
// the whole text they join did.
void ErrorArea::putInLinesUpTo(std::size_t end) {
  end = std::min(end, places_.size());
  if (next_ < end) {
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(end - next_));
    for (std::size_t i = next_; i < end; ++i) texts.append(lineAt_(i));
    const int first = document()->blockCount() - (document()->lastBlock().length() <= 1 ? 1 : 0);
    const bool undo = document()->isUndoRedoEnabled();
    document()->setUndoRedoEnabled(false);
    addLines(texts);
    document()->setUndoRedoEnabled(undo);
    QTextBlock block = document()->findBlockByNumber(first);
    for (std::size_t i = next_; i < end && block.isValid(); ++i, block = block.next())
      block.setUserState(static_cast<int>(i));
    next_ = end;
  }
  if (linesToCome())
    more_.start();
  else
    more_.stop();
}

std::optional<Position> ErrorArea::placeOfLine(int line) const {
  const int index = document()->findBlockByNumber(line).userState();
  if (index < 0 || static_cast<std::size_t>(index) >= places_.size()) return std::nullopt;
  return places_[static_cast<std::size_t>(index)];
}

void ErrorArea::follow(const LineSplice& splice) {
  if (splice.shift() == 0) return;
  for (Position& place : places_) followSplice(place, splice);
}

// Whatever the user does with the keys, the menu or a drop, the area
// holds all its lines first.
void ErrorArea::keyPressEvent(QKeyEvent* event) {
  putInAllLines();
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  if (enter && plain) {
    if (const std::optional<Position> place = placeOfLine(textCursor().blockNumber())) {
      emit placeChosen(*place);
      return;
    }
  }
  TextArea::keyPressEvent(event);
}

void ErrorArea::inputMethodEvent(QInputMethodEvent* event) {
  putInAllLines();
  TextArea::inputMethodEvent(event);
}

void ErrorArea::insertFromMimeData(const QMimeData* source) {
  putInAllLines();
  TextArea::insertFromMimeData(source);
}

void ErrorArea::contextMenuEvent(QContextMenuEvent* event) {
  putInAllLines();
  TextArea::contextMenuEvent(event);
}

void ErrorArea::mouseDoubleClickEvent(QMouseEvent* event) {
  const int line = cursorForPosition(event->position().toPoint()).blockNumber();
  if (const std::optional<Position> place = placeOfLine(line)) {
    emit placeChosen(*place);
    return;
  }
  TextArea::mouseDoubleClickEvent(event);
}

}  // namespace gramvik::window
