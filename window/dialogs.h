// Where the window asks the user something: the file choosers and the
// questions before a save or a close. Standard boxes, unless a test answers
// in their place, so that no test waits for a box.
#pragma once

#include <functional>

#include <QString>

class QWidget;

namespace gramvik::window {

enum class UnsavedChanges { Save, Discard, Cancel };

struct Dialogs {
  // An empty name: the user chose none.
  std::function<QString(QWidget* parent, const QString& folder)> fileToOpen;
  std::function<QString(QWidget* parent, const QString& suggested)> fileToSave;
  // Before a text with unsaved changes is closed or replaced; the file's
  // name, or empty for a text of no file.
  std::function<UnsavedChanges(QWidget* parent, const QString& fileName)> unsavedChanges;
  // A character of the text has no place in Windows-1251.
  std::function<bool(QWidget* parent)> saveAsUtf8;
  // The file holds NUL bytes: whether to open it all the same.
  std::function<bool(QWidget* parent, const QString& fileName)> openBinary;
  // Another program changed the file since it was opened or saved: whether
  // to save over it.
  std::function<bool(QWidget* parent, const QString& fileName)> overwriteChanged;
};

Dialogs standardDialogs();

}  // namespace gramvik::window
