// Numbers as the messages and reports write them: plain decimal.
#pragma once

#include <charconv>
#include <cstddef>
#include <iterator>
#include <string>

namespace gramvik {

inline void appendDecimal(std::size_t n, std::string& out) {
  char digits[24];
  out.append(digits, std::to_chars(std::begin(digits), std::end(digits), n).ptr);
}

}  // namespace gramvik
