// The text of an open document as the client edits it: UTF-8 bytes and
// where each line begins, lines ended by LF, CR LF or CR as the protocol
// counts them. An edit says which lines it replaced by which, so that only
// those are scanned again.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace gramvik::lsp {

// Lines [first, first + removed) of the text before an edit are lines
// [first, first + added) after it; the others are as they were.
struct LineSplice {
  std::size_t first = 0;
  std::size_t removed = 0;
  std::size_t added = 0;
  friend bool operator==(const LineSplice&, const LineSplice&) = default;
};

// A place in the text: a 0-based line and a byte offset within it.
struct TextPoint {
  std::size_t line = 0;
  std::size_t byte = 0;
};

class DocumentText {
 public:
  explicit DocumentText(std::string text = {});

  std::size_t lineCount() const noexcept { return lineStarts_.size(); }
  // A line without its line end.
  std::string_view line(std::size_t index) const noexcept;
  const std::string& text() const noexcept { return text_; }

  // Replaces the bytes from `from` to `to`, both within their lines, which
  // must exist, and `from` not after `to`.
  LineSplice replace(TextPoint from, TextPoint to, std::string_view replacement);
  // Replaces the whole text; the splice spans the lines that differ.
  LineSplice replaceAll(std::string text);

  // The text as the check reads it: each line ended by a line feed.
  std::string checkedText() const;

 private:
  std::size_t endOf(std::size_t line) const noexcept;  // of its line end, which begins the next line
  std::size_t offsetOf(TextPoint point) const noexcept { return lineStarts_[point.line] + point.byte; }
  // The starts of the lines that begin within text_[from, to), `from`
  // being a line's start.
  std::vector<std::size_t> lineStartsIn(std::size_t from, std::size_t to) const;

  std::string text_;
  std::vector<std::size_t> lineStarts_;  // at least one: an empty text is one empty line
};

}  // namespace gramvik::lsp
