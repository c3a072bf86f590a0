// The trees of the rule lines of one chunk of a grammar, read apart from
// every other chunk: nodes, lines and the names and tokens met, with ids and
// line numbers of the chunk's own. The lines are scanned as the check scans
// them, in the grammar's own encoding, and the scanner's symbols become
// nodes at once. The pieces are then joined, in order, into the tree of the
// whole grammar.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/grammar_tree.h"
#include "checker/chunk_check.h"
#include "text/encoding.h"

namespace gramvik::analysis {

// A token as the piece first met it: its text in the grammar's encoding,
// and the hash of its case folding in that encoding.
struct PieceToken {
  std::string_view text;
  std::uint32_t hash = 0;
};

struct PieceName {
  std::string_view text;  // as first met in the piece
  std::uint32_t hash = 0;
  bool defined = false;
  Position firstOccurrence;
  std::string_view definitionText;  // as on the piece's first line that defines it
  std::size_t definitionLine = 0;
  std::size_t definitionColumn = 1;
};

struct TreePiece {
  std::size_t lineCount = 0;
  std::vector<Node> nodes;  // `symbol` holds ids of the piece's names and tokens
  std::vector<NodeIndex> children;
  std::vector<PieceName> names;      // in order of first occurrence in the piece
  std::vector<PieceToken> tokens;    // in order of first occurrence in the piece
  std::vector<NameId> definedNames;  // in order of their first definition in the piece
  std::vector<RuleLine> lines;       // `name` is an id of the piece's
  // The few lines that could not be read in place (carriage returns inside
  // them, malformed UTF-8), which the texts above may point into.
  std::vector<std::unique_ptr<std::string>> copiedLines;
  // What only the other notations bring: the texts of exceptions, special
  // sequences and constraints, and the character classes among the tokens.
  // A class's token text is ClassMark and the class as written, so that no
  // terminal, which never holds a line feed, is equal to it.
  std::vector<std::string> texts;
  std::vector<CharacterSet> classes;  // `token` is an id of the piece's
  std::vector<CharacterRange> classRanges;
};

inline constexpr char ClassMark = '\n';

// `chunk` is whole lines of a grammar whose check passed the gate.
TreePiece readTreePiece(std::string_view chunk, Encoding encoding, LineEnds lineEnds);

}  // namespace gramvik::analysis
