/*
 * Runs the checker's scan over a single line and turns what it found into compact occurrences.
 * Each holds the folded hash, the columns and the place of the text in bytes, so no text is
 * copied.
 */
#include "lsp/line_symbols.h"

#include "checker/line_result.h"
#include "lsp/position_encoding.h"
#include "text/case_fold.h"

namespace gramvik::lsp {
namespace {

Occurrence occurrenceOf(OccurrenceKind kind, std::string_view text, Span columns, LineColumns& bytes) {
  // A terminal's text starts after its opening quote.
  const std::size_t begin = bytes.byteOf(columns.begin) + (kind == OccurrenceKind::Terminal ? 1 : 0);
  // For a terminal "ab" whose opening quote is at byte 4, the text begins at 5 with size 2, while
  // `columns` still spans the quotes.
  return {kind, foldedHash(text), columns, static_cast<std::uint32_t>(begin), static_cast<std::uint32_t>(text.size())};
}

}  // namespace

LineSymbols symbolsOf(std::string_view line) {
  const LineResult result = checkRuleLine(line, 1, Positions::Kept);
  LineSymbols symbols;
  LineColumns bytes(line, PositionEncoding::Utf8);
  if (result.defined)
    symbols.occurrences.push_back(
        occurrenceOf(OccurrenceKind::Definition, result.defined->text, result.defined->span, bytes));
  for (const LineSymbol& symbol : result.symbols) {
    if (symbol.kind == SymbolKind::Name)
      symbols.occurrences.push_back(occurrenceOf(OccurrenceKind::Use, symbol.text, symbol.span, bytes));
    else if (symbol.kind == SymbolKind::Terminal)
      symbols.occurrences.push_back(occurrenceOf(OccurrenceKind::Terminal, symbol.text, symbol.span, bytes));
  }
  return symbols;
}

}  // namespace gramvik::lsp
