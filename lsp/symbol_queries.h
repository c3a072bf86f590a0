// Questions about the names and terminals of a document, answered from its
// line symbols: what stands at a place, where a name is defined and used,
// the rules in order, the names that some line defines.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "lsp/document_text.h"
#include "lsp/folded_set.h"
#include "lsp/line_index.h"

namespace gramvik::lsp {

// An occurrence where it stands: its 0-based line, and its text there.
struct Found {
  std::size_t line = 0;
  Occurrence occurrence;
  std::string_view text;

  bool isName() const noexcept { return occurrence.kind != OccurrenceKind::Terminal; }
  FoldedText folded() const noexcept { return {text, occurrence.key}; }
};

class SymbolQueries {
 public:
  SymbolQueries(const DocumentText& text, const LineIndex& index) : text_(text), index_(index) {}

  // The occurrence that holds a 1-based column of a 0-based line, or else
  // the one that ends right before it, as the caret stands after a name.
  std::optional<Found> at(std::size_t line, std::size_t column) const;

  // Calls onFound(const Found&) for every occurrence of the name or the
  // terminal `like` is, ignoring letter case, in the order of the text.
  template <class OnFound>
  void forEachLike(const Found& like, OnFound&& onFound) const;

  // The first definition of each name that some line defines, in line order.
  std::vector<Found> firstDefinitions() const;
  FoldedSet definedNames() const;
  bool isDefined(const FoldedText& name) const;

 private:
  Found found(std::size_t line, const Occurrence& o) const { return {line, o, o.textIn(text_.line(line))}; }

  const DocumentText& text_;
  const LineIndex& index_;
};

// Whether `text` is a name as a rule line's left part spells it: a letter,
// then letters and digits.
bool isName(std::string_view text) noexcept;

template <class OnFound>
void SymbolQueries::forEachLike(const Found& like, OnFound&& onFound) const {
  const bool name = like.isName();
  const FoldedTextEqual equal;
  for (std::size_t line = 0; line < index_.lineCount(); ++line) {
    for (const Occurrence& o : index_.line(line).occurrences) {
      if (o.key != like.occurrence.key || (o.kind != OccurrenceKind::Terminal) != name) continue;
      const Found candidate = found(line, o);
      if (equal(candidate.folded(), like.folded())) onFound(candidate);
    }
  }
}

}  // namespace gramvik::lsp
