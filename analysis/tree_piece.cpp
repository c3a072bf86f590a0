#include "analysis/tree_piece.h"

#include <optional>
#include <stdexcept>

#include "analysis/folded_index.h"
#include "checker/check_line.h"
#include "checker/chunk_lines.h"
#include "checker/line_characters.h"

namespace gramvik::analysis {
namespace {

// Takes the scanner's symbols from left to right with a stack of the groups
// open, so that no depth of nesting recurses. A node is made when its first
// symbol comes, which puts a parent before its children; its children wait
// on a stack until it closes, and then move to the piece's children as one
// range.
template <class Characters>
class PieceSink {
 public:
  static constexpr bool WantsPunctuation = true;

  explicit PieceSink(TreePiece& piece) : piece_(piece) {}

  void startLine(std::string_view line) {
    line_ = ++piece_.lineCount;
    columns_.reset(line);
    faulty_ = false;
    defined_ = None;
    nodesBefore_ = piece_.nodes.size();
    childrenBefore_ = piece_.children.size();
  }

  // A line that draws a fault is no rule line of the tree: it cannot come
  // in a grammar that passed the gate, and is dropped whole if it does.
  bool erline(bool condition, FaultCode, std::optional<ByteSpan>) {
    faulty_ = faulty_ || condition;
    return condition;
  }

  // The name comes first: it occurs before anything on its right.
  void define(std::string_view text, ByteSpan span, std::size_t equals) {
    definedText_ = text;
    defined_ = name(text, at(columns_.at(span.begin)));
    equalsColumn_ = columns_.at(equals);
    root_ = openExpression(at(equalsColumn_));
  }

  void name(std::string_view identifier, ByteSpan span) {
    const Position position = at(columns_.at(span.begin));
    addFactor(newNode(NodeKind::Name, position, name(identifier, position)));
  }

  void terminal(std::string_view text, ByteSpan quotes) {
    const NodeKind kind = text.empty() ? NodeKind::EmptyTerminal : NodeKind::Terminal;
    addFactor(newNode(kind, at(columns_.at(quotes.begin)), token(text)));
  }

  void symbol(Punctuation p, std::size_t offset) {
    switch (p) {
      case Punctuation::Bar:
        closeAlternative();
        startAlternative(at(columns_.at(offset)));
        break;
      case Punctuation::OpeningBracket: openGroup(NodeKind::Option, at(columns_.at(offset))); break;
      case Punctuation::OpeningBrace: openGroup(NodeKind::Repetition, at(columns_.at(offset))); break;
      case Punctuation::ClosingBracket:
      case Punctuation::ClosingBrace: closeExpression(); break;
      case Punctuation::FullStop: break;
    }
  }

  void endLine() {
    if (faulty_ || defined_ == None) {
      piece_.nodes.resize(nodesBefore_);
      piece_.children.resize(childrenBefore_);
      frames_.clear();
      pending_.clear();
      return;
    }
    // A group still open at the "." is closed there.
    while (!frames_.empty()) closeExpression();
    PieceName& defined = piece_.names[defined_];
    if (!defined.defined) {
      defined.defined = true;
      defined.definitionText = definedText_;
      defined.definitionLine = line_;
      piece_.definedNames.push_back(defined_);
    }
    piece_.lines.push_back(RuleLine{defined_, line_, equalsColumn_, root_});
  }

 private:
  struct Frame {
    NodeIndex expression;
    NodeIndex alternative;
    std::size_t alternativesBase;  // where the expression's alternatives start on pending_
    std::size_t factorsBase;       // where the alternative's factors start
  };

  Position at(std::size_t column) const { return {line_, column}; }

  NodeIndex newNode(NodeKind kind, Position position, std::uint32_t symbol = None) {
    if (piece_.nodes.size() >= None) throw std::length_error("grammar too large to analyse");
    piece_.nodes.push_back(Node{kind, symbol, 0, 0, position});
    return static_cast<NodeIndex>(piece_.nodes.size() - 1);
  }

  NodeIndex openExpression(Position opener) {
    const NodeIndex expression = newNode(NodeKind::Expression, opener);
    frames_.push_back(Frame{expression, 0, pending_.size(), 0});
    startAlternative(opener);
    return expression;
  }

  void openGroup(NodeKind kind, Position position) {
    const NodeIndex group = newNode(kind, position);
    addFactor(group);
    const NodeIndex body = openExpression(position);
    piece_.nodes[group].firstChild = static_cast<NodeIndex>(piece_.children.size());
    piece_.nodes[group].childCount = 1;
    piece_.children.push_back(body);
  }

