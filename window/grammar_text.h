// The grammar text area. It tells how each edit changed its lines, shows
// the marks of the last check under what they name (a red wavy underline,
// the message as a tooltip), puts the caret at a line and column, and
// opens a file dropped on it. Marks are decorations: the text, its undo
// steps and its revision stay as they are.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include <QString>
#include <QTextCharFormat>

#include "window/fault_marks.h"
#include "window/line_splice.h"
#include "window/text_area.h"

namespace gramvik::window {

class GrammarText : public TextArea {
  Q_OBJECT

 public:
  explicit GrammarText(QWidget* parent);

  // `marks` in line order; an edit of a line drops its marks.
  void setMarks(const std::vector<Mark>& marks);
  void clearMarks();
  const FaultMarks& marks() const noexcept { return marks_; }

  // The messages of the marks over the units [begin, end) of a line, and
  // what a stand-in there stands for, one a line; empty where there is
  // none.
  QString messagesAt(int line, int begin, int end) const;

  // The caret at a line and a column, both from 1, the column in
  // characters; a place past the end of the text or of its line is taken
  // at that end.
  void placeCaret(std::size_t line, std::size_t column);

 signals:
  void spliced(const gramvik::window::LineSplice& splice);
  void fileDropped(const QString& path);

 protected:
  bool viewportEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  struct Character {
    int line;
    int begin, end;  // units of the line
    QRect box;
  };

  void noteChange(int position, int removed, int added);
  // Only the marks on screen are handed to the text as extra selections,
  // so that a text with a fault on each of its lines edits and paints as
  // fast as one without.
  void showVisibleMarks();
  std::optional<Character> characterAt(QPoint point) const;

  FaultMarks marks_;
  std::vector<Mark> shown_;
  int blockCount_;
  QTextCharFormat markFormat_;
};

}  // namespace gramvik::window
