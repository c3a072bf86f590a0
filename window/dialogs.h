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
  // Before the text of a file with unsaved changes is closed or replaced.
  std::function<UnsavedChanges(QWidget* parent, const QString& fileName)> unsavedChanges;
  // A character of the text has no place in Windows-1251.
  std::function<bool(QWidget* parent)> saveAsUtf8;
  // The file held carriage returns that ended no line, which the text
  // does not show: whether to save without them.
  std::function<bool(QWidget* parent, const QString& fileName)> dropCarriageReturns;
};

Dialogs standardDialogs();

}  // namespace gramvik::window
