// How the scanner reads the characters of a line in each encoding: the
// class of the character at a byte offset and where the next one starts,
// and the column of an offset. Windows-1251 is read as it is, one byte a
// character; UTF-8 takes short ways for ASCII and two-byte Cyrillic.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "checker/character_class.h"
#include "text/case_fold.h"
#include "text/encoding.h"
#include "text/utf8.h"

namespace gramvik {

namespace detail {

inline constexpr auto kWindows1251NameBytes = [] {
  std::array<bool, 256> table{};
  for (std::size_t byte = 0; byte < table.size(); ++byte) {
    const CharClass k = kWindows1251Classes[byte];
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
    while (from < line.size() && detail::kWindows1251NameBytes[s[from]]) ++from;
    return from;
  }

  static CharClass classAt(std::string_view line, std::size_t offset, std::size_t& next) noexcept {
    next = offset + 1;
    return kWindows1251Classes[static_cast<unsigned char>(line[offset])];
  }
  // The 1-based column of the character at each offset asked for.
  class Columns {
   public:
    void reset(std::string_view) noexcept {}
    std::size_t at(std::size_t offset) noexcept { return offset + 1; }
  };
  static bool longerThanOneCharacter(std::string_view text) noexcept { return text.size() > 1; }
  static std::uint32_t foldedHash(std::string_view text) noexcept { return foldedHashWindows1251(text); }
  static bool equalIgnoringCase(std::string_view a, std::string_view b) noexcept {
    return equalIgnoringCaseWindows1251(a, b);
  }
};

struct Utf8Characters {
  static constexpr Encoding encoding = Encoding::Utf8;

  static std::size_t endOfNameRun(std::string_view line, std::size_t from) noexcept {
    const auto* s = reinterpret_cast<const unsigned char*>(line.data());
    while (from < line.size()) {
      if (s[from] < 0x80) {
        if (!detail::kWindows1251NameBytes[s[from]]) break;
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
  static bool longerThanOneCharacter(std::string_view text) noexcept { return longerThanOneCodePoint(text); }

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
