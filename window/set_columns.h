// How the two set columns of the rules table, FIRST and FOLLOW, share the
// room the other columns leave: each as wide as its widest entry when there
// is room for both, with what room is left shared between them, so that
// none stays empty; else the room shared in proportion to those widths,
// neither narrower than `least`, the rest of a set cut short (its tooltip
// shows it whole).
#pragma once

#include <utility>

namespace gramvik::window {

std::pair<int, int> setColumnWidths(int first, int follow, int room, int least);

}  // namespace gramvik::window
