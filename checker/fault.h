// A fault of the grammar as a value: what it is, the line it is on, and the
// characters it covers. Texts are rendered from these at the edge, by
// error_lines.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace gramvik {

enum class FaultCode : std::uint8_t {
  // The balance counts of a line, in the order they are tested.
  UnbalancedBraces,
  UnbalancedBrackets,
  OddQuotes,
  // The rule-line scanner.
  BadIdentifier,       // a letter or digit after a blank in the left part
  LeadingDigit,        // a left-part name that starts with a digit
  NoLeftPart,          // "=" with no name before it
  BadLeftCharacter,    // any other character in the left part
  NoRightPart,         // the character after "=" is the line's last
  BadGrouping,         // "]" or "}" that closes no group of its kind
  BadRightCharacter,   // a digit, "=" or other character in the right part
  TrailingCharacters,  // anything after the closing "."
  NoEndOfDefinition,   // the line ends before its "."
  // The cross-check: a name used in a right part and defined nowhere.
  UndefinedName,
};

inline constexpr std::size_t FaultCodeCount = static_cast<std::size_t>(FaultCode::UndefinedName) + 1;

// Characters of a line, by 1-based column counted in code points; `end` is
// the column after the last one, so an empty span has end == begin.
struct Span {
  std::size_t begin = 0;
  std::size_t end = 0;
  friend bool operator==(const Span&, const Span&) = default;
};

struct Fault {
  FaultCode code = FaultCode::NoEndOfDefinition;
  std::size_t line = 0;      // 1-based
  std::optional<Span> span;  // none for the balance counts, which speak of the whole line
  friend bool operator==(const Fault&, const Fault&) = default;
};

}  // namespace gramvik
