// How the scanner reads the characters of a line in each encoding: the
// class of the character at a byte offset and where the next one starts,
// and the column of an offset. Windows-1251 is read as it is, one byte a
// character; UTF-8 takes short ways for ASCII and two-byte Cyrillic.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "checker/character_class.h"
#include "text/case_fold.h"
#include "text/encoding.h"
#include "text/utf8.h"

namespace gramvik {

namespace detail {

#if defined(__SSE2__)
// A bit for each of sixteen bytes that is a name byte: an ASCII letter, a
// digit or "_", and with `upperHalfIsLetter` any byte from 0xC0 (А-я in
// Windows-1251).
template <bool upperHalfIsLetter>
inline unsigned nameByteBits(__m128i b) noexcept {
  // Signed compares order ASCII as it is; bytes of the upper half are negative.
  const __m128i folded = _mm_or_si128(b, _mm_set1_epi8(0x20));  // A-Z to a-z
  __m128i name =
      _mm_and_si128(_mm_cmpgt_epi8(folded, _mm_set1_epi8('a' - 1)), _mm_cmplt_epi8(folded, _mm_set1_epi8('z' + 1)));
  name = _mm_or_si128(
      name, _mm_and_si128(_mm_cmpgt_epi8(b, _mm_set1_epi8('0' - 1)), _mm_cmplt_epi8(b, _mm_set1_epi8('9' + 1))));
  name = _mm_or_si128(name, _mm_cmpeq_epi8(b, _mm_set1_epi8('_')));
  if constexpr (upperHalfIsLetter)
    name = _mm_or_si128(
        name, _mm_cmpgt_epi8(_mm_xor_si128(b, _mm_set1_epi8(static_cast<char>(0x80))), _mm_set1_epi8(0xC0 - 0x80 - 1)));
  return static_cast<unsigned>(_mm_movemask_epi8(name));
}
#endif

// The length of the run of name bytes at `s`, sixteen at a time while
// sixteen bytes are there (see nameByteBits).
template <bool upperHalfIsLetter>
inline std::size_t nameBytesAtOnce(const unsigned char* s, std::size_t size) noexcept {
  std::size_t n = 0;
#if defined(__SSE2__)
  for (; n + 16 <= size; n += 16) {
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + n));
    const unsigned others = ~nameByteBits<upperHalfIsLetter>(b) & 0xFFFF;
    if (others != 0) return n + static_cast<std::size_t>(__builtin_ctz(others));
  }
#endif
  (void)s;
  (void)size;
  return n;
}

// The length of the run of name characters at `s` in UTF-8, sixteen bytes
// at a time while seventeen are there: ASCII letters, digits and "_", and
// А-я as D0 90 to D1 8F. `s` is the start of a character, and so is the end
// of the run.
inline std::size_t utf8NameBytesAtOnce(const unsigned char* s, std::size_t size) noexcept {
  std::size_t n = 0;
#if defined(__SSE2__)
  unsigned trailFirst = 0;  // the block before ended on a letter's first byte
  for (; n + 17 <= size; n += 16) {
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + n));
    // With the top bit flipped, trail bytes 80-BF compare as 0x00-0x3F.
    const __m128i t = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + n + 1)),
                                    _mm_set1_epi8(static_cast<char>(0x80)));
    const __m128i firstOfD0 =
        _mm_and_si128(_mm_cmpeq_epi8(b, _mm_set1_epi8(static_cast<char>(0xD0))),
                      _mm_and_si128(_mm_cmpgt_epi8(t, _mm_set1_epi8(0x0F)), _mm_cmplt_epi8(t, _mm_set1_epi8(0x40))));
    const __m128i firstOfD1 =
        _mm_and_si128(_mm_cmpeq_epi8(b, _mm_set1_epi8(static_cast<char>(0xD1))),
                      _mm_and_si128(_mm_cmpgt_epi8(t, _mm_set1_epi8(-1)), _mm_cmplt_epi8(t, _mm_set1_epi8(0x10))));
    const unsigned first = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(firstOfD0, firstOfD1)));
    const unsigned name = nameByteBits<false>(b) | first | (first << 1) | trailFirst;
    const unsigned others = ~name & 0xFFFF;
    if (others != 0) return n + static_cast<std::size_t>(__builtin_ctz(others));
    trailFirst = (first >> 15) & 1;
  }
  n += trailFirst;
