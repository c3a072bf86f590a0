/*
 * Builds one grammar tree from a text read in chunks, in parallel. Each chunk becomes a piece
 * whose line numbers, indices and symbols count from its own start; running totals over the pieces
 * give each its place in the whole, and joinPieceSymbols gives the ids that its names and tokens
 * have there. The arrays are then sized once, the pool copies the pieces into their separate
 * stretches, and the rules defined on several lines get their joined expressions at the end.
 */
#include "analysis/tree_building.h"

#include <algorithm>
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

// Where a piece's lines, nodes, children, rule lines and texts go in the whole.
struct Place {
  std::size_t lines = 0, nodes = 0, children = 0, ruleLines = 0, texts = 0;
};

void copyPiece(TreePiece& piece, const PieceIds& ids, const Place& at, GrammarTree& tree) {
  const std::size_t firstChild = at.children, firstNode = at.nodes;
  Node* out = tree.nodes.data() + firstNode;
  for (Node node : piece.nodes) {
    // Child positions move by the number of children in earlier pieces: firstChild 3 becomes 203
    // when those hold 200.
    node.firstChild = static_cast<NodeIndex>(node.firstChild + firstChild);
    node.position.line += at.lines;
    // What `symbol` indexes depends on the kind: names, tokens or texts. Names and tokens go
    // through the id maps, since several pieces may hold the same one; texts are not joined, so
    // theirs only shift.
    switch (node.kind) {
      case NodeKind::Name: node.symbol = ids.names[node.symbol]; break;
      case NodeKind::Terminal:
      case NodeKind::EmptyTerminal:
      case NodeKind::CharacterClass: node.symbol = ids.tokens[node.symbol]; break;
      case NodeKind::Exception:
      case NodeKind::SpecialSequence:
      case NodeKind::Constraint: node.symbol = static_cast<std::uint32_t>(node.symbol + at.texts); break;
      default: break;
    }
    *out++ = node;
  }
  std::move(piece.texts.begin(), piece.texts.end(), tree.texts.begin() + static_cast<std::ptrdiff_t>(at.texts));
  NodeIndex* children = tree.children.data() + firstChild;
  for (NodeIndex child : piece.children) *children++ = static_cast<NodeIndex>(child + firstNode);
}

void copyLines(const TreePiece& piece, const PieceIds& ids, const Place& at, GrammarTree& tree) {
  RuleLine* out = tree.lines.data() + at.ruleLines;
  for (const RuleLine& line : piece.lines)
    *out++ = RuleLine{ids.names[line.name], line.line + at.lines, line.equalsColumn,
                      static_cast<NodeIndex>(line.expression + at.nodes), line.nameColumn};
}

// Each class once, with the ranges of its first occurrence, spelled as
// written.
void joinClasses(const std::vector<TreePiece>& pieces, const std::vector<PieceIds>& ids, GrammarTree& tree) {
  std::vector<std::uint8_t> seen;
  for (std::size_t p = 0; p < pieces.size(); ++p) {
    for (const CharacterSet& set : pieces[p].classes) {
      const TokenId token = ids[p].tokens[set.token];
      // Made at the first class, so that a grammar without classes pays nothing for it.
      if (seen.empty()) seen.assign(tree.tokens.size(), 0);
      if (seen[token]) continue;
      seen[token] = 1;
      tree.classes.push_back({token, set.negated, static_cast<std::uint32_t>(tree.classRanges.size()), set.rangeCount});
      const auto first = pieces[p].classRanges.begin() + set.firstRange;
      tree.classRanges.insert(tree.classRanges.end(), first, first + set.rangeCount);
      // Drops the first byte of the token's text. The `seen` test above makes this happen once for
      // each token, however many pieces hold the class.
      tree.tokens[token].erase(0, 1);
    }
  }
  std::sort(tree.classes.begin(), tree.classes.end(),
            [](const CharacterSet& a, const CharacterSet& b) { return a.token < b.token; });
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
  // A rule of two lines with 2 and 3 alternatives adds one node and five children; a rule of one
  // line needs no room, as it keeps its line's expression.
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
    // The count serves as the fill position in the next loop, which brings it back to its value.
    // With counts 2, 1 and 3 the first definitions are 0, 2 and 3.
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
      // The reference stays good because the nodes were sized beforehand and nothing here resizes
      // them. Only the child entries are copied, so the line's own expression and the joined one
      // lead to the same alternatives.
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
  // Each task writes only its own slot, so the pieces stay in text order whichever thread ends
  // first.
  parallelFor(pool, chunks.size(), [&](std::size_t c) { pieces[c] = readTreePiece(chunks[c], encoding, lineEnds); });
  return joinTreePieces(pieces, encoding, pool);
}

GrammarTree joinTreePieces(std::vector<TreePiece>& pieces, Encoding encoding, ThreadPool& pool) {
  // One place more than there are pieces: the last holds the totals, which size the arrays.
  std::vector<Place> places(pieces.size() + 1);
  for (std::size_t p = 0; p < pieces.size(); ++p) {
    const Place& before = places[p];
    places[p + 1] = Place{before.lines + pieces[p].lineCount, before.nodes + pieces[p].nodes.size(),
                          before.children + pieces[p].children.size(), before.ruleLines + pieces[p].lines.size(),
                          before.texts + pieces[p].texts.size()};
  }
  std::vector<std::size_t> firstLines(pieces.size());
  for (std::size_t p = 0; p < pieces.size(); ++p) firstLines[p] = places[p].lines;

  GrammarTree tree;
  const std::vector<PieceIds> ids = joinPieceSymbols(pieces, firstLines, encoding, pool, tree);
  // Filled while the pieces still hold their nodes, as the copying below empties them. It needs
  // the rule of each name, so the symbols must be joined first.
  std::vector<LineOfRule> lineRules(places.back().ruleLines);
  parallelFor(pool, pieces.size(), [&](std::size_t p) {
    LineOfRule* out = lineRules.data() + places[p].ruleLines;
    for (const RuleLine& line : pieces[p].lines)
      *out++ = LineOfRule{tree.names[ids[p].names[line.name]].rule, pieces[p].nodes[line.expression].childCount};
  });
  const auto [mergedNodes, mergedChildren] = countDefinitions(tree, lineRules);
  // None stands for no index, so the totals must stay below it. Testing before the arrays grow
  // also keeps the casts in the copying from cutting an index short.
  if (places.back().nodes + mergedNodes >= None || places.back().children + mergedChildren >= None)
    throw std::length_error("grammar too large to analyse");
  tree.nodes.resize(places.back().nodes + mergedNodes);
  tree.children.resize(places.back().children + mergedChildren);
  tree.lines.resize(places.back().ruleLines);
  tree.texts.resize(places.back().texts);
  // Must run before the copying, which empties the pieces, and after the symbols are joined, as it
  // edits the tokens' texts.
  joinClasses(pieces, ids, tree);
  parallelFor(pool, pieces.size(), [&](std::size_t p) {
    copyPiece(pieces[p], ids[p], places[p], tree);
    copyLines(pieces[p], ids[p], places[p], tree);
    pieces[p] = TreePiece{};
  });
  // The joined expressions go after all the lines' nodes, where LineRuns in the rule forest looks
  // for them, and are made from nodes and children that must already be copied.
  joinDefinitions(tree, lineRules, places.back().nodes, places.back().children);
  return tree;
}

}  // namespace gramvik::analysis