  // The alternative is where its first factor is, or, while it has none,
  // where the symbol before it is.
  void startAlternative(Position before) {
    Frame& frame = frames_.back();
    frame.alternative = newNode(NodeKind::Alternative, before);
    pending_.push_back(frame.alternative);
    frame.factorsBase = pending_.size();
  }

  void addFactor(NodeIndex factor) {
    const Frame& frame = frames_.back();
    if (pending_.size() == frame.factorsBase) piece_.nodes[frame.alternative].position = piece_.nodes[factor].position;
    pending_.push_back(factor);
  }

  void closeAlternative() {
    const Frame& frame = frames_.back();
    adoptPending(frame.alternative, frame.factorsBase);
  }

  void closeExpression() {
    closeAlternative();
    const Frame frame = frames_.back();
    frames_.pop_back();
    adoptPending(frame.expression, frame.alternativesBase);
    Node& expression = piece_.nodes[frame.expression];
    expression.position = piece_.nodes[piece_.children[expression.firstChild]].position;
  }

  void adoptPending(NodeIndex parent, std::size_t base) {
    Node& node = piece_.nodes[parent];
    node.firstChild = static_cast<NodeIndex>(piece_.children.size());
    node.childCount = static_cast<std::uint32_t>(pending_.size() - base);
    piece_.children.insert(piece_.children.end(), pending_.begin() + static_cast<std::ptrdiff_t>(base), pending_.end());
    pending_.resize(base);
  }

  struct Equality {
    bool operator()(std::string_view a, std::string_view b) const noexcept {
      return Characters::equalIgnoringCase(a, b);
    }
  };

  NameId name(std::string_view text, Position position) {
    const std::uint32_t hash = Characters::foldedHash(text);
    const auto textOf = [this](std::uint32_t id) { return piece_.names[id].text; };
    const std::uint32_t found = nameIndex_.find(text, hash, textOf, Equality{});
    if (found != FoldedIndex::Absent) return found;
    const auto id = static_cast<NameId>(piece_.names.size());
    piece_.names.push_back(PieceName{text, hash, false, position, {}, 0});
    nameIndex_.insert(id, hash);
    return id;
  }

  TokenId token(std::string_view text) {
    const std::uint32_t hash = Characters::foldedHash(text);
    const auto textOf = [this](std::uint32_t id) { return piece_.tokens[id].text; };
    const std::uint32_t found = tokenIndex_.find(text, hash, textOf, Equality{});
    if (found != FoldedIndex::Absent) return found;
    const auto id = static_cast<TokenId>(piece_.tokens.size());
    piece_.tokens.push_back(PieceToken{text, hash});
    tokenIndex_.insert(id, hash);
    return id;
  }

  TreePiece& piece_;
  FoldedIndex nameIndex_, tokenIndex_;
  typename Characters::Columns columns_;
  std::size_t line_ = 0;
  bool faulty_ = false;
  NameId defined_ = None;
  std::string_view definedText_;
  std::size_t equalsColumn_ = 0;
  NodeIndex root_ = 0;
  std::size_t nodesBefore_ = 0, childrenBefore_ = 0;
  std::vector<Frame> frames_;
  std::vector<NodeIndex> pending_;
};

template <class Characters>
void readLines(std::string_view chunk, LineEnds lineEnds, TreePiece& piece) {
  // About a node for every six bytes of an ordinary grammar.
  piece.nodes.reserve(chunk.size() / 6);
  piece.children.reserve(chunk.size() / 6);
  PieceSink<Characters> sink(piece);
  RuleLineScanner<Characters, PieceSink<Characters>> scanner;
  forEachChunkLine(chunk, Characters::encoding, lineEnds, [&](std::string_view line, bool inChunk) {
    // The texts of names and tokens point into the line: a copy must last.
    if (!inChunk) line = *piece.copiedLines.emplace_back(std::make_unique<std::string>(line));
    sink.startLine(line);
    if (isSkipped(line)) return;
    checkLineWith(line, scanner, sink);
    sink.endLine();
  });
}

}  // namespace

TreePiece readTreePiece(std::string_view chunk, Encoding encoding, LineEnds lineEnds) {
  TreePiece piece;
  if (encoding == Encoding::Windows1251)
    readLines<Windows1251Characters>(chunk, lineEnds, piece);
  else
    readLines<Utf8Characters>(chunk, lineEnds, piece);
  return piece;
}

}  // namespace gramvik::analysis
