// A multi-line text area whose lines are the lines the user typed: a line
// ends at a line break, long lines wrap on screen but stay one line, and an
// empty last line (the text ends with a line break) is not counted.
#pragma once

#include <QByteArray>
#include <QPlainTextEdit>
#include <QString>
#include <QStringList>
#include <QTextCursor>
#include <QTextDocument>

namespace gramvik::window {

class TextArea : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit TextArea(QWidget* parent);

  int lineCount() const;
  // Each text becomes a new last line, below all existing text, in one edit.
  void addLines(const QStringList& texts);
  void addLine(const QString& text) { addLines(QStringList{text}); }

  // Removes the whole text as one edit the user can undo.
  void removeAllText();
  // Puts `text` in place of the whole text, as one edit the user can undo.
  void replaceAllText(const QString& text);
  // The lines, each ended by '\n' but the last, exactly as they stand,
  // stand-ins included.
  QString lineText() const;
  // The lines in UTF-8, each ended by '\n', the last too: as the check
  // reads them (see checked_text.h).
  QByteArray endedLinesUtf8() const;

  // While one lives, the changes to the text are one edit: one step to
  // undo, and the text is laid out once, when the last change is done.
  class OneEdit {
   public:
    explicit OneEdit(TextArea& area) : cursor_(area.document()) { cursor_.beginEditBlock(); }
    OneEdit(const OneEdit&) = delete;
    OneEdit& operator=(const OneEdit&) = delete;
    ~OneEdit() { cursor_.endEditBlock(); }

   private:
    QTextCursor cursor_;
  };

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // The text is empty or ends with a line break.
  bool lastLineEmpty() const;
};

// What addLines inserts at the end of a text whose last line is empty (or
// not): each text below the last line, a text of its own also when empty.
QString textToAppend(bool lastLineEmpty, const QStringList& texts);

}  // namespace gramvik::window
