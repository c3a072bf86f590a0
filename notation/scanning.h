// What the scanners of the notations share: the letters of names, which
// are Gramvik's in every notation (Latin, Cyrillic А-я and "_"), quoted
// terminals, single symbols and stray characters, each read at the cursor
// into a lexeme. A scanner keeps the texts it has to make (a terminal with
// a quote written twice, a name of several words) and the ranges of
// character classes in a store that lasts as long as what is read.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/grammar_tree.h"
#include "checker/line_characters.h"
#include "notation/lexeme.h"
#include "notation/source_cursor.h"

namespace gramvik::notation {

struct ScanStore {
  std::vector<std::unique_ptr<std::string>>& texts;
  std::vector<analysis::CharacterRange>& ranges;

  std::string_view keep(std::string text) {
    return *texts.emplace_back(std::make_unique<std::string>(std::move(text)));
  }
};

inline bool isAsciiLetter(char c) noexcept { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
inline bool isDigit(char c) noexcept { return c >= '0' && c <= '9'; }

// Whether a letter starts at `offset`: A-Z, a-z, "_" or А-я.
inline bool letterAt(std::string_view text, std::size_t offset) noexcept {
  const char c = text[offset];
  if (isAsciiLetter(c)) return true;
  return offset + 1 < text.size() &&
         Utf8Characters::isCyrillicLetter(static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(text[offset + 1]));
}

// Where the run of letters and digits from `offset` ends.
inline std::size_t endOfLetters(std::string_view text, std::size_t offset) noexcept {
  return Utf8Characters::endOfNameRun(text, offset);
}

// A lexeme of `bytes` bytes at the cursor.
inline Lexeme symbolAt(SourceCursor& cursor, LexemeKind kind, std::size_t bytes) {
  Lexeme l;
  l.kind = kind;
  l.position = cursor.position();
  l.begin = cursor.offset();
  cursor.skip(bytes);
  l.end = cursor.offset();
  l.text = cursor.text().substr(l.begin, l.end - l.begin);
  return l;
}

// The one character at the cursor, which no symbol begins with.
inline Lexeme strayAt(SourceCursor& cursor) {
  std::size_t next = cursor.offset();
  nextCodePoint(cursor.text(), next);
  return symbolAt(cursor, LexemeKind::Stray, next - cursor.offset());
}

// The end of the run of characters that none of `stops` is, on the line.
inline std::size_t endOfRun(std::string_view text, std::size_t from, std::size_t lineEnd, char stop) noexcept {
  const std::size_t found = text.substr(from, lineEnd - from).find(stop);
  return found == std::string_view::npos ? lineEnd : from + found;
}

// A terminal between `quote`s at the cursor, on one line. With `doubled`,
// the quote written twice inside stands for one quote.
inline Lexeme terminalAt(SourceCursor& cursor, char quote, bool doubled, ScanStore& store) {
  Lexeme l;
  l.position = cursor.position();
  l.begin = cursor.offset();
  const std::string_view text = cursor.text();
  const std::size_t lineEnd = cursor.endOfLine();
  std::size_t from = l.begin + 1;
  std::size_t close = endOfRun(text, from, lineEnd, quote);
  std::string joined;
  while (doubled && close + 1 < lineEnd && text[close + 1] == quote) {
    joined.append(text.substr(from, close + 1 - from));
    from = close + 2;
    close = endOfRun(text, from, lineEnd, quote);
  }
  if (close == lineEnd) {
    l.kind = LexemeKind::UnclosedTerminal;
    l.text = text.substr(l.begin, 1);
    cursor.skipTo(lineEnd);
    l.end = lineEnd;
    return l;
  }
  l.kind = LexemeKind::Terminal;
  if (joined.empty()) {
    l.text = text.substr(from, close - from);
  } else {
    joined.append(text.substr(from, close - from));
    l.text = store.keep(std::move(joined));
  }
  cursor.skipTo(close + 1);
  l.end = close + 1;
  return l;
}

// A lexeme that ends reading where the cursor stopped: at the end of the
// text, at its limit, or in a comment never closed.
inline Lexeme stopAt(SourceCursor& cursor, LexemeKind kind) {
  Lexeme l;
  l.kind = kind;
  l.position = cursor.position();
  l.begin = l.end = cursor.offset();
  return l;
}

// Comments, passed over as blanks are: from their opening, or from where
// the cursor started when it started inside some. A comment still open at
// the end of the text is a fault at its opening, unless it was opened
// before the cursor's start, where another reader tells it.
class CommentPass {
 public:
  CommentPass(std::string_view opening, std::string_view closing, bool nests, LexicalState state)
      : opening_(opening), closing_(closing), nests_(nests), depth_(state.commentDepth), continued_(depth_ > 0) {}

  bool inside() const noexcept { return depth_ > 0; }
  bool at(const SourceCursor& cursor) const noexcept {
    return cursor.at() == opening_[0] && cursor.startsWith(opening_);
  }

  // Passes the comment at the cursor, or the rest of the one it is in; a
  // lexeme when reading stops in it.
  std::optional<Lexeme> pass(SourceCursor& cursor) {
    const Position at = cursor.position();
    const std::size_t begin = cursor.offset();
    switch (cursor.skipComment(opening_, closing_, nests_, depth_)) {
      case SourceCursor::Comment::Closed: continued_ = false; return std::nullopt;
      case SourceCursor::Comment::AtLimit: return stopAt(cursor, LexemeKind::Suspended);
      case SourceCursor::Comment::Unclosed: break;
    }
    depth_ = 0;
    if (continued_) return stopAt(cursor, LexemeKind::End);
    Lexeme l;
    l.kind = LexemeKind::UnclosedComment;
    l.position = at;
    l.begin = begin;
    l.end = cursor.offset();
    l.text = opening_;
    return l;
  }

 private:
  std::string_view opening_, closing_;
  bool nests_;
  std::uint32_t depth_;
  bool continued_;
};

// The blanks and comments before the next symbol; a lexeme when reading
// stops among them.
inline std::optional<Lexeme> passBlanks(SourceCursor& cursor, CommentPass& comments) {
  for (;;) {
    if (comments.inside()) {
      if (auto stop = comments.pass(cursor)) return stop;
      continue;
    }
    if (!cursor.skipBlanks()) return stopAt(cursor, LexemeKind::Suspended);
    if (cursor.atEnd()) return stopAt(cursor, LexemeKind::End);
    if (!comments.at(cursor)) return std::nullopt;
    if (auto stop = comments.pass(cursor)) return stop;
  }
}

// What the scanner of every notation holds: where it is in the text, the
// comments it passes over and the store of what it makes.
class ScannerBase {
 public:
  std::string_view text() const noexcept { return cursor_.text(); }
  const SourceCursor& cursor() const noexcept { return cursor_; }

 protected:
  ScannerBase(SourceCursor cursor, CommentPass comments, ScanStore& store)
      : cursor_(cursor), comments_(comments), store_(store) {}

  // Passes the blanks and comments before the next symbol; the lexeme that
  // ends reading when it stops there.
  std::optional<Lexeme> passBlanks() { return notation::passBlanks(cursor_, comments_); }
  bool letterHere() const noexcept { return letterAt(cursor_.text(), cursor_.offset()); }

  SourceCursor cursor_;
  CommentPass comments_;
  ScanStore& store_;
};

}  // namespace gramvik::notation
