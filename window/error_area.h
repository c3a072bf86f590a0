// The error area. Each line a check writes into it leads to the place in
// the grammar text it speaks of: a double click on the line, or Enter on
// it, asks to go there. The places follow the grammar text through edits,
// as its marks do; a line the user typed leads nowhere, and Enter on it
// starts a new line as anywhere else. A check's lines are put in as the
// area shows them: the first at once, the rest while the window waits for
// input, and all of them before the user edits the area, so that a check
// of any number of faulty lines is shown at once.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include <QString>
#include <QTimer>

#include "text/position.h"
#include "window/line_splice.h"
#include "window/text_area.h"

namespace gramvik::window {

class ErrorArea : public TextArea {
  Q_OBJECT

 public:
  // The text of a check's line, by its index.
  using LineText = std::function<QString(std::size_t)>;

  explicit ErrorArea(QWidget* parent);

  // The area takes the lines of a check in place of what it holds: one for
  // each place, `lineAt(i)` the text of the line leading to `places[i]`.
  void showLines(LineText lineAt, std::vector<Position> places);
  // Empties the area, and it leads nowhere.
  void clearLines();
  // Puts in at once the lines still to come.
  void putInAllLines();
  bool linesToCome() const noexcept { return next_ < places_.size(); }

  std::optional<Position> placeOfLine(int line) const;  // 0-based
  // The grammar text changed.
  void follow(const LineSplice& splice);

 signals:
  void placeChosen(const gramvik::Position& place);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void insertFromMimeData(const QMimeData* source) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void putInLinesUpTo(std::size_t end);

  std::vector<Position> places_;  // of the check's lines, the first line's first
  LineText lineAt_;
  std::size_t next_ = 0;  // the first of the check's lines still to come
  QTimer more_;
};

}  // namespace gramvik::window
