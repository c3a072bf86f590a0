#include "window/error_area.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextBlock>

namespace gramvik::window {

ErrorArea::ErrorArea(QWidget* parent) : TextArea(parent) {}

// Each line knows its place by its index, which stays with the line when
// lines are typed above it.
void ErrorArea::setPlaces(std::vector<Position> places) {
  places_ = std::move(places);
  QTextBlock block = document()->begin();
  for (std::size_t i = 0; i < places_.size() && block.isValid(); ++i, block = block.next())
    block.setUserState(static_cast<int>(i));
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

void ErrorArea::keyPressEvent(QKeyEvent* event) {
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

void ErrorArea::mouseDoubleClickEvent(QMouseEvent* event) {
  const int line = cursorForPosition(event->position().toPoint()).blockNumber();
  if (const std::optional<Position> place = placeOfLine(line)) {
    emit placeChosen(*place);
    return;
  }
  TextArea::mouseDoubleClickEvent(event);
}

}  // namespace gramvik::window
