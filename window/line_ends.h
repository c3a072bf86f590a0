// How the lines of a file end, LF or CR LF, kept line by line through the
// edits of the text, so that a save gives every line the end it came with.
// A line break the user makes ends as the file's first line did.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "window/line_splice.h"

namespace gramvik::window {

class FileLineEnds {
 public:
  // Every line LF, as a new text's.
  FileLineEnds() = default;
  // `crLf[i]`: the break after line i is CR LF; one entry a line, the last
  // line's (which no break follows) too.
  explicit FileLineEnds(const std::vector<std::uint8_t>& crLf);

  // The break after `line` (0-based).
  bool crLfAfter(std::size_t line) const noexcept;
  // The break a new line takes: that of the first line.
  bool crLfByDefault() const noexcept { return byDefault_; }
  bool mixed() const noexcept { return !lines_.empty(); }

  // The lines an edit made end as the lines they replaced did: the last of
  // them takes the break that followed the last line replaced, and the
  // others, whose breaks the edit made, the default.
  void follow(const LineSplice& splice);

  friend bool operator==(const FileLineEnds&, const FileLineEnds&) = default;

 private:
  bool byDefault_ = false;
  std::vector<std::uint8_t> lines_;  // for each line when they differ, else empty
};

}  // namespace gramvik::window
