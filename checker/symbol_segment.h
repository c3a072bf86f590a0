// Texts back to back in one string, in order, repeats allowed: a piece of
// one of the check's tables, as one chunk of the grammar gave it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gramvik {

class SymbolSegment {
 public:
  std::size_t size() const noexcept { return ends_.size(); }
  bool empty() const noexcept { return ends_.empty(); }
  std::string_view operator[](std::size_t position) const noexcept {
    const std::size_t begin = position == 0 ? 0 : ends_[position - 1];
    return std::string_view(chars_).substr(begin, ends_[position] - begin);
  }

  void append(std::string_view text);
  // Keeps the entries whose flag is set, in their order.
  void keepOnly(const std::vector<std::uint8_t>& kept);
  // Gives back the room that growing left beyond the entries.
  void shrinkToFit();

  friend bool operator==(const SymbolSegment&, const SymbolSegment&) = default;

 private:
  std::string chars_;
  std::vector<std::uint32_t> ends_;  // where each entry ends in chars_
};

}  // namespace gramvik
