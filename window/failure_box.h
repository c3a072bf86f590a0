// How a failure that ends a command reaches the user: a modal box titled
// with the application title, the failure's message, the error icon and
// one OK button.
#pragma once

#include <QString>
#include <QWidget>

namespace gramvik::window {

// The message as the box shows it: a full stop is added after a last
// character beyond the full stop in code order (a letter, a digit, "?"),
// and nothing after a full stop, a parenthesis, a blank or an empty message.
QString withClosingFullStop(const QString& message);

// Shows the box and waits until the user closes it.
void showFailureBox(QWidget* parent, const QString& message);

}  // namespace gramvik::window
