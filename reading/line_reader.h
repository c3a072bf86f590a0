// Reads the lines of a text file: a line ends at LF or CR LF, a CR not
// followed by LF is dropped, the last line counts without a line end, and a
// Ctrl-Z where a line would begin ends the text. Bytes go in as they come,
// in pieces of any size; each line comes out once it is complete.
#pragma once

#include <string>
#include <string_view>

namespace gramvik {

// Appends `piece` to `out` without the carriage returns in it.
inline void appendWithoutCarriageReturns(std::string_view piece, std::string& out) {
  for (std::size_t cr; (cr = piece.find('\r')) != std::string_view::npos; piece.remove_prefix(cr + 1))
    out.append(piece.substr(0, cr));
  out.append(piece);
}

class LineReader {
 public:
  static constexpr char CtrlZ = '\x1A';

  // Hands `onLine(std::string_view)` every line that `bytes` completes.
  template <class OnLine>
  void feed(std::string_view bytes, OnLine&& onLine);
  // The data has ended: hands out a last line that had no line end.
  template <class OnLine>
  void finish(OnLine&& onLine);
  // A Ctrl-Z has ended the text; nothing after it is taken.
  bool ended() const noexcept { return ended_; }

 private:
  std::string line_;          // the line so far, without its CRs
  bool lineStarted_ = false;  // a byte of the current line has come
  bool ended_ = false;
};

template <class OnLine>
void LineReader::feed(std::string_view bytes, OnLine&& onLine) {
  while (!bytes.empty() && !ended_) {
    if (!lineStarted_ && bytes.front() == CtrlZ) {
      ended_ = true;
      return;
    }
    lineStarted_ = true;
    const std::size_t lf = bytes.find('\n');
    if (lf == std::string_view::npos) {
      appendWithoutCarriageReturns(bytes, line_);
      return;
    }
    const std::string_view piece = bytes.substr(0, lf);
    bytes.remove_prefix(lf + 1);
    lineStarted_ = false;
    if (line_.empty() && piece.find('\r') == std::string_view::npos) {
      onLine(piece);  // the common case: a whole line within one piece
    } else {
      appendWithoutCarriageReturns(piece, line_);
      onLine(std::string_view(line_));
      line_.clear();
    }
  }
}

template <class OnLine>
void LineReader::finish(OnLine&& onLine) {
  if (lineStarted_ && !ended_) onLine(std::string_view(line_));
  line_.clear();
  lineStarted_ = false;
}

}  // namespace gramvik
