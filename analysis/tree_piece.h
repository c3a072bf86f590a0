// The trees of the rule lines of one part of a grammar, built apart from
// every other part: nodes, lines and the names and tokens met, with ids and
// line numbers of the part's own. The parts are then joined, in order, into
// the tree of the whole grammar.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/folded_index.h"
#include "analysis/grammar_tree.h"
#include "checker/line_result.h"

namespace gramvik::analysis {

struct PieceName {
  std::string text;  // as first met in the part
  std::uint32_t hash = 0;
  Position firstOccurrence;
  std::string definitionText;  // as on the part's first line that defines it
  bool defined = false;
};

struct PieceToken {
  std::string text;
  std::uint32_t hash = 0;
};

struct TreePiece {
  std::size_t lineCount = 0;
  std::vector<Node> nodes;  // `symbol` holds ids of the part's names and tokens
  std::vector<NodeIndex> children;
  std::vector<PieceName> names;
  std::vector<PieceToken> tokens;
  std::vector<RuleLine> lines;  // `name` is an id of the part's
  FoldedIndex nameIndex, tokenIndex;
};

// Reads the symbols of right parts from left to right with a stack of the
// groups open, so that no depth of nesting recurses. A node is made when its
// first symbol comes, which puts a parent before its children; its children
// wait on a stack until it closes, and then move to the piece's children as
// one range.
class TreePieceBuilder {
 public:
  explicit TreePieceBuilder(TreePiece& piece) : piece_(piece) {}

  // Adds the tree of `line`, a rule line that checked clean with positions
  // kept, numbered as the part counts its lines.
  void addRuleLine(const LineResult& line);

 private:
  struct Frame {
    NodeIndex expression;
    NodeIndex alternative;
    std::size_t alternativesBase;  // where the expression's alternatives start on pending_
    std::size_t factorsBase;       // where the alternative's factors start
  };

  void take(const LineSymbol& symbol);
  Position at(std::size_t column) const { return {line_, column}; }
  NodeIndex newNode(NodeKind kind, Position position, std::uint32_t symbol = None);
  NodeIndex openExpression(Position opener);
  void openGroup(NodeKind kind, Position position);
  void startAlternative(Position before);
  void addFactor(NodeIndex factor);
  void closeAlternative();
  void closeExpression();
  void adoptPending(NodeIndex parent, std::size_t base);
  NameId name(const std::string& text, Position position);
  NameId definedName(const DefinedName& defined);
  TokenId token(const std::string& text);

  TreePiece& piece_;
  std::size_t line_ = 0;
  std::vector<Frame> frames_;
  std::vector<NodeIndex> pending_;
};

}  // namespace gramvik::analysis
