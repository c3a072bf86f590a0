// The window's commands on the user's own files: open, save, save as, the
// caption that names the file, and the questions before unsaved changes
// are closed or replaced, before a file that looks binary is opened, and
// before a file someone else changed is written over.
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>

#include "window/captions.h"
#include "window/file_saving.h"
#include "window/main_window.h"

namespace gramvik::window {

void TForm1::openClick() {
  const QString folder = filePath_.isEmpty() ? QDir::currentPath() : QFileInfo(filePath_).absolutePath();
  const QString path = dialogs_.fileToOpen(this, folder);
  if (!path.isEmpty()) openFile(path);
}

// The file is read before anything is asked, so that a file that cannot be
// read leaves the text and the question alone.
void TForm1::openFile(const QString& path) {
  runCommand([&] {
    const GrammarFile file = readGrammarFile(path);
    if (file.looksBinary && !dialogs_.openBinary(this, QFileInfo(path).fileName())) return;
    if (!mayLeaveText()) return;
    Text->replaceAllText(file.text);
    Text->moveCursor(QTextCursor::Start);
    filePath_ = QFileInfo(path).absoluteFilePath();
    fileFormat_ = file.format;
    fileStamp_ = file.stamp;
    Text->document()->setModified(false);
    showCaption();
  });
}

// The text stays, to be had back with Ctrl+Z, but no longer as the file's.
void TForm1::letGoOfTheFile() {
  filePath_.clear();
  fileFormat_ = FileFormat{};
  fileStamp_ = FileStamp{};
  Text->document()->setModified(false);
  showCaption();
}

bool TForm1::saveClick() { return filePath_.isEmpty() ? saveAsClick() : saveTo(filePath_, fileFormat_); }

bool TForm1::saveAsClick() {
  const QString suggested = filePath_.isEmpty() ? QDir::currentPath() : filePath_;
  const QString path = dialogs_.fileToSave(this, suggested);
  return !path.isEmpty() && saveTo(path, fileFormat_);
}

// A text that Windows-1251 cannot hold is saved as UTF-8 only when the
// user says so; no character is ever put in as "?".
bool TForm1::saveTo(const QString& path, FileFormat format) {
  bool saved = false;
  runCommand([&] {
    if (!mayWriteOver(path)) return;
    const QString text = Text->lineText();
    std::optional<QByteArray> bytes = encodeGrammar(text, format);
    if (!bytes) {
      if (!dialogs_.saveAsUtf8(this)) return;
      format.encoding = FileEncoding::Utf8;
      bytes = encodeGrammar(text, format);
    }
    fileStamp_ = saveFile(path, *bytes);
    filePath_ = QFileInfo(path).absoluteFilePath();
    fileFormat_ = format;
    Text->document()->setModified(false);
    showCaption();
    saved = true;
  });
  return saved;
}

// Only the open file is known as it was; any other is the user's choice.
bool TForm1::mayWriteOver(const QString& path) {
  if (filePath_.isEmpty() || QFileInfo(path).absoluteFilePath() != filePath_) return true;
  const std::optional<FileStamp> now = stampOf(path);
  return (now && *now == fileStamp_) || dialogs_.overwriteChanged(this, QFileInfo(path).fileName());
}

// What the user typed is unsaved; what "Пример" appended to a text of no
// file, or an empty text of no file, is not worth a question.
bool TForm1::holdsUnsavedChanges() const {
  return Text->document()->isModified() && (!filePath_.isEmpty() || !Text->document()->isEmpty());
}

bool TForm1::mayLeaveText() {
  if (!holdsUnsavedChanges()) return true;
  const QString fileName = filePath_.isEmpty() ? QString() : QFileInfo(filePath_).fileName();
  switch (dialogs_.unsavedChanges(this, fileName)) {
    case UnsavedChanges::Save: return saveClick();
    case UnsavedChanges::Discard: return true;
    case UnsavedChanges::Cancel: return false;
  }
  return false;
}

void TForm1::closeEvent(QCloseEvent* event) {
  if (mayLeaveText())
    event->accept();
  else
    event->ignore();
}

void TForm1::showCaption() {
  if (filePath_.isEmpty()) return setWindowTitle(captions::Window.toString());
  QString caption = QFileInfo(filePath_).fileName();
  if (Text->document()->isModified()) caption += captions::UnsavedMark;
  caption += captions::FileNameSeparator;
  caption += captions::Window;
  setWindowTitle(caption);
}

}  // namespace gramvik::window
