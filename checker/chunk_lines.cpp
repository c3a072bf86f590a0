#include "checker/chunk_lines.h"

#include <cstring>

namespace gramvik {

std::string_view withoutCarriageReturns(std::string_view line, std::string& scratch) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  const void* cr = std::memchr(line.data(), '\r', line.size());
  if (cr == nullptr) return line;
  scratch.assign(line.data(), static_cast<std::size_t>(static_cast<const char*>(cr) - line.data()));
  for (char c : line.substr(scratch.size()))
    if (c != '\r') scratch.push_back(c);
  return scratch;
}

}  // namespace gramvik
