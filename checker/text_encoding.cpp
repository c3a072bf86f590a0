#include "checker/text_encoding.h"

#include <unicode/ucnv.h>
#include <unicode/utf8.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace gramvik {
namespace {

constexpr std::uint32_t ReplacementCharacter = 0xFFFD;

bool isAscii(char b) noexcept { return static_cast<unsigned char>(b) < 0x80; }

// The length of the run of ASCII bytes at the start of `bytes`, eight at a time.
std::size_t asciiPrefix(std::string_view bytes) noexcept {
  std::size_t i = 0;
  for (std::uint64_t word; i + 8 <= bytes.size(); i += 8) {
    std::memcpy(&word, bytes.data() + i, 8);
    if (word & 0x8080808080808080ULL) break;
  }
  while (i < bytes.size() && isAscii(bytes[i])) ++i;
  return i;
}

void appendCodePoint(std::uint32_t c, std::string& out) {
  std::uint8_t units[U8_MAX_LENGTH];
  std::size_t length = 0;
  if (c > 0x10FFFF || U_IS_SURROGATE(c)) c = ReplacementCharacter;
  U8_APPEND_UNSAFE(units, length, c);
  out.append(reinterpret_cast<const char*>(units), length);
}

// Windows-1251 as ICU knows it, asked once for each of the 256 bytes: a
// table that turns a byte into its UTF-8 at the speed of a look-up.
class Windows1251Table {
 public:
  struct Sequence {
    char bytes[4];
    std::size_t length;
  };

  Windows1251Table() {
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open("windows-1251", &status);
    if (U_FAILURE(status)) throw std::runtime_error("ICU has no windows-1251 converter");
    for (unsigned byte = 0; byte < 256; ++byte) {
      const char in = static_cast<char>(byte);
      UChar units[2] = {};
      status = U_ZERO_ERROR;
      const int32_t length = ucnv_toUChars(converter, units, 2, &in, 1, &status);
      std::string utf8;
      appendCodePoint(U_SUCCESS(status) && length == 1 ? units[0] : ReplacementCharacter, utf8);
      utf8.copy(sequences_[byte].bytes, utf8.size());
      sequences_[byte].length = utf8.size();
    }
    ucnv_close(converter);
  }
  const Sequence& operator[](char byte) const noexcept { return sequences_[static_cast<unsigned char>(byte)]; }

 private:
  std::array<Sequence, 256> sequences_{};
};

void windows1251ToUtf8(std::string_view bytes, std::string& out) {
  static const Windows1251Table table;
  // No byte takes more than three bytes of UTF-8; a long line is measured
  // first rather than given room for three times its length. Each sequence
  // is copied as four bytes, whatever its length, hence the slack.
  constexpr std::size_t LongLine = std::size_t{1} << 16;
  std::size_t room = 3 * bytes.size();
  if (bytes.size() > LongLine) {
    room = 0;
    for (std::string_view rest = bytes; !rest.empty();) {
      const std::size_t ascii = asciiPrefix(rest);
      room += ascii;
      rest.remove_prefix(ascii);
      for (; !rest.empty() && !isAscii(rest.front()); rest.remove_prefix(1)) room += table[rest.front()].length;
    }
  }
  out.resize(room + 4);
  char* o = out.data();
  while (!bytes.empty()) {
    const std::size_t ascii = asciiPrefix(bytes);
    std::memcpy(o, bytes.data(), ascii);
    o += ascii;
    bytes.remove_prefix(ascii);
    for (; !bytes.empty() && !isAscii(bytes.front()); bytes.remove_prefix(1)) {
      const Windows1251Table::Sequence& sequence = table[bytes.front()];
      std::memcpy(o, sequence.bytes, 4);
      o += sequence.length;
    }
  }
  out.resize(static_cast<std::size_t>(o - out.data()));
}

}  // namespace

void repairUtf8(std::string_view bytes, std::string& out) {
  out.clear();
  const auto* s = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const std::int64_t length = static_cast<std::int64_t>(bytes.size());
  for (std::int64_t i = 0; i < length;) {
    const std::int64_t start = i;
    UChar32 c = 0;
    U8_NEXT(s, i, length, c);
    if (c < 0)
      appendCodePoint(ReplacementCharacter, out);
    else
      out.append(bytes.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(i - start)));
  }
}

void toUtf8(std::string_view bytes, Encoding encoding, std::string& out) {
  if (encoding == Encoding::Windows1251) {
    windows1251ToUtf8(bytes, out);
  } else if (isWellFormedUtf8(bytes)) {
    out.assign(bytes);
  } else {
    repairUtf8(bytes, out);
  }
}

bool isWellFormedUtf8(std::string_view bytes) noexcept {
  const auto* s = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const std::int64_t length = static_cast<std::int64_t>(bytes.size());
  for (std::int64_t i = 0; i < length;) {
    if (s[i] < 0x80) {
      i += static_cast<std::int64_t>(asciiPrefix(bytes.substr(static_cast<std::size_t>(i))));
      continue;
    }
    if (s[i] >= 0xC2 && s[i] <= 0xDF && i + 1 < length && U8_IS_TRAIL(s[i + 1])) {
      i += 2;  // two bytes: all of Cyrillic
      continue;
    }
    UChar32 c = 0;
    U8_NEXT(s, i, length, c);
    if (c < 0) return false;
  }
  return true;
}

std::size_t codePointCount(std::string_view utf8) noexcept {
  std::size_t count = 0;
  for (char b : utf8) count += !U8_IS_TRAIL(static_cast<std::uint8_t>(b));
  return count;
}

}  // namespace gramvik
