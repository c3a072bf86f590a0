// Places as the protocol writes them, {"line", "character"} counted from 0
// in the agreed units, and as the libraries and the line symbols hold
// them, a line and a column in code points; made from each other through
// LineColumns. Places asked for from the top of a document down cost one
// walk along each line.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "checker/fault.h"
#include "lsp/document_text.h"
#include "lsp/json_rpc.h"
#include "lsp/position_encoding.h"

namespace gramvik::lsp {

// A 0-based line and a 1-based column in code points.
struct Place {
  std::size_t line = 0;
  std::size_t column = 1;
};

class Places {
 public:
  Places(const DocumentText& text, PositionEncoding encoding) : text_(text), encoding_(encoding) {}

  // The client's character offset of a column of a line.
  std::size_t character(std::size_t line, std::size_t column) { return columnsOf(line).characterOf(column); }
  Json position(std::size_t line, std::size_t column);
  // Columns of one line.
  Json range(std::size_t line, Span columns);
  Json location(std::string_view uri, std::size_t line, Span columns);

  // The place of a protocol position, a character past its line's end
  // taken to the end; none when the line is past the document's end.
  std::optional<Place> place(const Json& position);
  // A protocol position as a place in the text's bytes.
  std::optional<TextPoint> point(const Json& position);
  // The units of the client between two columns of a line.
  std::size_t length(std::size_t line, Span columns);

 private:
  LineColumns& columnsOf(std::size_t line);

  const DocumentText& text_;
  PositionEncoding encoding_;
  std::size_t line_ = 0;
  std::optional<LineColumns> columns_;
};

// A field of an object that must be an unsigned integer; throws a
// RequestError when it is not.
std::size_t unsignedField(const Json& object, const char* name);

}  // namespace gramvik::lsp
