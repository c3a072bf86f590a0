#include "analysis/tree_building.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include "analysis/parallel_for.h"
#include "analysis/piece_join.h"
#include "analysis/tree_piece.h"
#include "reading/text_chunks.h"

namespace gramvik::analysis {
namespace {

std::vector<std::string_view> chunksOf(std::string_view text, LineEnds lineEnds, std::size_t chunkBytes) {
  TextChunks source(text, chunkBytes,
                    lineEnds == LineEnds::TextFile ? TextChunks::CtrlZ::EndsText : TextChunks::CtrlZ::IsACharacter);
  std::vector<std::string_view> chunks;
  PageBuffer unused;
  for (std::string_view chunk; source.next(unused, chunk) == ChunkSource::Status::Chunk;) chunks.push_back(chunk);
  return chunks;
}

void copyPiece(const TreePiece& piece, const PieceIds& ids, std::size_t firstLine, std::size_t firstNode,
               std::size_t firstChild, GrammarTree& tree) {
  Node* out = tree.nodes.data() + firstNode;
  for (Node node : piece.nodes) {
    node.firstChild = static_cast<NodeIndex>(node.firstChild + firstChild);
    node.position.line += firstLine;
    if (node.kind == NodeKind::Name) node.symbol = ids.names[node.symbol];
    if (node.kind == NodeKind::Terminal || node.kind == NodeKind::EmptyTerminal ||
        node.kind == NodeKind::CharacterClass)
      node.symbol = ids.tokens[node.symbol];
    *out++ = node;
  }
  NodeIndex* children = tree.children.data() + firstChild;
  for (NodeIndex child : piece.children) *children++ = static_cast<NodeIndex>(child + firstNode);
}

void copyLines(const TreePiece& piece, const PieceIds& ids, std::size_t firstLine, std::size_t firstNode,
               std::size_t firstRuleLine, GrammarTree& tree) {
  RuleLine* out = tree.lines.data() + firstRuleLine;
  for (const RuleLine& line : piece.lines)
    *out++ = RuleLine{ids.names[line.name], line.line + firstLine, line.equalsColumn,
                      static_cast<NodeIndex>(line.expression + firstNode), line.nameColumn};
}

// What each rule line adds to its rule: the rule, and how many
// alternatives its own expression has.
struct LineOfRule {
  RuleId rule = None;
  std::uint32_t alternatives = 0;
};

// Counts each rule's lines, and the room that the rules of several lines
// need for their own expressions: one node each, and all their lines'
// alternatives as its children.
std::pair<std::size_t, std::size_t> countDefinitions(GrammarTree& tree, const std::vector<LineOfRule>& lines) {
  std::vector<std::size_t> alternatives(tree.rules.size(), 0);
  for (const LineOfRule& line : lines) {
    ++tree.rules[line.rule].definitionCount;
    alternatives[line.rule] += line.alternatives;
  }
  std::size_t nodes = 0, children = 0;
  for (RuleId r = 0; r < tree.rules.size(); ++r) {
    if (tree.rules[r].definitionCount < 2) continue;
    ++nodes;
    children += alternatives[r];
  }
  return {nodes, children};
}

// Each rule's lines in order and, for a rule of several lines, an
// Expression of all their alternatives, at `merged` and after, its
// children at `mergedChildren` and after.
void joinDefinitions(GrammarTree& tree, const std::vector<LineOfRule>& lines, std::size_t merged,
                     std::size_t mergedChildren) {
  std::uint32_t next = 0;
  for (Rule& rule : tree.rules) {
    rule.firstDefinition = next;
    next += rule.definitionCount;
    rule.definitionCount = 0;
  }
  tree.definitions.resize(tree.lines.size());
  for (std::uint32_t line = 0; line < tree.lines.size(); ++line) {
    Rule& rule = tree.rules[lines[line].rule];
    tree.definitions[rule.firstDefinition + rule.definitionCount++] = line;
  }
  for (RuleId r = 0; r < tree.rules.size(); ++r) {
    Rule& rule = tree.rules[r];
    const auto definitions = tree.definitionsOf(r);
    rule.expression = tree.lines[definitions.front()].expression;
    if (definitions.size() == 1) continue;
    Node expression{NodeKind::Expression, None, static_cast<NodeIndex>(mergedChildren), 0,
                    tree.nodes[rule.expression].position};
    for (std::uint32_t line : definitions) {
      const Node& own = tree.nodes[tree.lines[line].expression];
      for (std::uint32_t c = 0; c < own.childCount; ++c)
        tree.children[mergedChildren++] = tree.children[own.firstChild + c];
      expression.childCount += own.childCount;
    }
    rule.expression = static_cast<NodeIndex>(merged);
    tree.nodes[merged++] = expression;
  }
}

}  // namespace

GrammarTree buildGrammarTree(std::string_view text, Encoding encoding, LineEnds lineEnds, ThreadPool& pool,
                             std::size_t chunkBytes) {
  const std::vector<std::string_view> chunks = chunksOf(text, lineEnds, chunkBytes);
  std::vector<TreePiece> pieces(chunks.size());
  parallelFor(pool, chunks.size(), [&](std::size_t c) { pieces[c] = readTreePiece(chunks[c], encoding, lineEnds); });

  // Where each piece's lines, nodes, children and rule lines go in the whole.
  struct Place {
    std::size_t lines = 0, nodes = 0, children = 0, ruleLines = 0;
  };
  std::vector<Place> places(pieces.size() + 1);
  for (std::size_t p = 0; p < pieces.size(); ++p) {
    const Place& before = places[p];
    places[p + 1] = Place{before.lines + pieces[p].lineCount, before.nodes + pieces[p].nodes.size(),
                          before.children + pieces[p].children.size(), before.ruleLines + pieces[p].lines.size()};
  }
  std::vector<std::size_t> firstLines(pieces.size());
  for (std::size_t p = 0; p < pieces.size(); ++p) firstLines[p] = places[p].lines;

  GrammarTree tree;
  const std::vector<PieceIds> ids = joinPieceSymbols(pieces, firstLines, encoding, pool, tree);
  std::vector<LineOfRule> lineRules(places.back().ruleLines);
  parallelFor(pool, pieces.size(), [&](std::size_t p) {
    LineOfRule* out = lineRules.data() + places[p].ruleLines;
    for (const RuleLine& line : pieces[p].lines)
      *out++ = LineOfRule{tree.names[ids[p].names[line.name]].rule, pieces[p].nodes[line.expression].childCount};
  });
  const auto [mergedNodes, mergedChildren] = countDefinitions(tree, lineRules);
  if (places.back().nodes + mergedNodes >= None || places.back().children + mergedChildren >= None)
    throw std::length_error("grammar too large to analyse");
  tree.nodes.resize(places.back().nodes + mergedNodes);
  tree.children.resize(places.back().children + mergedChildren);
  tree.lines.resize(places.back().ruleLines);
  parallelFor(pool, pieces.size(), [&](std::size_t p) {
    const Place& at = places[p];
    copyPiece(pieces[p], ids[p], at.lines, at.nodes, at.children, tree);
    copyLines(pieces[p], ids[p], at.lines, at.nodes, at.ruleLines, tree);
    pieces[p] = TreePiece{};
  });
  joinDefinitions(tree, lineRules, places.back().nodes, places.back().children);
  return tree;
}

}  // namespace gramvik::analysis
