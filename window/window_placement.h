// Where a second window goes beside the main one: on a side where the
// screen has room for it, at its preferred size or, on a side with less
// room, no smaller than it can be; on none, at either size, where it hides
// the least of the main window.
#pragma once

#include <QRect>
#include <QSize>

namespace gramvik::window {

// `owner` is the main window's frame, `screen` the screen's available
// part; the result is the second window's frame.
QRect placeBeside(const QRect& owner, QSize preferred, QSize least, const QRect& screen);

}  // namespace gramvik::window
