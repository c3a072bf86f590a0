/*
 * Checks single lines into results that stand alone, and joins such results into that of a whole
 * grammar. checkRuleLine runs the scanner over a line with a LineSink, which copies texts and
 * turns byte offsets into columns. joinLines cuts the results into chunks, chunkOf replays each
 * chunk into tables on the pool, and joinChunks combines them.
 */
#include "checker/line_result.h"

#include <algorithm>
#include <atomic>
#include <span>

#include "checker/check_engine.h"
#include "checker/check_line.h"
#include "checker/line_characters.h"
#include "text/utf8.h"

namespace gramvik {
namespace {

class LineSink {
 public:
  static constexpr bool WantsPunctuation = true;

  // WithoutPunctuation sets only the first flag, Kept sets both and Dropped neither.
  LineSink(LineResult& result, std::string_view line, Positions positions)
      : result_(result),
        keepsPositions_(positions != Positions::Dropped),
        keepsPunctuation_(positions == Positions::Kept) {
    columns_.reset(line);
  }

  // Returns the condition so that the caller can test and report in one call. A fault gets its
  // span even when positions are dropped.
  bool erline(bool condition, FaultCode code, std::optional<ByteSpan> span) {
    if (!condition) return false;
    Fault& fault = result_.faults.emplace_back(Fault{code, result_.line, std::nullopt});
    if (span) fault.span = columnsOf(*span);
    return true;
  }

  void define(std::string_view name, ByteSpan span, std::size_t equals) {
    DefinedName& defined = result_.defined.emplace(DefinedName{std::string(name), {}, 0});
    if (!keepsPositions_) return;
    defined.span = columnsOf(span);
    defined.equalsColumn = columns_.at(equals);
  }

  void name(std::string_view identifier, ByteSpan span) { add(SymbolKind::Name, span, identifier); }
  void terminal(std::string_view text, ByteSpan quotes) { add(SymbolKind::Terminal, quotes, text); }

  void symbol(Punctuation p, std::size_t at) {
    if (keepsPunctuation_) add(kindOf(p), {at, at + 1}, {});
  }

 private:
  static SymbolKind kindOf(Punctuation p) {
    switch (p) {
      case Punctuation::Bar: return SymbolKind::Bar;
      case Punctuation::OpeningBracket: return SymbolKind::OpeningBracket;
      case Punctuation::ClosingBracket: return SymbolKind::ClosingBracket;
      case Punctuation::OpeningBrace: return SymbolKind::OpeningBrace;
      case Punctuation::ClosingBrace: return SymbolKind::ClosingBrace;
      case Punctuation::FullStop: return SymbolKind::FullStop;
    }
    return SymbolKind::FullStop;
  }

  void add(SymbolKind kind, ByteSpan span, std::string_view text) {
    result_.symbols.push_back({kind, keepsPositions_ ? columnsOf(span) : Span{}, std::string(text)});
  }

  // Reads the columns from left to right, since a step back makes the counter start the line over.
  // A two-byte Cyrillic letter at bytes 0 to 2 gives columns 1 to 2.
  Span columnsOf(ByteSpan span) {
    const std::size_t begin = columns_.at(span.begin);
    return {begin, columns_.at(span.end)};
  }

  LineResult& result_;
  bool keepsPositions_;
  bool keepsPunctuation_;
  Utf8Characters::Columns columns_;
};

}  // namespace

LineResult checkRuleLine(std::string_view line, std::size_t lineNumber, Positions positions) {
  // Must live as long as the scan, because `line` may become a view of it; the result holds its
  // own copies.
  std::string repaired;
  if (!isWellFormedUtf8(line)) {
    repairUtf8(line, repaired);
    line = repaired;
  }
  LineResult result;
  result.line = lineNumber;
  LineSink sink(result, line, positions);
  RuleLineScanner<Utf8Characters, LineSink> scanner;
  checkLineWith(line, scanner, sink);
  return result;
}

namespace {

// The lines as one chunk of the engine, numbered from 1 within it.
ChunkResult chunkOf(std::span<const LineResult> lines) {
  ChunkResult chunk(Encoding::Utf8);
  ChunkTables& t = chunk.tables;
  chunk.lineCount = lines.size();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const LineResult& line = lines[i];
    const std::size_t number = i + 1;
    for (const Fault& fault : line.faults) chunk.faults.push_back({fault.code, number, fault.span});
    // After the first fault in the chunk only further faults are gathered: the tables stop filling
    // and are not finished below.
    if (!chunk.faults.empty()) continue;
    if (line.defined) {
      // Every definition is appended, repeated names too, with its hash at the same position.
      t.LeftNames.append(line.defined->text);
      t.leftHashes.push_back(foldedHash(line.defined->text));
    }
    for (const LineSymbol& symbol : line.symbols) {
      if (symbol.kind == SymbolKind::Name) {
        // A place is pushed only for a new name, so rightPlaces stays parallel to RightNames and
        // holds the first use.
        if (t.RightNames.addIfAbsent(symbol.text, foldedHash(symbol.text)))
          t.rightPlaces.push_back({number, symbol.span.begin});
      } else if (symbol.kind == SymbolKind::Terminal) {
        t.Terminals.addIfAbsent(symbol.text, foldedHash(symbol.text));
      }
    }
  }
  if (chunk.faults.empty()) finishChunkTables(t, Encoding::Utf8);
  return chunk;
}

}  // namespace

CheckResult joinLines(const std::vector<LineResult>& lines) {
  ThreadPool oneThread(1);
  return joinLines(lines, oneThread);
}

// The lines are cut into chunks as a text is, and joined as its chunks are.
CheckResult joinLines(const std::vector<LineResult>& lines, ThreadPool& pool, std::size_t linesAChunk) {
  // Rounds up, with one chunk even for no lines: 8193 lines at 8192 a chunk make two.
  // `linesAChunk` must not be zero.
  const std::size_t count = std::max<std::size_t>(1, (lines.size() + linesAChunk - 1) / linesAChunk);
  std::vector<ChunkResult> chunks;
  chunks.reserve(count);
  // All chunks exist before the pool starts, so each task assigns only its own element and the
  // vector never moves.
  for (std::size_t c = 0; c < count; ++c) chunks.emplace_back(Encoding::Utf8);
  const std::span<const LineResult> all(lines);
  pool.forEach(count, [&](std::size_t c) {
    const std::size_t first = c * linesAChunk;
    chunks[c] = chunkOf(all.subspan(first, std::min(linesAChunk, lines.size() - first)));
  });
  return joinChunks(chunks, Encoding::Utf8, pool);
}

}  // namespace gramvik
