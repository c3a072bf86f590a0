#include "analysis/tree_building.h"

#include <cstring>
#include <string>
#include <vector>

#include "analysis/tree_piece.h"
#include "checker/check_line.h"
#include "reading/text_chunks.h"
#include "text/windows1251.h"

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

// A line as the check reads it: without carriage returns in a text file,
// and in UTF-8.
std::string_view lineAsChecked(std::string_view line, Encoding encoding, LineEnds lineEnds, std::string& withoutCr,
                               std::string& utf8) {
  if (lineEnds == LineEnds::TextFile && std::memchr(line.data(), '\r', line.size()) != nullptr) {
    withoutCr.clear();
    for (char c : line)
      if (c != '\r') withoutCr.push_back(c);
    line = withoutCr;
  }
  if (encoding == Encoding::Utf8) return line;
  windows1251ToUtf8(line, utf8);
  return utf8;
}

TreePiece pieceOf(std::string_view chunk, Encoding encoding, LineEnds lineEnds) {
  TreePiece piece;
  TreePieceBuilder builder(piece);
  std::string withoutCr, utf8;
  while (!chunk.empty()) {
    const std::size_t lf = chunk.find('\n');
    const std::string_view bytes = chunk.substr(0, lf);
    chunk.remove_prefix(lf == std::string_view::npos ? chunk.size() : lf + 1);
    ++piece.lineCount;
    const std::string_view line = lineAsChecked(bytes, encoding, lineEnds, withoutCr, utf8);
    if (isSkipped(line)) continue;
    const LineResult result = checkRuleLine(line, piece.lineCount, Positions::Kept);
    if (result.faults.empty() && result.defined) builder.addRuleLine(result);
  }
  return piece;
}

// Where each piece's lines, nodes and children go in the whole, and what
// its names and tokens are there.
struct PiecePlace {
  std::size_t firstLine = 0;  // the number of lines before it
  std::size_t firstNode = 0;
  std::size_t firstChild = 0;
  std::vector<NameId> names;
  std::vector<TokenId> tokens;
};

class TreeJoin {
 public:
  explicit TreeJoin(GrammarTree& tree) : tree_(tree) {}

  // In order: gives each piece its place and the whole its names, tokens,
  // lines and rules.
  PiecePlace place(const TreePiece& piece, std::size_t firstLine, std::size_t firstNode, std::size_t firstChild) {
    PiecePlace p{firstLine, firstNode, firstChild, {}, {}};
    p.names.reserve(piece.names.size());
    for (const PieceName& name : piece.names) p.names.push_back(globalName(name, firstLine));
    p.tokens.reserve(piece.tokens.size());
    for (const PieceToken& token : piece.tokens) p.tokens.push_back(globalToken(token));
    for (const RuleLine& line : piece.lines) addLine(line, piece, p);
    return p;
  }

  std::vector<std::uint32_t>& ruleOfLine() { return ruleOfLine_; }

 private:
  NameId globalName(const PieceName& name, std::size_t firstLine) {
    const auto textOf = [this](std::uint32_t id) -> const std::string& { return tree_.names[id].text; };
    const std::uint32_t found = names_.find(name.text, name.hash, textOf);
    if (found != FoldedIndex::Absent) return found;
    const auto id = static_cast<NameId>(tree_.names.size());
    Position first = name.firstOccurrence;
    first.line += firstLine;
    tree_.names.push_back(Name{name.text, first, None});
    names_.insert(id, name.hash);
    return id;
  }

  TokenId globalToken(const PieceToken& token) {
    const auto textOf = [this](std::uint32_t id) -> const std::string& { return tree_.tokens[id]; };
    const std::uint32_t found = tokens_.find(token.text, token.hash, textOf);
    if (found != FoldedIndex::Absent) return found;
    const auto id = static_cast<TokenId>(tree_.tokens.size());
    tree_.tokens.push_back(token.text);
    tokens_.insert(id, token.hash);
    return id;
  }

  void addLine(const RuleLine& pieceLine, const TreePiece& piece, const PiecePlace& p) {
    const NameId name = p.names[pieceLine.name];
    Name& n = tree_.names[name];
    const std::size_t line = pieceLine.line + p.firstLine;
    if (n.rule == None) {
      n.rule = static_cast<RuleId>(tree_.rules.size());
      n.text = piece.names[pieceLine.name].definitionText;
      tree_.rules.push_back(Rule{name, {line, 1}, 0, 0, 0});
    }
    ++tree_.rules[n.rule].definitionCount;
    ruleOfLine_.push_back(n.rule);
    tree_.lines.push_back(
        RuleLine{name, line, pieceLine.equalsColumn, static_cast<NodeIndex>(pieceLine.expression + p.firstNode)});
  }

