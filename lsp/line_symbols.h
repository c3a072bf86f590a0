// The names and terminals of one line, with their places, as the check's
// scan of the line finds them: the name a rule line defines, the names its
// right part uses and its terminals, up to a fault that stopped the scan.
// Definition, references, rename, symbols, colours and completion are all
// answered from these.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "checker/fault.h"

namespace gramvik::lsp {

enum class OccurrenceKind : std::uint8_t { Definition, Use, Terminal };

struct Occurrence {
  OccurrenceKind kind = OccurrenceKind::Use;
  std::uint32_t key = 0;  // the hash of its text, case folded
  Span columns;           // a terminal's with its quotes
  // Its text in the line's bytes: a name, or a terminal without its quotes.
  std::uint32_t textBegin = 0;
  std::uint32_t textSize = 0;

  std::string_view textIn(std::string_view line) const noexcept { return line.substr(textBegin, textSize); }
  friend bool operator==(const Occurrence&, const Occurrence&) = default;
};

struct LineSymbols {
  std::vector<Occurrence> occurrences;  // from left to right, so the definition first
  friend bool operator==(const LineSymbols&, const LineSymbols&) = default;
};

// `line` is well-formed UTF-8, without its line end.
LineSymbols symbolsOf(std::string_view line);

}  // namespace gramvik::lsp
