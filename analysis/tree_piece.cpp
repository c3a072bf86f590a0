#include "analysis/tree_piece.h"

#include <stdexcept>

namespace gramvik::analysis {

void TreePieceBuilder::addRuleLine(const LineResult& line) {
  line_ = line.line;
  // The name comes first: it occurs before anything on its right.
  const NameId defined = definedName(*line.defined);
  const NodeIndex root = openExpression(at(line.defined->equalsColumn));
  for (const LineSymbol& symbol : line.symbols) take(symbol);
  // A group still open at the "." is closed there.
  while (!frames_.empty()) closeExpression();
  piece_.lines.push_back(RuleLine{defined, line.line, line.defined->equalsColumn, root});
}

void TreePieceBuilder::take(const LineSymbol& symbol) {
  const Position position = at(symbol.span.begin);
  switch (symbol.kind) {
    case SymbolKind::Name: addFactor(newNode(NodeKind::Name, position, name(symbol.text, position))); break;
    case SymbolKind::Terminal: {
      const NodeKind kind = symbol.text.empty() ? NodeKind::EmptyTerminal : NodeKind::Terminal;
      addFactor(newNode(kind, position, token(symbol.text)));
      break;
    }
    case SymbolKind::Bar:
      closeAlternative();
      startAlternative(position);
      break;
    case SymbolKind::OpeningBracket: openGroup(NodeKind::Option, position); break;
    case SymbolKind::OpeningBrace: openGroup(NodeKind::Repetition, position); break;
    case SymbolKind::ClosingBracket:
    case SymbolKind::ClosingBrace: closeExpression(); break;
    case SymbolKind::FullStop: break;
  }
}

NodeIndex TreePieceBuilder::newNode(NodeKind kind, Position position, std::uint32_t symbol) {
  if (piece_.nodes.size() >= None) throw std::length_error("grammar too large to analyse");
  piece_.nodes.push_back(Node{kind, symbol, 0, 0, position});
  return static_cast<NodeIndex>(piece_.nodes.size() - 1);
}

NodeIndex TreePieceBuilder::openExpression(Position opener) {
  const NodeIndex expression = newNode(NodeKind::Expression, opener);
  frames_.push_back(Frame{expression, 0, pending_.size(), 0});
  startAlternative(opener);
  return expression;
}

void TreePieceBuilder::openGroup(NodeKind kind, Position position) {
  const NodeIndex group = newNode(kind, position);
  addFactor(group);
  const NodeIndex body = openExpression(position);
  piece_.nodes[group].firstChild = static_cast<NodeIndex>(piece_.children.size());
  piece_.nodes[group].childCount = 1;
  piece_.children.push_back(body);
}

// The alternative is where its first factor is, or, while it has none,
// where the symbol before it is.
void TreePieceBuilder::startAlternative(Position before) {
  Frame& frame = frames_.back();
  frame.alternative = newNode(NodeKind::Alternative, before);
  pending_.push_back(frame.alternative);
  frame.factorsBase = pending_.size();
}

void TreePieceBuilder::addFactor(NodeIndex factor) {
  const Frame& frame = frames_.back();
  if (pending_.size() == frame.factorsBase) piece_.nodes[frame.alternative].position = piece_.nodes[factor].position;
  pending_.push_back(factor);
}

void TreePieceBuilder::closeAlternative() {
  const Frame& frame = frames_.back();
  adoptPending(frame.alternative, frame.factorsBase);
}

void TreePieceBuilder::closeExpression() {
  closeAlternative();
  const Frame frame = frames_.back();
  frames_.pop_back();
  adoptPending(frame.expression, frame.alternativesBase);
  Node& expression = piece_.nodes[frame.expression];
  expression.position = piece_.nodes[piece_.children[expression.firstChild]].position;
}

void TreePieceBuilder::adoptPending(NodeIndex parent, std::size_t base) {
  Node& node = piece_.nodes[parent];
  node.firstChild = static_cast<NodeIndex>(piece_.children.size());
  node.childCount = static_cast<std::uint32_t>(pending_.size() - base);
  piece_.children.insert(piece_.children.end(), pending_.begin() + static_cast<std::ptrdiff_t>(base), pending_.end());
  pending_.resize(base);
}

NameId TreePieceBuilder::name(const std::string& text, Position position) {
  const std::uint32_t hash = foldedHash(text);
  const auto textOf = [this](std::uint32_t id) -> const std::string& { return piece_.names[id].text; };
  const std::uint32_t found = piece_.nameIndex.find(text, hash, textOf);
  if (found != FoldedIndex::Absent) return found;
  const auto id = static_cast<NameId>(piece_.names.size());
  piece_.names.push_back(PieceName{text, hash, position, {}, false});
  piece_.nameIndex.insert(id, hash);
  return id;
}

NameId TreePieceBuilder::definedName(const DefinedName& defined) {
  const NameId id = name(defined.text, at(defined.span.begin));
  PieceName& n = piece_.names[id];
  if (!n.defined) {
    n.defined = true;
    n.definitionText = defined.text;
  }
  return id;
}

TokenId TreePieceBuilder::token(const std::string& text) {
  const std::uint32_t hash = foldedHash(text);
  const auto textOf = [this](std::uint32_t id) -> const std::string& { return piece_.tokens[id].text; };
  const std::uint32_t found = piece_.tokenIndex.find(text, hash, textOf);
  if (found != FoldedIndex::Absent) return found;
  const auto id = static_cast<TokenId>(piece_.tokens.size());
  piece_.tokens.push_back(PieceToken{text, hash});
  piece_.tokenIndex.insert(id, hash);
  return id;
}

}  // namespace gramvik::analysis