  GrammarTree& tree_;
  FoldedIndex names_, tokens_;
  std::vector<std::uint32_t> ruleOfLine_;
};

void copyPiece(const TreePiece& piece, const PiecePlace& p, GrammarTree& tree) {
  for (std::size_t i = 0; i < piece.nodes.size(); ++i) {
    Node node = piece.nodes[i];
    node.firstChild = static_cast<NodeIndex>(node.firstChild + p.firstChild);
    node.position.line += p.firstLine;
    if (node.kind == NodeKind::Name) node.symbol = p.names[node.symbol];
    if (node.kind == NodeKind::Terminal || node.kind == NodeKind::EmptyTerminal) node.symbol = p.tokens[node.symbol];
    tree.nodes[p.firstNode + i] = node;
  }
  for (std::size_t i = 0; i < piece.children.size(); ++i)
    tree.children[p.firstChild + i] = static_cast<NodeIndex>(piece.children[i] + p.firstNode);
}

// Each rule's lines in order and, for a rule of several lines, an
// Expression of all their alternatives.
void joinDefinitions(GrammarTree& tree, const std::vector<std::uint32_t>& ruleOfLine) {
  std::uint32_t next = 0;
  for (Rule& rule : tree.rules) {
    rule.firstDefinition = next;
    next += rule.definitionCount;
    rule.definitionCount = 0;
  }
  tree.definitions.resize(tree.lines.size());
  for (std::uint32_t line = 0; line < tree.lines.size(); ++line) {
    Rule& rule = tree.rules[ruleOfLine[line]];
    tree.definitions[rule.firstDefinition + rule.definitionCount++] = line;
  }
  for (RuleId r = 0; r < tree.rules.size(); ++r) {
    Rule& rule = tree.rules[r];
    const auto lines = tree.definitionsOf(r);
    rule.expression = tree.lines[lines.front()].expression;
    if (lines.size() == 1) continue;
    if (tree.nodes.size() >= None) throw std::length_error("grammar too large to analyse");
    Node merged{NodeKind::Expression, None, static_cast<NodeIndex>(tree.children.size()), 0,
                tree.nodes[rule.expression].position};
    for (std::uint32_t line : lines) {
      const Node& own = tree.nodes[tree.lines[line].expression];
      for (std::uint32_t c = 0; c < own.childCount; ++c) tree.children.push_back(tree.children[own.firstChild + c]);
      merged.childCount += own.childCount;
    }
    rule.expression = static_cast<NodeIndex>(tree.nodes.size());
    tree.nodes.push_back(merged);
  }
}

}  // namespace

GrammarTree buildGrammarTree(std::string_view text, Encoding encoding, LineEnds lineEnds, ThreadPool& pool,
                             std::size_t chunkBytes) {
  const std::vector<std::string_view> chunks = chunksOf(text, lineEnds, chunkBytes);
  std::vector<TreePiece> pieces(chunks.size());
  pool.forEach(chunks.size(), [&](std::size_t c) { pieces[c] = pieceOf(chunks[c], encoding, lineEnds); });

  GrammarTree tree;
  TreeJoin join(tree);
  std::vector<PiecePlace> places;
  std::size_t lines = 0, nodes = 0, children = 0;
  for (const TreePiece& piece : pieces) {
    places.push_back(join.place(piece, lines, nodes, children));
    lines += piece.lineCount;
    nodes += piece.nodes.size();
    children += piece.children.size();
  }
  if (nodes >= None || children >= None) throw std::length_error("grammar too large to analyse");
  tree.nodes.resize(nodes);
  tree.children.resize(children);
  pool.forEach(pieces.size(), [&](std::size_t c) {
    copyPiece(pieces[c], places[c], tree);
    pieces[c] = TreePiece{};
  });
  joinDefinitions(tree, join.ruleOfLine());
  return tree;
}

RuleId GrammarTree::findRule(std::string_view name) const noexcept {
  for (RuleId r = 0; r < rules.size(); ++r)
    if (equalIgnoringCase(nameOf(r), name)) return r;
  return None;
}

}  // namespace gramvik::analysis
