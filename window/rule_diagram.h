// The syntax diagram of one rule, as a widget: it paints the layout it is
// given, tells which box a click falls on, and shows a pointing hand over
// the boxes that lead somewhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include <QString>
#include <QWidget>

#include "diagram/diagram.h"

namespace gramvik::window {

class RuleDiagram : public QWidget {
  Q_OBJECT

 public:
  explicit RuleDiagram(QWidget* parent);

  // Shows `diagram` under the caption; `linked` holds a flag for each box.
  void setDiagram(const QString& caption, diagram::Diagram diagram, std::vector<std::uint8_t> linked);
  void clear();
  bool isEmpty() const noexcept { return !shown_; }
  // A flag for each box that is to stand out, or none.
  void setHighlighted(std::vector<std::uint8_t> highlighted);

  const QString& caption() const noexcept { return caption_; }
  const diagram::Diagram& diagram() const noexcept { return diagram_; }
  const std::vector<std::uint8_t>& highlighted() const noexcept { return highlighted_; }
  // A box's place in the widget.
  QRectF boxRect(std::size_t box) const;
  std::optional<std::size_t> boxAt(QPointF point) const;

  QSize sizeHint() const override;

 signals:
  void boxClicked(std::size_t box);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  bool shown_ = false;  // a diagram is shown
  QString caption_;
  diagram::Diagram diagram_;
  std::vector<std::uint8_t> linked_;
  std::vector<std::uint8_t> highlighted_;
  std::optional<std::size_t> pressed_;
};

}  // namespace gramvik::window
