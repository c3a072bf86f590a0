/*
 * Turns Windows-1251 into UTF-8 and back. The way to UTF-8 copies ASCII runs whole and looks the
 * other bytes up in a table built at compile time; the way back decodes a code point at a time and
 * searches the upper half of the character table, sorted by code point. Both ways derive from
 * Windows1251CodePoints.
 */
#include "text/windows1251.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "text/utf8.h"

namespace gramvik {
namespace {

// Each byte's UTF-8, copied as four bytes whatever its length.
struct Sequence {
  char bytes[4];
  std::size_t length;
};

constexpr auto Utf8Sequences = [] {
  std::array<Sequence, 256> table{};
  for (std::size_t byte = 0; byte < 256; ++byte) {
    const char32_t c = Windows1251CodePoints[byte];
    Sequence& s = table[byte];
    if (c < 0x80) {
      s = {{static_cast<char>(c)}, 1};
    } else if (c < 0x800) {
      s = {{static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))}, 2};
    } else {
      s = {{static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
            static_cast<char>(0x80 | (c & 0x3F))},
           3};
    }
  }
  return table;
}();

}  // namespace

void appendWindows1251AsUtf8(std::string_view bytes, std::string& out) {
  // No byte takes more than three bytes of UTF-8, and each sequence is
  // copied as four, hence the slack.
  const std::size_t start = out.size();
  // For 10 bytes this makes room for 34: the last character starts at offset 27 at most, and its
  // four-byte copy ends at 31.
  out.resize(start + 3 * bytes.size() + 4);
  char* o = out.data() + start;
  while (!bytes.empty()) {
    const std::size_t ascii = asciiPrefix(bytes);
    std::memcpy(o, bytes.data(), ascii);
    o += ascii;
    bytes.remove_prefix(ascii);
    for (; !bytes.empty() && static_cast<unsigned char>(bytes.front()) >= 0x80; bytes.remove_prefix(1)) {
      const Sequence& sequence = Utf8Sequences[static_cast<unsigned char>(bytes.front())];
      // A copy of fixed size needs no branch on the length; what it writes beyond the sequence is
      // overwritten by the next one or cut off by the last resize().
      std::memcpy(o, sequence.bytes, 4);
      o += sequence.length;
    }
  }
  out.resize(static_cast<std::size_t>(o - out.data()));
}

void windows1251ToUtf8(std::string_view bytes, std::string& out) {
  out.clear();
  appendWindows1251AsUtf8(bytes, out);
}

std::optional<std::string> utf8ToWindows1251(std::string_view utf8) {
  static const auto Windows1251Bytes = [] {
    std::array<std::pair<char32_t, unsigned char>, 128> upper{};
    for (std::size_t byte = 128; byte < 256; ++byte)
      upper[byte - 128] = {Windows1251CodePoints[byte], static_cast<unsigned char>(byte)};
    std::sort(upper.begin(), upper.end());
    return upper;
  }();
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const char32_t c = nextCodePoint(utf8, i);
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
      continue;
    }
    // Paired with 0, the code point sorts no later than its own entry, so the search lands on that
    // entry if there is one.
    const auto found =
        std::lower_bound(Windows1251Bytes.begin(), Windows1251Bytes.end(), std::pair<char32_t, unsigned char>{c, 0});
    if (found == Windows1251Bytes.end() || found->first != c) return std::nullopt;
    out.push_back(static_cast<char>(found->second));
  }
  return out;
}

}  // namespace gramvik
