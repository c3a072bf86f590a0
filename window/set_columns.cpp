/*
 * Raises both widths to the least one, then either shares out the spare room or scales the two
 * down to fit.
 */
#include "window/set_columns.h"

#include <algorithm>

namespace gramvik::window {

std::pair<int, int> setColumnWidths(int first, int follow, int room, int least) {
  first = std::max(first, least);
  follow = std::max(follow, least);
  if (first + follow <= room) {
    const int left = room - first - follow;
    // An odd spare unit goes to the second: 50 and 80 in 151 leave 21 and become 60 and 91.
    return {first + left / 2, follow + left - left / 2};
  }
  // Room for two least widths is taken even when there is less, which also keeps the bounds of the
  // clamp in order.
  const int shared = std::max(room, 2 * least);
  // Widths 300 and 100 in a room of 200, with a least of 60, give 150, held to 140 so that the
  // other keeps 60. The product is taken in long long, as it could overflow an int.
  const int firstShare =
      std::clamp(static_cast<int>(static_cast<long long>(shared) * first / (first + follow)), least, shared - least);
  return {firstShare, shared - firstShare};
}

}  // namespace gramvik::window
