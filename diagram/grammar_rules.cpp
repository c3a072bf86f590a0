/*
 * Groups the checked lines into rules by name and replays a rule's symbols into an
 * ExpressionBuilder. The constructor fills the index that find() looks in, and expressionOf()
 * opens one choice to which appendAlternatives() adds the alternatives of each defining line.
 */
#include "diagram/grammar_rules.h"

#include "text/case_fold.h"

namespace gramvik::diagram {

// Must agree with FoldedEqual: names that are equal ignoring case need the same hash, or lookups
// would miss them.
std::size_t GrammarRules::FoldedHash::operator()(std::string_view name) const noexcept { return foldedHash(name); }

bool GrammarRules::FoldedEqual::operator()(std::string_view a, std::string_view b) const noexcept {
  return equalIgnoringCase(a, b);
}

GrammarRules::GrammarRules(std::span<const LineResult> lines) : lines_(lines) {
  for (std::size_t l = 0; l < lines.size(); ++l) {
    const std::optional<DefinedName>& defined = lines[l].defined;
    if (!defined) continue;
    const auto [entry, added] = byName_.try_emplace(defined->text, rules_.size());
    if (added) rules_.push_back({defined->text, {lines[l].line, defined->span.begin}, {}});
    rules_[entry->second].lines.push_back(l);
  }
}

std::optional<std::size_t> GrammarRules::find(std::string_view name) const {
  const auto found = byName_.find(name);
  if (found == byName_.end()) return std::nullopt;
  return found->second;
}

Expression GrammarRules::expressionOf(std::size_t rule) const {
  ExpressionBuilder builder;
  builder.open(NodeKind::Choice, rules_[rule].place);
  for (const std::size_t l : rules_[rule].lines) appendAlternatives(lines_[l], builder);
  return builder.finish();
}

void appendAlternatives(const LineResult& line, ExpressionBuilder& builder) {
  const auto at = [&line](const LineSymbol& symbol) { return SourcePlace{line.line, symbol.span.begin}; };
  // Each "[" or "{" opens three groups: itself, its choice and its first
  // alternative; the line's first alternative opens one.
  std::size_t open = 1;
  const auto openGroup = [&](NodeKind kind, SourcePlace place) {
    builder.open(kind, place);
    builder.open(NodeKind::Choice, place);
    builder.open(NodeKind::Sequence, place);
    open += 3;
  };
  const auto closeGroup = [&] {
    if (open <= 3) return;  // a line that passed the check closes only what it opened
    // Closes the alternative, the choice and the bracket's group, in that order. For "[ a ]" the
    // first two collapse to a, and the third makes an Option over it.
    for (int i = 0; i < 3; ++i) builder.close();
    open -= 3;
  };
  builder.open(NodeKind::Sequence, {line.line, line.defined ? line.defined->equalsColumn : 0});
  for (const LineSymbol& symbol : line.symbols) {
    switch (symbol.kind) {
      case SymbolKind::Name: builder.leaf(NodeKind::Name, symbol.text, at(symbol)); break;
      case SymbolKind::Terminal: builder.leaf(NodeKind::Terminal, symbol.text, at(symbol)); break;
      case SymbolKind::Bar:
        // One sequence is closed and one opened in the same choice, so `open` does not change: in
        // "a [ b | c ] d" it goes 1, 4, 4, 1.
        builder.close();
        builder.open(NodeKind::Sequence, at(symbol));
        break;
      case SymbolKind::OpeningBracket: openGroup(NodeKind::Option, at(symbol)); break;
      case SymbolKind::OpeningBrace: openGroup(NodeKind::Repetition, at(symbol)); break;
      case SymbolKind::ClosingBracket:
      case SymbolKind::ClosingBrace: closeGroup(); break;
      case SymbolKind::FullStop: break;
    }
  }
  // Groups still open at the "." end there.
  for (; open > 0; --open) builder.close();
}

}  // namespace gramvik::diagram
