// The user's grammar files. A file that is valid UTF-8, with or without a
// byte-order mark, is read as UTF-8, any other as Windows-1251; a Ctrl-Z
// that is its very last byte is the old end-of-file mark, and any other is
// a character of its line; a line ends at LF or CR LF, and a CR that ends
// no line is a character of its line, as are U+2029, U+FDD0 and U+FDD1
// (see stand_ins.h). A file is written back as it was read, byte for byte:
// its encoding, its byte-order mark, each line's end and its end-of-file
// mark.
#pragma once

#include <optional>

#include <QByteArray>
#include <QString>

#include "reading/file_encoding.h"
#include "window/file_failure.h"
#include "window/file_stamp.h"
#include "window/line_ends.h"

namespace gramvik::window {

using gramvik::FileEncoding;

struct FileFormat {
  FileEncoding encoding = FileEncoding::Windows1251;
  FileLineEnds lineEnds;
  bool endMark = false;  // the file ended with the end-of-file mark
  friend bool operator==(const FileFormat&, const FileFormat&) = default;
};

struct GrammarFile {
  // Lines parted by '\n', and a last '\n' when the file ended with a line
  // end; the characters Qt takes for line breaks in their stand-ins.
  QString text;
  FileFormat format;
  FileStamp stamp;  // of the file as it was read
  // A NUL byte is rare in a text file and common in any other.
  bool looksBinary = false;
};

// Reads a regular file. A folder, a FIFO, a device and the like are
// refused before a byte is read, so that reading never waits, and so is a
// file too large for the memory there is.
GrammarFile readGrammarFile(const QString& path);
GrammarFile decodeGrammar(const QByteArray& bytes);

// The text in the file's format; nothing when a character of it has no
// place in Windows-1251.
std::optional<QByteArray> encodeGrammar(const QString& text, const FileFormat& format);

}  // namespace gramvik::window
