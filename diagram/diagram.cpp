#include "diagram/diagram.h"

#include <cmath>

namespace gramvik::diagram {

ArcAngles anglesOf(const Arc& arc) noexcept {
  // y grows downwards on the screen: a point above the centre is at 90.
  const double dx = arc.from.x - arc.center.x, dy = arc.from.y - arc.center.y;
  const double start = std::abs(dx) >= std::abs(dy) ? (dx > 0 ? 0 : 180) : (dy < 0 ? 90 : 270);
  return {start, arc.clockwise ? -90.0 : 90.0};
}

}  // namespace gramvik::diagram
