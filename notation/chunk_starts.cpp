/*
 * Cuts a text after line feeds into chunks of at least the wanted size, except perhaps the last.
 */
#include "notation/chunked_reading.h"

namespace gramvik::notation {

std::vector<std::size_t> chunkStarts(std::string_view text, std::size_t chunkBytes) {
  std::vector<std::size_t> starts{0};
  while (starts.back() < text.size()) {
    const std::size_t wanted = starts.back() + std::max<std::size_t>(chunkBytes, 1);
    if (wanted >= text.size()) break;
    // "ab\ncd\n" with chunkBytes 2 gives 0, 3, 6; empty text gives 0, 0.
    const std::size_t feed = text.find('\n', wanted - 1);
    if (feed == std::string_view::npos || feed + 1 >= text.size()) break;
    starts.push_back(feed + 1);
  }
  starts.push_back(text.size());
  return starts;
}

}  // namespace gramvik::notation
