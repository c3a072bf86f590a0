// A text read as a grammar in a notation: `lines` by the check and the
// analysis's own tree building, as ever; the others by their readers,
// whose chunks are joined here into the tree and what the check gives.
#include <algorithm>
#include <array>
#include <iterator>

#include "analysis/analyse.h"
#include "analysis/parallel_for.h"
#include "analysis/tree_building.h"
#include "checker/check_engine.h"
#include "notation/notation.h"
#include "notation/readers.h"
#include "text/utf8.h"
#include "text/windows1251.h"

namespace gramvik::notation {
namespace {

constexpr std::array<std::string_view, 4> Names = {"lines", "wirth", "iso", "w3c"};

// Whether the text is well-formed UTF-8, told in pieces on the pool, each
// from the first byte of a character.
bool wellFormed(std::string_view text, ThreadPool& pool) {
  constexpr std::size_t PieceBytes = std::size_t{1} << 22;
  const std::size_t pieces = text.size() / PieceBytes + 1;
  std::vector<std::uint8_t> good(pieces, 1);
  const auto startOf = [&](std::size_t p) {
    std::size_t at = std::min(p * PieceBytes, text.size());
    for (int trail = 0; trail < 3 && at < text.size() && isUtf8Trail(text[at]); ++trail) ++at;
    return at;
  };
  analysis::parallelFor(pool, pieces, [&](std::size_t p) {
    const std::size_t begin = startOf(p), end = p + 1 == pieces ? text.size() : startOf(p + 1);
    good[p] = begin >= end || isWellFormedUtf8(text.substr(begin, end - begin));
  });
  return std::all_of(good.begin(), good.end(), [](std::uint8_t g) { return g != 0; });
}

// The text as the readers take it: UTF-8 and well formed, each malformed
// sequence one U+FFFD, as the check reads it; a text file ends at a
// Ctrl-Z that starts a line.
std::string_view readable(std::string_view text, Encoding encoding, LineEnds lineEnds, std::string& copy,
                          ThreadPool& pool) {
  if (lineEnds == LineEnds::TextFile) {
    const std::size_t mark = text.starts_with('\x1A') ? 0 : text.find("\n\x1A");
    if (mark != std::string_view::npos) text = text.substr(0, mark == 0 ? 0 : mark + 1);
  }
  if (encoding == Encoding::Windows1251) {
    windows1251ToUtf8(text, copy);
    return copy;
  }
  if (wellFormed(text, pool)) return text;
  repairUtf8(text, copy);
  return copy;
}

// What the check gives for a grammar read whole: the name of every rule as
// written, each terminal once, and the names no rule defines, each at its
// first use. Each is made in pieces on the pool and joined in order.
// The names of the rules point into the pieces, and are taken first.
void fillRuleNames(const std::vector<ChunkRead>& chunks, CheckResult& check, ThreadPool& pool) {
  std::vector<SymbolSegment> ruleNames(chunks.size());
  analysis::parallelFor(pool, chunks.size(), [&](std::size_t c) {
    for (std::string_view name : chunks[c].out.ruleNames) ruleNames[c].append(name);
  });
  for (SymbolSegment& segment : ruleNames) check.LeftNames.appendSegment(std::move(segment));
}

void fillTables(const analysis::GrammarTree& tree, CheckResult& check, ThreadPool& pool) {
  constexpr std::size_t Stretch = 1 << 16;
  std::vector<SymbolSegment> terminals(tree.tokens.size() / Stretch + 1);
  analysis::parallelFor(pool, terminals.size(), [&](std::size_t s) {
    const std::size_t end = std::min(tree.tokens.size(), (s + 1) * Stretch);
    for (std::size_t t = s * Stretch; t < end; ++t)
      if (tree.classOf(static_cast<analysis::TokenId>(t)) == nullptr) terminals[s].append(tree.tokens[t]);
  });
  for (SymbolSegment& segment : terminals) check.Terminals.appendSegment(std::move(segment));

  std::vector<std::vector<UndefinedName>> undefined(tree.names.size() / Stretch + 1);
  analysis::parallelFor(pool, undefined.size(), [&](std::size_t s) {
    const std::size_t end = std::min(tree.names.size(), (s + 1) * Stretch);
    for (std::size_t n = s * Stretch; n < end; ++n) {
      const analysis::Name& name = tree.names[n];
      if (name.rule != analysis::None) continue;
      const std::size_t column = name.firstOccurrence.column;
      undefined[s].push_back({name.text, name.firstOccurrence.line, {column, column + codePointCount(name.text)}});
    }
  });
  for (std::vector<UndefinedName>& names : undefined)
    std::move(names.begin(), names.end(), std::back_inserter(check.undefinedNames));
}

ReadGrammar joined(std::vector<ChunkRead> chunks, Notation notation, bool endsInLine, ThreadPool& pool) {
  ReadGrammar read;
  read.notation = notation;
  read.check.encoding = Encoding::Utf8;
  std::size_t firstLine = 0;
  for (ChunkRead& chunk : chunks) {
    for (NotationFault& fault : chunk.out.faults) {
      fault.position.line += firstLine;
      if (fault.opening.line != 0) fault.opening.line += firstLine;
      read.faults.push_back(std::move(fault));
    }
    firstLine += chunk.lineCount;
  }
  read.check.lineCount = firstLine + (endsInLine ? 1 : 0);
  if (!read.faults.empty()) return read;
  std::vector<analysis::TreePiece> pieces;
  pieces.reserve(chunks.size());
  for (ChunkRead& chunk : chunks) pieces.push_back(std::move(chunk.piece));
  fillRuleNames(chunks, read.check, pool);
  read.tree = analysis::joinTreePieces(pieces, Encoding::Utf8, pool);
  fillTables(read.tree, read.check, pool);
  return read;
}

ReadGrammar readLines(std::string_view text, Encoding encoding, LineEnds lineEnds, ThreadPool& pool) {
  ReadGrammar read;
  read.check = checkText(text, encoding, lineEnds, pool);
  if (read.check.gatePassed()) read.tree = analysis::buildGrammarTree(text, encoding, lineEnds, pool);
  return read;
}

}  // namespace

std::string_view notationName(Notation notation) noexcept { return Names[static_cast<std::size_t>(notation)]; }

std::optional<Notation> notationNamed(std::string_view name) noexcept {
  for (std::size_t n = 0; n < Names.size(); ++n)
    if (Names[n] == name) return static_cast<Notation>(n);
  return std::nullopt;
}

std::vector<std::size_t> ReadGrammar::faultyLines() const {
  std::vector<std::size_t> lines;
  const auto add = [&lines](std::size_t line) {
    if (lines.empty() || lines.back() != line) lines.push_back(line);
  };
  for (const Fault& fault : check.faults) add(fault.line);
  for (const NotationFault& fault : faults) add(fault.position.line);
  std::sort(lines.begin(), lines.end());
  lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
  return lines;
}

ReadGrammar readGrammar(std::string_view text, Encoding encoding, LineEnds lineEnds, Notation notation,
                        ThreadPool& pool, std::size_t chunkBytes) {
  if (notation == Notation::Lines) return readLines(text, encoding, lineEnds, pool);
  std::string copy;
  const std::string_view utf8 = readable(text, encoding, lineEnds, copy, pool);
  std::vector<ChunkRead> chunks;
  switch (notation) {
    case Notation::Wirth: chunks = readWirth(utf8, pool, chunkBytes); break;
    case Notation::Iso: chunks = readIso(utf8, pool, chunkBytes); break;
    case Notation::W3c: chunks = readW3c(utf8, pool, chunkBytes); break;
    case Notation::Lines: break;
  }
  return joined(std::move(chunks), notation, !utf8.empty() && utf8.back() != '\n', pool);
}

analysis::AnalysisResult analyseGrammar(ReadGrammar&& grammar, ThreadPool& pool,
                                        std::optional<std::string_view> start) {
  if (!grammar.gatePassed()) return analysis::notAnalysed(grammar.faultyLines(), start);
  return analysis::analyseTree(std::move(grammar.tree), grammar.check, pool, start);
}

}  // namespace gramvik::notation
