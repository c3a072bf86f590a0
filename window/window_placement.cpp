#include "window/window_placement.h"

#include <algorithm>
#include <array>
#include <optional>

namespace gramvik::window {
namespace {

constexpr int Gap = 8;

qint64 areaOf(const QRect& rect) { return rect.isEmpty() ? 0 : qint64{rect.width()} * rect.height(); }

// Moved into the screen as far as it fits there.
QRect within(QRect rect, const QRect& screen) {
  rect.moveLeft(std::clamp(rect.left(), screen.left(), std::max(screen.left(), screen.right() - rect.width() + 1)));
  rect.moveTop(std::clamp(rect.top(), screen.top(), std::max(screen.top(), screen.bottom() - rect.height() + 1)));
  return rect;
}

enum class Side { Right, Left, Below, Above };

// The room between the owner and the screen's edge on one side.
int roomOn(Side side, const QRect& owner, const QRect& screen) {
  switch (side) {
    case Side::Right: return screen.right() - owner.right() - Gap;
    case Side::Left: return owner.left() - screen.left() - Gap;
    case Side::Below: return screen.bottom() - owner.bottom() - Gap;
    case Side::Above: return owner.top() - screen.top() - Gap;
  }
  return 0;
}

// The window on that side, level with the owner, in the room there.
std::optional<QRect> besideOn(Side side, const QRect& owner, QSize size, QSize least, const QRect& screen) {
  const bool across = side == Side::Right || side == Side::Left;
  const int room = roomOn(side, owner, screen);
  if (room < (across ? least.width() : least.height())) return std::nullopt;
  if (across)
    size.setWidth(std::min(size.width(), room));
  else
    size.setHeight(std::min(size.height(), room));
  QRect rect(QPoint(), size);
  switch (side) {
    case Side::Right: rect.moveTopLeft({owner.right() + 1 + Gap, owner.top()}); break;
    case Side::Left: rect.moveTopRight({owner.left() - 1 - Gap, owner.top()}); break;
    case Side::Below: rect.moveTopLeft({owner.left(), owner.bottom() + 1 + Gap}); break;
    case Side::Above: rect.moveBottomLeft({owner.left(), owner.top() - 1 - Gap}); break;
  }
  return within(rect, screen);
}

}  // namespace

QRect placeBeside(const QRect& owner, QSize preferred, QSize least, const QRect& screen) {
  const QSize size = preferred.boundedTo(screen.size());
  least = least.boundedTo(size);
  constexpr std::array Sides{Side::Right, Side::Left, Side::Below, Side::Above};
  for (const Side side : Sides)
    if (const std::optional<QRect> beside = besideOn(side, owner, size, least, screen)) return *beside;
  // No side has room: of the places at the owner's sides and the screen's
  // corners, at either size, the one that hides the least of the owner;
  // of two that hide as much, the larger.
  QRect best;
  qint64 hiddenLeast = -1;
  for (const QSize tried : {size, least}) {
    const std::array<QPoint, 8> corners{QPoint(owner.right() + 1 + Gap, owner.top()),
                                        QPoint(owner.left() - tried.width() - Gap, owner.top()),
                                        QPoint(owner.left(), owner.bottom() + 1 + Gap),
                                        QPoint(owner.left(), owner.top() - tried.height() - Gap),
                                        screen.topRight() - QPoint(tried.width() - 1, 0),
                                        screen.topLeft(),
                                        screen.bottomRight() - QPoint(tried.width() - 1, tried.height() - 1),
                                        screen.bottomLeft() - QPoint(0, tried.height() - 1)};
    for (const QPoint& corner : corners) {
      const QRect rect = within(QRect(corner, tried), screen);
      const qint64 hidden = areaOf(rect & owner);
      if (hiddenLeast < 0 || hidden < hiddenLeast) {
        best = rect;
        hiddenLeast = hidden;
      }
    }
  }
  return best;
}

}  // namespace gramvik::window
