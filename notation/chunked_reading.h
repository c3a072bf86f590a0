// A whole grammar in one of the other notations read on the threads of a
// pool: the text is cut into chunks of whole lines, and each chunk reads
// the rules whose names begin in it, on to their ends in the chunks after
// it. Each starts as if no comment were open at its first line, and reads
// no further than a chunk past its end; then, chunk after chunk, one that
// did start inside a comment is read again from where the chunk before
// left off, and a rule cut off at the limit is read again whole. So the
// result is the one reading from the start gives, whatever the chunks,
// and no chunk is read more than twice.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "analysis/parallel_for.h"
#include "analysis/tree_piece.h"
#include "checker/thread_pool.h"
#include "notation/rule_reader.h"
#include "notation/scanning.h"
#include "notation/source_cursor.h"
#include "notation/syntax.h"

namespace gramvik::notation {

// What a chunk's reading gives: positions in it are counted from its
// first line.
struct ChunkRead {
  analysis::TreePiece piece;
  ReadOutput out;
  std::size_t lineCount = 0;
};

// The chunks of whole lines of about `chunkBytes` each, as offsets where
// each begins, the end of the text last.
std::vector<std::size_t> chunkStarts(std::string_view text, std::size_t chunkBytes);

template <class Scanner>
class ChunkReader {
 public:
  ChunkReader(std::string_view text, std::size_t begin, std::size_t end, const Syntax& syntax)
      : text_(text), begin_(begin), end_(end), limit_(end + (end - begin) + 1), syntax_(syntax) {}

  void read(LexicalState start) {
    // About a node for every six bytes of an ordinary grammar.
    result_.piece.nodes.reserve((end_ - begin_) / 6);
    result_.piece.children.reserve((end_ - begin_) / 6);
    scanner_.emplace(SourceCursor(text_, begin_, {1, 1}, limit_, end_), start, store_);
    reader_.emplace(*scanner_, syntax_, result_.piece, result_.out);
    readRules(begin_ == 0 && !reader_->atRuleStart() ? From::TextStart : From::Search);
    if (scanner_->cursor().watched()) atEnd_ = scanner_->cursor().stateAtWatch();
  }

  bool unfinished() const noexcept { return suspended_.has_value(); }
  LexicalState stateAtEnd() const noexcept { return atEnd_; }

  // Reads again, with no limit, from where reading stopped at the limit
  // before it could tell a rule whole, or where one begins.
  void finish() {
    if (!suspended_) return;
    const Suspension at = *suspended_;
    suspended_.reset();
    scanner_.emplace(SourceCursor(text_, at.begin, at.position), LexicalState{}, store_);
    reader_->restart(*scanner_);
    readRules(at.from);
  }

  ChunkRead take() && {
    result_.lineCount = static_cast<std::size_t>(std::count(text_.begin() + static_cast<std::ptrdiff_t>(begin_),
                                                            text_.begin() + static_cast<std::ptrdiff_t>(end_), '\n'));
    result_.piece.lineCount = result_.lineCount;
    return std::move(result_);
  }

 private:
  // Where reading goes from: the start of the text, before its first rule;
  // the search for the first rule that begins in the chunk; a rule.
  enum class From { TextStart, Search, Rule };
  struct Suspension {
    From from;
    std::size_t begin;
    Position position;
  };

  // The rules whose names begin in the chunk, each read on to its end. A
  // reading that stops at the limit is taken back, to be read again from
  // where it began.
  void readRules(From from) {
    const Lexeme first = reader_->peek();
    const Suspension at =
        from == From::TextStart ? Suspension{from, begin_, {1, 1}} : Suspension{from, first.begin, first.position};
    RuleStop stop = RuleStop::NextRule;
    switch (from) {
      case From::TextStart: stop = reader_->readRule(true); break;
      case From::Search: stop = reader_->skipToRule(false); break;
      case From::Rule: break;
    }
    if (stop == RuleStop::Suspended) {
      suspend(at);
      return;
    }
    while (stop == RuleStop::NextRule && reader_->ruleName().begin < end_) {
      const Lexeme name = reader_->peek();
      stop = reader_->readRule();
      if (stop == RuleStop::Suspended) suspend({From::Rule, name.begin, name.position});
    }
  }

  // A search that stopped with no name of the chunk waiting to be told a
  // rule or not has found all it could.
  void suspend(const Suspension& at) {
    reader_->forgetRule();
    if (at.from == From::Search && !waitingName()) return;
    suspended_ = at;
  }

  bool waitingName() {
    const Lexeme& l = reader_->peek();
    return l.kind != LexemeKind::Suspended && l.begin < end_;
  }

  std::string_view text_;
  std::size_t begin_, end_, limit_;
  const Syntax& syntax_;
  ChunkRead result_;
  ScanStore store_{result_.piece.copiedLines, result_.piece.classRanges};
  std::optional<Scanner> scanner_;
  std::optional<RuleReader<Scanner>> reader_;
  std::optional<Suspension> suspended_;
  LexicalState atEnd_;
};

template <class Scanner>
std::vector<ChunkRead> readInChunks(std::string_view text, const Syntax& syntax, ThreadPool& pool,
                                    std::size_t chunkBytes) {
  const std::vector<std::size_t> starts = chunkStarts(text, chunkBytes);
  const std::size_t chunks = starts.size() - 1;
  std::vector<std::unique_ptr<ChunkReader<Scanner>>> readers(chunks);
  const auto readerOf = [&](std::size_t c) {
    return std::make_unique<ChunkReader<Scanner>>(text, starts[c], starts[c + 1], syntax);
  };
  analysis::parallelFor(pool, chunks, [&](std::size_t c) {
    readers[c] = readerOf(c);
    readers[c]->read({});
  });
  for (std::size_t c = 1; c < chunks; ++c) {
    const LexicalState actual = readers[c - 1]->stateAtEnd();
    if (actual == LexicalState{}) continue;
    readers[c] = readerOf(c);
    readers[c]->read(actual);
  }
  std::vector<ChunkRead> read(chunks);
  analysis::parallelFor(pool, chunks, [&](std::size_t c) {
    readers[c]->finish();
    read[c] = std::move(*readers[c]).take();
    readers[c].reset();
  });
  return read;
}

}  // namespace gramvik::notation
