/*
 * Answers lookups by scanning the line index anew on each call, keeping no results between calls.
 * A line counts as defining a name only if its first occurrence is a Definition. Names compare in
 * folded form, so letter case does not matter.
 */
#include "lsp/symbol_queries.h"

#include "checker/character_class.h"
#include "text/utf8.h"

namespace gramvik::lsp {

std::optional<Found> SymbolQueries::at(std::size_t line, std::size_t column) const {
  if (line >= index_.lineCount()) return std::nullopt;
  std::optional<Found> before;
  for (const Occurrence& o : index_.line(line).occurrences) {
    if (o.columns.begin <= column && column < o.columns.end) return found(line, o);
    // Kept, not returned, since the next occurrence may begin here: with [1,4) and [4,5), column 4
    // gives the second; with a blank at 4, the first.
    if (o.columns.end == column) before = found(line, o);
  }
  return before;
}

std::vector<Found> SymbolQueries::firstDefinitions() const {
  std::vector<Found> rules;
  FoldedSet seen;
  for (std::size_t line = 0; line < index_.lineCount(); ++line) {
    const std::vector<Occurrence>& occurrences = index_.line(line).occurrences;
    if (occurrences.empty() || occurrences.front().kind != OccurrenceKind::Definition) continue;
    const Found definition = found(line, occurrences.front());
    // The insertion succeeds only for a new name, so later duplicates are dropped.
    if (seen.insert(definition.folded()).second) rules.push_back(definition);
  }
  return rules;
}

FoldedSet SymbolQueries::definedNames() const {
  FoldedSet names;
  for (std::size_t line = 0; line < index_.lineCount(); ++line) {
    const std::vector<Occurrence>& occurrences = index_.line(line).occurrences;
    if (!occurrences.empty() && occurrences.front().kind == OccurrenceKind::Definition)
      names.insert(found(line, occurrences.front()).folded());
  }
  return names;
}

bool SymbolQueries::isDefined(const FoldedText& name) const {
  const FoldedTextEqual equal;
  for (std::size_t line = 0; line < index_.lineCount(); ++line) {
    const std::vector<Occurrence>& occurrences = index_.line(line).occurrences;
    if (occurrences.empty() || occurrences.front().kind != OccurrenceKind::Definition) continue;
    // Keys are compared first, so the line's text is fetched only when they match.
    if (occurrences.front().key == name.key && equal(found(line, occurrences.front()).folded(), name)) return true;
  }
  return false;
}

bool isName(std::string_view text) noexcept {
  std::size_t at = 0;
  bool first = true;
  while (at < text.size()) {
    const char32_t c = nextCodePoint(text, at);
    if (first ? classOf(c) != CharClass::Letter : !isNameCharacter(c)) return false;
    first = false;
  }
  // Still set only if nothing was read: an empty text is no name.
  return !first;
}

}  // namespace gramvik::lsp
