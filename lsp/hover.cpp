/*
 * Answers a hover in two steps, so that a caller can learn whether an analysis is needed before it
 * asks for the text. The first step turns the client's position into a symbol of the document and
 * marks it as needing analysis when it is a name some rule defines. The second writes plain text
 * for that symbol by one of three paths, for a terminal, a defined name or an undefined name, and
 * adds the range the text belongs to. Only the path of a defined name reads the analysis.
 */
#include "lsp/hover.h"

#include <string>

#include "analysis/finding_text.h"
#include "checker/check_result.h"
#include "checker/error_lines.h"
#include "lsp/protocol_places.h"
#include "lsp/texts.h"
#include "text/decimal.h"

namespace gramvik::lsp {
namespace {

using analysis::AnalysisResult;
using analysis::TokenId;

// Writes the tokens quoted and parted by commas, with the end of input last and unquoted: two
// tokens a and b with `endOfInput` give "a", "b", then the end's text. The text for the empty set
// stands only when there are neither tokens nor an end of input.
void appendTokens(const AnalysisResult& result, std::span<const TokenId> tokens, bool endOfInput, std::string& out) {
  if (tokens.empty() && !endOfInput) {
    out += texts::EmptySet;
    return;
  }
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (i > 0) out += ", ";
    out += '"';
    out += result.tree.tokens[tokens[i]];
    out += '"';
  }
  if (endOfInput) out.append(tokens.empty() ? "" : ", ").append(texts::EndOfInput);
}

// «Name», then its sets; when the grammar was not analysed, the verdict
// that says why.
std::string ruleText(const Found& found, const AnalysisResult& result) {
  std::string text = "«" + std::string(found.text) + "»\n";
  // The tree is searched only when the grammar was analysed. A result without analysis and a name
  // the tree does not find both give None, and then the last finding is shown, so `findings` must
  // not be empty on that path.
  const analysis::RuleId rule = result.analysed() ? result.tree.findRule(found.text) : analysis::None;
  if (rule == analysis::None) return text + analysis::findingText(result.findings.back(), result);
  const analysis::RuleAnalysis& sets = result.rules[rule];
  text.append(texts::Nullable).append(sets.nullable ? texts::Yes : texts::No).append("\n");
  text += texts::First;
  appendTokens(result, result.tokens(sets.first), false, text);
  text += '\n';
  text += texts::Follow;
  appendTokens(result, result.tokens(sets.follow), sets.followEndOfInput, text);
  return text;
}

std::string terminalText(const Document& document, const Found& found) {
  std::size_t occurrences = 0;
  document.symbols().forEachLike(found, [&occurrences](const Found&) { ++occurrences; });
  std::string text(texts::Terminal);
  text.append("\"").append(found.text).append("\"");
  if (isServiceWord(found.text, Encoding::Utf8)) text += texts::ServiceWord;
  text += texts::Occurrences;
  appendDecimal(occurrences, text);
  return text;
}

}  // namespace

std::optional<HoverQuestion> hoverQuestion(const Document& document, const Json& position, PositionEncoding encoding) {
  Places places(document.text, encoding);
  const std::optional<Place> at = places.place(position);
  if (!at) return std::nullopt;
  const SymbolQueries symbols = document.symbols();
  const std::optional<Found> found = symbols.at(at->line, at->column);
  if (!found) return std::nullopt;
  // A terminal and a name without a definition are answered from the document alone, so neither
  // has to wait for an analysis.
  return HoverQuestion{*found, found->isName() && symbols.isDefined(found->folded())};
}

// The line and columns in `question` are read against `document.text`, so the text must still be
// the one the question was asked of. `document.analysed` is dereferenced only when `needsAnalysis`
// is set.
Json hoverAnswer(const Document& document, const HoverQuestion& question, PositionEncoding encoding) {
  const Found& found = question.found;
  std::string text;
  if (!found.isName())
    text = terminalText(document, found);
  else if (question.needsAnalysis)
    text = ruleText(found, document.analysed->analysis);
  else
    text = undefinedNameLine(found.text);
  Places places(document.text, encoding);
  return Json{{"contents", Json{{"kind", "plaintext"}, {"value", std::move(text)}}},
              {"range", places.range(found.line, found.occurrence.columns)}};
}

}  // namespace gramvik::lsp
