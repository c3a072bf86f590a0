/*
 * Asks the user through modal standard boxes and hands the answer back as a plain value. The three
 * questions answered by going on or cancelling share askToGoOn and differ in text, button and
 * default. standardDialogs bundles the functions into a Dialogs, the one way out of the unnamed
 * namespace they live in.
 */
#include "window/dialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "window/captions.h"

namespace gramvik::window {
namespace {

// A cancelled chooser gives a null string, which is empty, as Dialogs promises.
QString fileToOpen(QWidget* parent, const QString& folder) {
  return QFileDialog::getOpenFileName(parent, captions::OpenTitle.toString(), folder, captions::FileFilter.toString());
}

QString fileToSave(QWidget* parent, const QString& suggested) {
  return QFileDialog::getSaveFileName(parent, captions::SaveTitle.toString(), suggested,
                                      captions::FileFilter.toString());
}

UnsavedChanges unsavedChanges(QWidget* parent, const QString& fileName) {
  // A text of no file has no name to put in, so its question has none.
  const QString question =
      fileName.isEmpty() ? captions::UnsavedText.toString() : captions::UnsavedChanges.toString().arg(fileName);
  QMessageBox box(QMessageBox::Warning, captions::ApplicationTitle.toString(), question, QMessageBox::NoButton, parent);
  QPushButton* save = box.addButton(captions::Save.toString(), QMessageBox::AcceptRole);
  QPushButton* discard = box.addButton(captions::DoNotSave.toString(), QMessageBox::DestructiveRole);
  QPushButton* cancel = box.addButton(captions::Cancel.toString(), QMessageBox::RejectRole);
  box.setDefaultButton(save);
  // Escape, or closing the box by its frame, counts as a click on Cancel.
  box.setEscapeButton(cancel);
  box.exec();
  if (box.clickedButton() == save) return UnsavedChanges::Save;
  if (box.clickedButton() == discard) return UnsavedChanges::Discard;
  return UnsavedChanges::Cancel;
}

// A question that goes on with `goOn` or stops with Cancel; Escape is Cancel.
enum class ByDefault { GoOn, Cancel };

bool askToGoOn(QWidget* parent, const QString& question, QStringView goOn, ByDefault byDefault) {
  QMessageBox box(QMessageBox::Question, captions::ApplicationTitle.toString(), question, QMessageBox::NoButton,
                  parent);
  QPushButton* accept = box.addButton(goOn.toString(), QMessageBox::AcceptRole);
  QPushButton* cancel = box.addButton(captions::Cancel.toString(), QMessageBox::RejectRole);
  // Enter takes the default, so a question whose hasty yes could do harm passes ByDefault::Cancel.
  box.setDefaultButton(byDefault == ByDefault::GoOn ? accept : cancel);
  box.setEscapeButton(cancel);
  box.exec();
  return box.clickedButton() == accept;
}

bool saveAsUtf8(QWidget* parent) {
  return askToGoOn(parent, captions::NotInWindows1251.toString(), captions::SaveAsUtf8, ByDefault::GoOn);
}

bool openBinary(QWidget* parent, const QString& fileName) {
  return askToGoOn(parent, captions::LooksBinary.toString().arg(fileName), captions::OpenAllTheSame, ByDefault::Cancel);
}

bool overwriteChanged(QWidget* parent, const QString& fileName) {
  return askToGoOn(parent, captions::ChangedOnDisk.toString().arg(fileName), captions::SaveOverIt, ByDefault::Cancel);
}

}  // namespace

// The order must be that of the fields of Dialogs. fileToOpen and fileToSave share one signature,
// as do openBinary and overwriteChanged, so the compiler would accept either pair swapped.
Dialogs standardDialogs() { return {fileToOpen, fileToSave, unsavedChanges, saveAsUtf8, openBinary, overwriteChanged}; }

}  // namespace gramvik::window
