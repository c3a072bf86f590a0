/*
 * Gives a line free of carriage returns as a view, into the caller's text or, after a copy, into
 * `scratch`, which must then outlive it.
 */
#include "checker/chunk_lines.h"

#include "reading/line_reader.h"

namespace gramvik {

std::string_view withoutCarriageReturns(std::string_view line, std::string& scratch) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.find('\r') == std::string_view::npos) return line;
  scratch.clear();
  appendWithoutCarriageReturns(line, scratch);
  return scratch;
}

}  // namespace gramvik
