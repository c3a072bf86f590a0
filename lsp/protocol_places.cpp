/*
 * Builds protocol positions, ranges and locations over one document's text, and reads positions
 * back. Each conversion takes its walk from `columnsOf`, which keeps the one for the last line
 * asked for, so neighbouring places on a line share it.
 */
#include "lsp/protocol_places.h"

namespace gramvik::lsp {

Json Places::position(std::size_t line, std::size_t column) {
  return Json{{"line", line}, {"character", character(line, column)}};
}

Json Places::range(std::size_t line, Span columns) {
  return Json{{"start", position(line, columns.begin)}, {"end", position(line, columns.end)}};
}

Json Places::location(std::string_view uri, std::size_t line, Span columns) {
  return Json{{"uri", std::string(uri)}, {"range", range(line, columns)}};
}

std::optional<Place> Places::place(const Json& position) {
  const std::size_t line = unsignedField(position, "line");
  const std::size_t character = unsignedField(position, "character");
  if (line >= text_.lineCount()) return std::nullopt;
  return Place{line, columnsOf(line).columnOf(character)};
}

std::optional<TextPoint> Places::point(const Json& position) {
  const std::optional<Place> at = place(position);
  if (!at) return std::nullopt;
  return TextPoint{at->line, columnsOf(at->line).byteOf(at->column)};
}

std::size_t Places::length(std::size_t line, Span columns) {
  LineColumns& walk = columnsOf(line);
  const std::size_t begin = walk.characterOf(columns.begin);
  return walk.characterOf(columns.end) - begin;
}

// `columns_` is tested as well as the number because `line_` starts at 0, which is also a real
// line. The walk holds a view of the line, so a Places must not be used on after its text changes.
LineColumns& Places::columnsOf(std::size_t line) {
  if (!columns_ || line != line_) {
    line_ = line;
    columns_.emplace(text_.line(line), encoding_);
  }
  return *columns_;
}

std::size_t unsignedField(const Json& object, const char* name) {
  // A signed value of 0 or more passes too; -1, 2.0, "2" and a missing field are refused.
  const auto found = object.find(name);
  if (found == object.end() || !found->is_number_integer() || (!found->is_number_unsigned() && *found < 0))
    throw RequestError(ErrorCode::InvalidParams, std::string("\"") + name + "\" must be an unsigned integer");
  return found->get<std::size_t>();
}

}  // namespace gramvik::lsp
