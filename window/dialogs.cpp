#include "window/dialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "window/captions.h"

namespace gramvik::window {
namespace {

QString fileToOpen(QWidget* parent, const QString& folder) {
  return QFileDialog::getOpenFileName(parent, captions::OpenTitle.toString(), folder, captions::FileFilter.toString());
}

QString fileToSave(QWidget* parent, const QString& suggested) {
  return QFileDialog::getSaveFileName(parent, captions::SaveTitle.toString(), suggested,
                                      captions::FileFilter.toString());
}

UnsavedChanges unsavedChanges(QWidget* parent, const QString& fileName) {
  QMessageBox box(QMessageBox::Warning, captions::ApplicationTitle.toString(),
                  captions::UnsavedChanges.toString().arg(fileName), QMessageBox::NoButton, parent);
  QPushButton* save = box.addButton(captions::Save.toString(), QMessageBox::AcceptRole);
  QPushButton* discard = box.addButton(captions::DoNotSave.toString(), QMessageBox::DestructiveRole);
  QPushButton* cancel = box.addButton(captions::Cancel.toString(), QMessageBox::RejectRole);
  box.setDefaultButton(save);
  box.setEscapeButton(cancel);
  box.exec();
  if (box.clickedButton() == save) return UnsavedChanges::Save;
  if (box.clickedButton() == discard) return UnsavedChanges::Discard;
  return UnsavedChanges::Cancel;
}

bool saveAsUtf8(QWidget* parent) {
  QMessageBox box(QMessageBox::Question, captions::ApplicationTitle.toString(), captions::NotInWindows1251.toString(),
                  QMessageBox::NoButton, parent);
  QPushButton* utf8 = box.addButton(captions::SaveAsUtf8.toString(), QMessageBox::AcceptRole);
  QPushButton* cancel = box.addButton(captions::Cancel.toString(), QMessageBox::RejectRole);
  box.setDefaultButton(utf8);
  box.setEscapeButton(cancel);
  box.exec();
  return box.clickedButton() == utf8;
}

bool dropCarriageReturns(QWidget* parent, const QString& fileName) {
  QMessageBox box(QMessageBox::Question, captions::ApplicationTitle.toString(),
                  captions::CarriageReturnsDropped.toString().arg(fileName), QMessageBox::NoButton, parent);
  QPushButton* save = box.addButton(captions::SaveWithoutThem.toString(), QMessageBox::AcceptRole);
  QPushButton* cancel = box.addButton(captions::Cancel.toString(), QMessageBox::RejectRole);
  box.setDefaultButton(cancel);
  box.setEscapeButton(cancel);
  box.exec();
  return box.clickedButton() == save;
}

}  // namespace

Dialogs standardDialogs() { return {fileToOpen, fileToSave, unsavedChanges, saveAsUtf8, dropCarriageReturns}; }

}  // namespace gramvik::window
