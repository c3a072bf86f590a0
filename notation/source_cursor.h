// Where a scanner is in the text of a grammar: the byte it reads, the line
// it is on, and the column of each symbol it hands on, counted in
// characters as the lines go. Blanks, line breaks and comments are passed
// over here, for every notation. A cursor may be given a limit, a line
// start beyond which it reads nothing, and a watch, a line start at which
// it notes how deep in comments it is: the reader of one chunk of a
// grammar stops at the first, and tells the next chunk the second.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

#include "text/position.h"
#include "text/utf8.h"

namespace gramvik::notation {

inline constexpr std::size_t NoOffset = std::numeric_limits<std::size_t>::max();

// What a reader of the text from a line start must know: how many comments
// are open there.
struct LexicalState {
  std::uint32_t commentDepth = 0;
  friend bool operator==(const LexicalState&, const LexicalState&) = default;
};

class SourceCursor {
 public:
  // Reads `text` from `offset`, which is at `at`, the start of a line
  // unless it is where a symbol begins.
  SourceCursor(std::string_view text, std::size_t offset, Position at, std::size_t limit = NoOffset,
               std::size_t watch = NoOffset)
      : text_(text),
        offset_(offset),
        line_(at.line),
        columnOffset_(offset),
        column_(at.column),
        limit_(limit),
        watch_(watch) {}

  std::string_view text() const noexcept { return text_; }
  std::size_t offset() const noexcept { return offset_; }
  bool atEnd() const noexcept { return offset_ >= text_.size(); }
  bool atLimit() const noexcept { return offset_ >= limit_; }
  char at(std::size_t ahead = 0) const noexcept {
    return offset_ + ahead < text_.size() ? text_[offset_ + ahead] : '\0';
  }
  bool startsWith(std::string_view s) const noexcept { return text_.substr(offset_).starts_with(s); }
  void skip(std::size_t bytes) noexcept { offset_ += bytes; }
  void skipTo(std::size_t offset) noexcept { offset_ = offset; }

  // The place of the byte at the cursor; asked for in the order of the text.
  Position position() noexcept {
    column_ += codePointCount(text_.substr(columnOffset_, offset_ - columnOffset_));
    columnOffset_ = offset_;
    return {line_, column_};
  }

  // Whether the watched line start has been passed, and what was open there.
  bool watched() const noexcept { return watched_; }
  LexicalState stateAtWatch() const noexcept { return stateAtWatch_; }

  // Passes blanks and line breaks; false when it stops at the limit.
  bool skipBlanks(std::uint32_t depth = 0) noexcept {
    while (offset_ < text_.size()) {
      const char c = text_[offset_];
      if (c == '\n') {
        newLine(depth);
        if (atLimit()) return false;
      } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
        ++offset_;
      } else {
        break;
      }
    }
    return true;
  }

  enum class Comment { Closed, Unclosed, AtLimit };

  // Passes a comment from its opening to its closing, `depth` of them open
  // already (0: the cursor is at an opening). Comments that nest count
  // every opening inside.
  Comment skipComment(std::string_view opening, std::string_view closing, bool nests, std::uint32_t& depth) noexcept {
    if (depth == 0) {
      offset_ += opening.size();
      depth = 1;
    }
    while (offset_ < text_.size()) {
      const char c = text_[offset_];
      if (c == '\n') {
        newLine(depth);
        if (atLimit()) return Comment::AtLimit;
      } else if (c == closing[0] && startsWith(closing)) {
        offset_ += closing.size();
        if (--depth == 0) return Comment::Closed;
      } else if (nests && c == opening[0] && startsWith(opening)) {
        offset_ += opening.size();
        ++depth;
      } else {
        ++offset_;
      }
    }
    return Comment::Unclosed;
  }

  // The end of the line the cursor is on: the offset of its line feed, or
  // of the end of the text.
  std::size_t endOfLine() const noexcept {
    const std::size_t feed = text_.find('\n', offset_);
    return feed == std::string_view::npos ? text_.size() : feed;
  }

 private:
  void newLine(std::uint32_t depth) noexcept {
    ++offset_;
    ++line_;
    columnOffset_ = offset_;
    column_ = 1;
    if (offset_ != watch_) return;
    watched_ = true;
    stateAtWatch_ = {depth};
  }

  std::string_view text_;
  std::size_t offset_;
  std::size_t line_;
  std::size_t columnOffset_;
  std::size_t column_;
  std::size_t limit_;
  std::size_t watch_;
  bool watched_ = false;
  LexicalState stateAtWatch_;
};

}  // namespace gramvik::notation
