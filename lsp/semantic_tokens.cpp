/*
 * Turns the occurrences the line index holds into one flat array of numbers in document order, and
 * gives the legend that explains them. The set of defined names is gathered once for the document;
 * each occurrence is then classified against it and placed relative to the token before.
 */
#include "lsp/semantic_tokens.h"

#include <array>
#include <cstdint>
#include <vector>

#include "checker/check_result.h"

namespace gramvik::lsp {
namespace {

enum class TokenType : std::uint8_t { DefinedName, UndefinedName, Terminal, ServiceWord };
constexpr std::array<const char*, 4> TokenTypeNames = {"function", "variable", "string", "keyword"};  // ORDER TokenType
constexpr unsigned Declaration = 1;  // the first modifier

TokenType typeOf(const Occurrence& o, std::string_view text, const FoldedSet& defined) {
  if (o.kind == OccurrenceKind::Terminal)
    return isServiceWord(text, Encoding::Utf8) ? TokenType::ServiceWord : TokenType::Terminal;
  return defined.contains({text, o.key}) ? TokenType::DefinedName : TokenType::UndefinedName;
}

}  // namespace

Json semanticTokensLegend() {
  // The client reads a token's type as an index into `tokenTypes` and its modifiers as bits, so
  // the value 1, the lowest bit, means "declaration".
  return Json{{"tokenTypes", TokenTypeNames}, {"tokenModifiers", Json::array({"declaration"})}};
}

// Each token is five numbers: its line less the previous token's, its
// start less the previous start on the same line, its length, its type
// and its modifiers.
Json semanticTokensOf(const Document& document, PositionEncoding encoding) {
  const FoldedSet defined = document.symbols().definedNames();
  std::vector<std::size_t> data;
  std::size_t previousLine = 0, previousStart = 0;
  for (std::size_t line = 0; line < document.index.lineCount(); ++line) {
    const std::vector<Occurrence>& occurrences = document.index.line(line).occurrences;
    if (occurrences.empty()) continue;
    const std::string_view text = document.text.line(line);
    LineColumns columns(text, encoding);
    for (const Occurrence& o : occurrences) {
      const std::size_t start = columns.characterOf(o.columns.begin);
      const std::size_t end = columns.characterOf(o.columns.end);
      data.insert(data.end(), {line - previousLine, line == previousLine ? start - previousStart : start, end - start,
                               static_cast<std::size_t>(typeOf(o, o.textIn(text), defined)),
                               o.kind == OccurrenceKind::Definition ? Declaration : 0});
      previousLine = line;
      previousStart = start;
    }
  }
  return Json{{"data", std::move(data)}};
}

}  // namespace gramvik::lsp
