// One line of a grammar checked on its own: its faults, the name it
// defines, and the symbols of its right part, each with its column span
// when asked for. A run over a grammar is the join of its lines' results in
// order (joinLines), which is exactly what the check of the whole gives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "checker/check_result.h"
#include "checker/fault.h"
#include "checker/thread_pool.h"

namespace gramvik {

enum class SymbolKind : std::uint8_t {
  Name,
  Terminal,  // its text without the quotes; its span includes them
  Bar,
  OpeningBracket,
  ClosingBracket,
  OpeningBrace,
  ClosingBrace,
  FullStop,
};

struct LineSymbol {
  SymbolKind kind = SymbolKind::Name;
  Span span;         // when positions are kept
  std::string text;  // UTF-8, for a name or a terminal
  friend bool operator==(const LineSymbol&, const LineSymbol&) = default;
};

struct DefinedName {
  std::string text;
  Span span;                     // when positions are kept
  std::size_t equalsColumn = 0;  // of its "=", when positions are kept
  friend bool operator==(const DefinedName&, const DefinedName&) = default;
};

struct LineResult {
  std::size_t line = 0;
  std::vector<Fault> faults;  // at most two
  // The name, once its "=" was accepted: also on a line whose right part
  // then has a fault.
  std::optional<DefinedName> defined;
  // The names and terminals of the right part in order, up to a fault that
  // stopped the scan; with positions kept, also "|", brackets, braces and
  // the closing ".", so that the right part can be read as a tree.
  std::vector<LineSymbol> symbols;
  friend bool operator==(const LineResult&, const LineResult&) = default;
};

// Kept, the symbols have their spans, and "|", brackets, braces and the
// closing "." are among them; without punctuation, only the names and the
// terminals are, with their spans, as the cross-check and the marks of
// its faults and names need them.
enum class Positions { Dropped, Kept, WithoutPunctuation };

// `line` is UTF-8; a malformed sequence in it counts as one U+FFFD.
LineResult checkRuleLine(std::string_view line, std::size_t lineNumber, Positions positions = Positions::Kept);

// The check of the grammar whose lines gave `lines`, numbered from 1 with
// none left out: each line's number is its place in `lines`, whatever
// number it was checked with, so that results kept from one check to the
// next need no renumbering when lines come and go above them. The
// undefined names' spans need positions kept.
CheckResult joinLines(const std::vector<LineResult>& lines);
// The same, the lines joined in chunks of `linesAChunk` on the pool.
CheckResult joinLines(const std::vector<LineResult>& lines, ThreadPool& pool, std::size_t linesAChunk = 8192);

}  // namespace gramvik
