/*
 * Keeps a text and the offsets of its line starts in step through edits. A partial edit rescans
 * only the lines it touches and shifts the later starts, while a full replacement builds a new
 * text and compares lines from both ends; both report the changed lines as a splice.
 */
#include "lsp/document_text.h"

#include <algorithm>
#include <utility>

namespace gramvik::lsp {

DocumentText::DocumentText(std::string text) : text_(std::move(text)), lineStarts_(lineStartsIn(0, text_.size())) {}

std::string_view DocumentText::line(std::size_t index) const noexcept {
  const std::size_t start = lineStarts_[index];
  std::size_t end = endOf(index);
  // Only the last line has no line end.
  if (index + 1 < lineCount()) {
    // Taken off in this order, LF, CR LF and a lone CR all go: for "a\r\n" the end moves from 3 to
    // 2 to 1.
    if (text_[end - 1] == '\n') --end;
    if (end > start && text_[end - 1] == '\r') --end;
  }
  return std::string_view(text_).substr(start, end - start);
}

LineSplice DocumentText::replace(TextPoint from, TextPoint to, std::string_view replacement) {
  const std::size_t a = offsetOf(from), b = offsetOf(to);
  const std::size_t last = to.line;
  const bool toEnd = last + 1 == lineCount();
  // Worked out before the text changes, because endOf reads the old offsets.
  const std::size_t regionEnd = endOf(last) - (b - a) + replacement.size();
  text_.replace(a, b - a, replacement);
  // A line feed that comes to stand right after the carriage return that
  // ended the line before joins it into one line end: that line is read
  // again too.
  std::size_t first = from.line;
  if (first > 0 && from.byte == 0 && text_[a - 1] == '\r' && a < text_.size() && text_[a] == '\n') --first;
  const std::size_t regionStart = lineStarts_[first];

  std::vector<std::size_t> starts = lineStartsIn(regionStart, toEnd ? text_.size() : regionEnd);
  const LineSplice splice{first, last - first + 1, starts.size()};
  const auto firstStart = lineStarts_.begin() + static_cast<std::ptrdiff_t>(first);
  const auto after = lineStarts_.erase(firstStart, firstStart + static_cast<std::ptrdiff_t>(splice.removed));
  const auto inserted = lineStarts_.insert(after, starts.begin(), starts.end());
  // Replacing 2 bytes by 5 moves each later start up by 3. These starts are not before b, so
  // subtracting it first cannot wrap below zero.
  for (auto moved = inserted + static_cast<std::ptrdiff_t>(starts.size()); moved != lineStarts_.end(); ++moved)
    *moved = *moved - b + a + replacement.size();
  return splice;
}

LineSplice DocumentText::replaceAll(std::string text) {
  DocumentText next(std::move(text));
  const std::size_t common = std::min(lineCount(), next.lineCount());
  std::size_t prefix = 0;
  while (prefix < common && line(prefix) == next.line(prefix)) ++prefix;
  // The suffix may only use lines the prefix left over. Going from "a\na" to "a", the prefix takes
  // the one common line, the suffix stays 0, and the splice is first 1, removed 1, added 0.
  std::size_t suffix = 0;
  while (prefix + suffix < common && line(lineCount() - 1 - suffix) == next.line(next.lineCount() - 1 - suffix))
    ++suffix;
  const LineSplice splice{prefix, lineCount() - prefix - suffix, next.lineCount() - prefix - suffix};
  *this = std::move(next);
  return splice;
}

std::string DocumentText::checkedText() const {
  if (text_.find('\r') == std::string::npos) return text_;
  std::string checked;
  checked.reserve(text_.size());
  for (std::size_t i = 0; i < lineCount(); ++i) {
    // Line feeds go between lines, so a final line end survives through the empty last line:
    // "a\r\n" becomes "a\n".
    if (i > 0) checked += '\n';
    checked += line(i);
  }
  return checked;
}

std::size_t DocumentText::endOf(std::size_t line) const noexcept {
  return line + 1 < lineCount() ? lineStarts_[line + 1] : text_.size();
}

std::vector<std::size_t> DocumentText::lineStartsIn(std::size_t from, std::size_t to) const {
  std::vector<std::size_t> starts{from};
  // At the end of the text a closing line end does open one more, empty line: "ab\n" has starts 0
  // and 3.
  const bool toEnd = to == text_.size();
  for (std::size_t i = from; i < to; ++i) {
    const char c = text_[i];
    if (c != '\n' && c != '\r') continue;
    if (c == '\r' && i + 1 < text_.size() && text_[i + 1] == '\n') continue;  // the line feed ends it
    // The start at `to` is the next line's, past the region, unless the
    // region ends the text.
    if (i + 1 < to || toEnd) starts.push_back(i + 1);
  }
  return starts;
}

}  // namespace gramvik::lsp
