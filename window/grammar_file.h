// The user's grammar files. A file that is valid UTF-8, with or without a
// byte-order mark, is read as UTF-8, any other as Windows-1251; a Ctrl-Z
// that is its very last byte is the old end-of-file mark, and any other is
// a character of its line; lines end at LF or CR LF, a lone CR dropped. A
// file is written back as it was read: its encoding, its byte-order mark,
// its line ends and its end-of-file mark.
#pragma once

#include <optional>
#include <stdexcept>

#include <QByteArray>
#include <QString>

#include "reading/file_encoding.h"
#include "window/file_stamp.h"

namespace gramvik::window {

using gramvik::FileEncoding;

struct FileFormat {
  FileEncoding encoding = FileEncoding::Windows1251;
  bool crLf = false;
  bool endMark = false;  // the file ended with the end-of-file mark
  // Carriage returns that ended no line were dropped, as reading drops
  // them: a save does not put them back.
  bool droppedCarriageReturns = false;
  friend bool operator==(const FileFormat&, const FileFormat&) = default;
};

struct GrammarFile {
  QString text;  // lines parted by '\n', and a last '\n' when the file ended with a line end
  FileFormat format;
  FileStamp stamp;  // of the file as it was read
  // A NUL byte is rare in a text file and common in any other.
  bool looksBinary = false;
};

// Why a file could not be read or written, for the user: the file's name
// and the reason.
class FileFailure : public std::runtime_error {
 public:
  FileFailure(const QString& path, const QString& reason);
};

// Reads a regular file. A folder, a FIFO, a device and the like are
// refused before a byte is read, so that reading never waits.
GrammarFile readGrammarFile(const QString& path);
GrammarFile decodeGrammar(const QByteArray& bytes);

// The text in the file's format; nothing when a character of it has no
// place in Windows-1251.
std::optional<QByteArray> encodeGrammar(const QString& text, FileFormat format);

// Replaces the file as a whole or not at all: a failed write leaves the
// file as it was. Gives the stamp of the file written.
FileStamp writeGrammarFile(const QString& path, const QByteArray& bytes);

}  // namespace gramvik::window
