/*
 * Builds and runs the modal box for a failure's message, after withClosingFullStop has finished
 * its sentence.
 */
#include "window/failure_box.h"

#include <QMessageBox>

#include "window/captions.h"

namespace gramvik::window {

QString withClosingFullStop(const QString& message) {
  if (message.isEmpty() || message.back() <= u'.') return message;
  return message + u'.';
}

QMessageBox* newFailureBox(QWidget* parent, const QString& message) {
  auto* box = new QMessageBox(QMessageBox::Critical, captions::ApplicationTitle.toString(),
                              withClosingFullStop(message), QMessageBox::Ok, parent);
  // The box frees itself once closed, so the pointer is dead after exec returns.
  box->setAttribute(Qt::WA_DeleteOnClose);
  return box;
}

void showFailureBox(QWidget* parent, const QString& message) { newFailureBox(parent, message)->exec(); }

}  // namespace gramvik::window
