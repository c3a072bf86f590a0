// The error area. Each line a check writes into it leads to the place in
// the grammar text it speaks of: a double click on the line, or Enter on
// it, asks to go there. The places follow the grammar text through edits,
// as its marks do; a line the user typed leads nowhere, and Enter on it
// starts a new line as anywhere else.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "text/position.h"
#include "window/line_splice.h"
#include "window/text_area.h"

namespace gramvik::window {

class ErrorArea : public TextArea {
  Q_OBJECT

 public:
  explicit ErrorArea(QWidget* parent);

  // The places of the lines from the first on, one for each line.
  void setPlaces(std::vector<Position> places);
  std::optional<Position> placeOfLine(int line) const;  // 0-based
  // The grammar text changed.
  void follow(const LineSplice& splice);

 signals:
  void placeChosen(const gramvik::Position& place);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  std::vector<Position> places_;
};

}  // namespace gramvik::window
