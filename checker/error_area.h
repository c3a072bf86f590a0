// The Error area as the checker fills it, and the run-wide ErrorsFound flag
// that erline raises with every error line.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "checker/message.h"
#include "checker/symbol_table.h"

namespace gramvik {

class ErrorArea {
 public:
  // Empties the area and lowers ErrorsFound, as a new run does.
  void reset();

  // Writes the error line for `line` and `message` only when `condition`
  // holds; then raises ErrorsFound. Returns `condition`, so that one call
  // tests, reports and tells the caller to stop.
  bool erline(bool condition, std::size_t line, std::optional<std::size_t> column, std::string_view message) {
    if (condition) write(line, column, message);
    return condition;
  }

  // Writes the line that reports `name` as used but undefined. It carries no
  // line number and leaves ErrorsFound alone.
  void addUndefinedName(std::string_view name, SourcePosition firstUse);

  bool errorsFound() const noexcept { return ErrorsFound; }
  const std::vector<Message>& lines() const noexcept { return lines_; }

 private:
  void write(std::size_t line, std::optional<std::size_t> column, std::string_view message);

  std::vector<Message> lines_;
  bool ErrorsFound = false;
};

}  // namespace gramvik
