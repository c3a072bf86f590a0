#include "checker/symbol_segment.h"

#include <cstring>
#include <limits>
#include <stdexcept>

namespace gramvik {

void SymbolSegment::append(std::string_view text) {
  if (chars_.size() + text.size() > std::numeric_limits<std::uint32_t>::max())
    throw std::length_error("a table piece longer than 4 GiB");
  chars_.append(text);
  ends_.push_back(static_cast<std::uint32_t>(chars_.size()));
}

void SymbolSegment::keepOnly(const std::vector<std::uint8_t>& kept) {
  std::size_t count = 0, end = 0;
  for (std::size_t position = 0; position < size(); ++position) {
    if (!kept[position]) continue;
    const std::string_view entry = (*this)[position];
    std::memmove(chars_.data() + end, entry.data(), entry.size());
    end += entry.size();
    ends_[count++] = static_cast<std::uint32_t>(end);
  }
  chars_.resize(end);
  ends_.resize(count);
}

// A copy of the exact size, rather than shrink_to_fit, which may keep the
// room when memory is short and so hide that it is.
void SymbolSegment::shrinkToFit() {
  std::string(chars_).swap(chars_);
  std::vector<std::uint32_t>(ends_).swap(ends_);
}

}  // namespace gramvik
