// How the bytes of a grammar file become its text, the same for the window
// and the command line: valid UTF-8, with or without a byte-order mark, is
// UTF-8 (the mark is no part of the text); anything else is Windows-1251.
// A Ctrl-Z that is the file's very last byte is the old end-of-file mark:
// set aside on reading, written back on saving. Any other Ctrl-Z is a
// character of its line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "text/encoding.h"

namespace gramvik {

enum class FileEncoding { Windows1251, Utf8, Utf8WithBom };

inline constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
inline constexpr char EndOfFileMark = '\x1A';

Encoding encodingOf(FileEncoding encoding) noexcept;

// Tells the encoding of a file handed over in pieces of any size, one
// after the other, without holding them.
class FileEncodingDetector {
 public:
  void feed(std::string_view piece);
  FileEncoding result() const noexcept;

 private:
  bool started_ = false;
  bool bom_ = false;
  bool valid_ = true;
  std::string pending_;  // the start of a character cut at the end of the last piece, or of the mark
};

FileEncoding detectFileEncoding(std::string_view bytes);

// A whole file's bytes, taken apart.
struct FileText {
  FileEncoding encoding = FileEncoding::Windows1251;
  std::string_view text;  // without the byte-order mark and the end-of-file mark
  bool endMark = false;   // the file ended with the end-of-file mark
};

FileText fileTextOf(std::string_view bytes);

}  // namespace gramvik
