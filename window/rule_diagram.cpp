/*
 * Keeps one laid-out diagram with its caption, paints it and turns mouse events into clicks on its
 * boxes. Painting, size and hit tests all measure with the widget's font, so that a box is hit
 * where it is drawn. A new diagram drops the marks and the press of the old one, so setHighlighted
 * has to come after setDiagram.
 */
#include "window/rule_diagram.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>
#include <utility>

#include "window/diagram_painter.h"

namespace gramvik::window {

RuleDiagram::RuleDiagram(QWidget* parent) : QWidget(parent) {
  // Without tracking, moves arrive only while a button is held, and the cursor would not change on
  // hover.
  setMouseTracking(true);
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Base);
  resize(sizeHint());
}

void RuleDiagram::setDiagram(const QString& caption, diagram::Diagram diagram, std::vector<std::uint8_t> linked) {
  shown_ = true;
  caption_ = caption;
  diagram_ = std::move(diagram);
  linked_ = std::move(linked);
  // Marks and the pressed box are indices into the old diagram's boxes and mean nothing in the new
  // one.
  highlighted_.clear();
  pressed_.reset();
  resize(sizeHint());
  update();
}

void RuleDiagram::clear() {
  setDiagram({}, {}, {});
  // setDiagram has just set the flag, so it is lowered afterwards and the size taken again, now 0
  // by 0.
  shown_ = false;
  resize(sizeHint());
}

void RuleDiagram::setHighlighted(std::vector<std::uint8_t> highlighted) {
  highlighted_ = std::move(highlighted);
  update();
}

QSize RuleDiagram::sizeHint() const {
  if (!shown_) return {0, 0};
  const QSizeF size = pictureSize(diagram_, caption_, font());
  // Rounded up, so that a picture 120.2 wide gets 121 pixels and its edge is not cut.
  return {static_cast<int>(std::ceil(size.width())), static_cast<int>(std::ceil(size.height()))};
}

// An index past the last box throws std::out_of_range.
QRectF RuleDiagram::boxRect(std::size_t box) const { return window::boxRect(diagram_.boxes.at(box), font()); }

std::optional<std::size_t> RuleDiagram::boxAt(QPointF point) const {
  for (std::size_t i = 0; i < diagram_.boxes.size(); ++i)
    if (boxRect(i).contains(point)) return i;
  return std::nullopt;
}

void RuleDiagram::paintEvent(QPaintEvent* event) {
  if (!shown_) return;
  QPainter painter(this);
  painter.setFont(font());
  paintDiagram(painter, diagram_, caption_, highlighted_, event->rect());
}

// A click is a press and a release on the same box.
void RuleDiagram::mousePressEvent(QMouseEvent* event) {
  pressed_ = event->button() == Qt::LeftButton ? boxAt(event->position()) : std::nullopt;
  QWidget::mousePressEvent(event);
}

void RuleDiagram::mouseReleaseEvent(QMouseEvent* event) {
  // The press is forgotten at any release, so that a later release cannot complete it.
  const std::optional<std::size_t> pressed = std::exchange(pressed_, std::nullopt);
  if (event->button() == Qt::LeftButton && pressed && boxAt(event->position()) == pressed) emit boxClicked(*pressed);
  QWidget::mouseReleaseEvent(event);
}

void RuleDiagram::mouseMoveEvent(QMouseEvent* event) {
  const std::optional<std::size_t> box = boxAt(event->position());
  // A box beyond the end of the flags counts as leading nowhere.
  const bool leads = box && *box < linked_.size() && linked_[*box];
  setCursor(leads ? Qt::PointingHandCursor : Qt::ArrowCursor);
  QWidget::mouseMoveEvent(event);
}

}  // namespace gramvik::window