#endif
  (void)s;
  (void)size;
  return n;
}

inline constexpr auto Windows1251NameBytes = [] {
  std::array<bool, 256> table{};
  for (std::size_t byte = 0; byte < table.size(); ++byte) {
    const CharClass k = Windows1251Classes[byte];
    table[byte] = k == CharClass::Letter || k == CharClass::Digit;
  }
  return table;
}();

}  // namespace detail

struct Windows1251Characters {
  static constexpr Encoding encoding = Encoding::Windows1251;

  // Where the run of name characters (letters and digits) from `from` ends.
  static std::size_t endOfNameRun(std::string_view line, std::size_t from) noexcept {
    const auto* s = reinterpret_cast<const unsigned char*>(line.data());
    from += detail::nameBytesAtOnce<true>(s + from, line.size() - from);
    while (from < line.size() && detail::Windows1251NameBytes[s[from]]) ++from;
    return from;
  }

  static CharClass classAt(std::string_view line, std::size_t offset, std::size_t& next) noexcept {
    next = offset + 1;
    return Windows1251Classes[static_cast<unsigned char>(line[offset])];
  }
  // The 1-based column of the character at each offset asked for.
  class Columns {
   public:
    void reset(std::string_view) noexcept {}
    std::size_t at(std::size_t offset) noexcept { return offset + 1; }
  };
  static std::uint32_t foldedHash(std::string_view text) noexcept { return foldedHashWindows1251(text); }
  static bool equalIgnoringCase(std::string_view a, std::string_view b) noexcept {
    return equalIgnoringCaseWindows1251(a, b);
  }
};

struct Utf8Characters {
  static constexpr Encoding encoding = Encoding::Utf8;

  static std::size_t endOfNameRun(std::string_view line, std::size_t from) noexcept {
    const auto* s = reinterpret_cast<const unsigned char*>(line.data());
    from += detail::utf8NameBytesAtOnce(s + from, line.size() - from);
    while (from < line.size()) {
      if (s[from] < 0x80) {
        if (!detail::Windows1251NameBytes[s[from]]) break;
        ++from;
      } else if (from + 1 < line.size() && isCyrillicLetter(s[from], s[from + 1])) {
        from += 2;
      } else {
        break;
      }
    }
    return from;
  }

  static CharClass classAt(std::string_view line, std::size_t offset, std::size_t& next) noexcept {
    const auto lead = static_cast<std::uint8_t>(line[offset]);
    if (lead < 0x80) {
      next = offset + 1;
      return classOf(lead);
    }
    if (offset + 1 < line.size() && isCyrillicLetter(lead, static_cast<std::uint8_t>(line[offset + 1]))) {
      next = offset + 2;
      return CharClass::Letter;
    }
    next = offset;
    nextCodePoint(line, next);
    return CharClass::Other;
  }
  // Offsets are asked for from left to right, so that counting the whole
  // line costs one pass however many columns are asked for.
  class Columns {
   public:
    void reset(std::string_view line) noexcept {
      line_ = line;
      offset_ = 0;
      column_ = 1;
    }
    std::size_t at(std::size_t offset) noexcept {
      if (offset < offset_) reset(line_);
      column_ += codePointCount(line_.substr(offset_, offset - offset_));
      offset_ = offset;
      return column_;
    }

   private:
    std::string_view line_;
    std::size_t offset_ = 0;
    std::size_t column_ = 1;
  };

  // А-я are D0 90 to D1 8F; no other sequence reads as a letter.
  static bool isCyrillicLetter(std::uint8_t lead, std::uint8_t trail) noexcept {
    return (lead == 0xD0 && trail >= 0x90 && trail <= 0xBF) || (lead == 0xD1 && trail >= 0x80 && trail <= 0x8F);
  }
  static std::uint32_t foldedHash(std::string_view text) noexcept { return gramvik::foldedHash(text); }
  static bool equalIgnoringCase(std::string_view a, std::string_view b) noexcept {
    return gramvik::equalIgnoringCase(a, b);
  }
};

}  // namespace gramvik
