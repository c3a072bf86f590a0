#include "checker/text_encoding.h"

#include <unicode/ucnv.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>

namespace gramvik {
namespace {

using ByteTable = std::array<char32_t, 256>;

// ICU knows Windows-1251; asking it once for each of the 256 bytes gives a
// table that decodes at the speed of an array look-up.
ByteTable makeWindows1251Table() {
  UErrorCode status = U_ZERO_ERROR;
  UConverter* converter = ucnv_open("windows-1251", &status);
  if (U_FAILURE(status)) throw std::runtime_error("ICU has no windows-1251 converter");
  ByteTable table{};
  for (unsigned byte = 0; byte < table.size(); ++byte) {
    const char in = static_cast<char>(byte);
    UChar units[2] = {};
    status = U_ZERO_ERROR;
    const int32_t length = ucnv_toUChars(converter, units, 2, &in, 1, &status);
    table[byte] = (U_SUCCESS(status) && length == 1) ? char32_t{units[0]} : U'\uFFFD';
  }
  ucnv_close(converter);
  return table;
}

const ByteTable& windows1251Table() {
  static const ByteTable table = makeWindows1251Table();
  return table;
}

void decodeWindows1251(std::string_view bytes, std::u32string& out) {
  const ByteTable& table = windows1251Table();
  out.resize(bytes.size());
  std::transform(bytes.begin(), bytes.end(), out.begin(),
                 [&table](char b) { return table[static_cast<unsigned char>(b)]; });
}

void decodeUtf8(std::string_view bytes, std::u32string& out) {
  out.clear();
  const auto* s = reinterpret_cast<const uint8_t*>(bytes.data());
  const int64_t length = static_cast<int64_t>(bytes.size());
  for (int64_t i = 0; i < length;) {
    UChar32 c = 0;
    U8_NEXT_OR_FFFD(s, i, length, c);
    out.push_back(static_cast<char32_t>(c));
  }
}

}  // namespace

void decode(std::string_view bytes, Encoding encoding, std::u32string& out) {
  if (encoding == Encoding::Windows1251)
    decodeWindows1251(bytes, out);
  else
    decodeUtf8(bytes, out);
}

void appendUtf8(std::u32string_view text, std::string& out) {
  std::size_t size = out.size();
  out.resize(size + text.size() * U8_MAX_LENGTH);
  auto* s = reinterpret_cast<uint8_t*>(out.data());
  for (char32_t c : text) {
    const bool encodable = c <= 0x10FFFF && !U_IS_SURROGATE(c);
    const std::uint32_t codePoint = encodable ? c : 0xFFFD;
    U8_APPEND_UNSAFE(s, size, codePoint);
  }
  out.resize(size);
}

std::string toUtf8(std::u32string_view text) {
  std::string out;
  appendUtf8(text, out);
  return out;
}

std::u32string fromUtf8(std::string_view text) {
  std::u32string out;
  decodeUtf8(text, out);
  return out;
}

}  // namespace gramvik
