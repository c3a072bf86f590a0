#include "window/grammar_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include <QFile>
#include <QFileInfo>

#include "text/windows1251.h"
#include "window/captions.h"
#include "window/memory_room.h"
#include "window/stand_ins.h"

namespace gramvik::window {
namespace {

class OpenFile {
 public:
  // O_NONBLOCK keeps the open itself from waiting on a FIFO that has no writer; the kind of file
  // can be checked only afterwards.
  explicit OpenFile(const QString& path)
      : fd_(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {}
  // A copy would close the same descriptor twice.
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  int fd() const noexcept { return fd_; }

 private:
  int fd_;
};

struct FileBytes {
  QByteArray bytes;
  FileStamp stamp;
};

FileBytes readAll(const QString& path) {
  const OpenFile file(path);
  if (file.fd() < 0) throw FileFailure(path, fileFailureReason(errno));
  struct stat status {};
  // The status is asked of the open descriptor, not the path, so kind, size and stamp belong to
  // the very file being read even if another takes its name meanwhile.
  if (::fstat(file.fd(), &status) != 0) throw FileFailure(path, fileFailureReason(errno));
  if (S_ISDIR(status.st_mode)) throw FileFailure(path, fileFailureReason(EISDIR));
  if (!S_ISREG(status.st_mode)) throw FileFailure(path, captions::NotARegularFile.toString());
  // Before a byte is read, for the bytes alone; once they are read, for
  // their lines too.
  requireRoomToOpen(path, static_cast<std::uint64_t>(status.st_size), 0);
  FileBytes read{QByteArray(), stampOf(status)};
  // The size is only a first guess: the file may grow or shrink while it is read, so the loop goes
  // on until read gives 0.
  read.bytes.reserve(static_cast<qsizetype>(status.st_size));
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(file.fd(), buffer, sizeof buffer);
    // A signal broke the read off before any byte came; it is tried again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw FileFailure(path, fileFailureReason(errno));
    if (got == 0) {
      // Lines are the line feeds plus one: "a\nb" has one feed and two lines.
      requireRoomToOpen(path, static_cast<std::uint64_t>(read.bytes.size()),
                        static_cast<std::uint64_t>(read.bytes.count('\n')) + 1);
      return read;
    }
    read.bytes.append(buffer, got);
  }
}

QString fromWindows1251(std::string_view bytes) {
  // Each Windows-1251 byte becomes just one UTF-16 unit, so the length is known beforehand and
  // every unit is filled below.
  QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
  QChar* out = text.data();
  for (const char byte : bytes) *out++ = QChar(static_cast<char16_t>(windows1251CodePoint(byte)));
  return text;
}

// The lines of a text, each ended by '\n' but a last one the text did not
// end, and for each line whether CR LF ended it; a CR that ends no line
// stays where it is.
struct SplitLines {
  std::string lines;
  std::vector<std::uint8_t> crLf;
};

SplitLines splitLines(std::string_view text) {
  SplitLines split;
  split.lines.reserve(text.size());
  // For "a\r\nb" the first round appends "a\n" and notes 1; what is left, "b", is appended after
  // the loop and noted 0.
  for (std::size_t lf; (lf = text.find('\n')) != std::string_view::npos; text.remove_prefix(lf + 1)) {
    const bool crLf = lf > 0 && text[lf - 1] == '\r';
    split.lines.append(text.substr(0, crLf ? lf - 1 : lf));
    split.lines.push_back('\n');
    split.crLf.push_back(crLf);
  }
  split.lines.append(text);
  // The last line has an entry too, even when it is empty, so there is one entry more than there
  // are line feeds.
  split.crLf.push_back(0);
  return split;
}

// The line ends go in after each line feed's line, in either encoding.
QByteArray withLineEnds(const QByteArray& lines, const FileLineEnds& ends) {
  // Every end is a plain LF, so the lines are already as the file needs them.
  if (!ends.mixed() && !ends.crLfByDefault()) return lines;
  QByteArray bytes;
  // Room for a CR at every line, the most that can be added.
  bytes.reserve(lines.size() + lines.count('\n'));
  std::size_t line = 0;
  for (qsizetype at = 0, lf; at < lines.size(); at = lf + 1, ++line) {
    lf = lines.indexOf('\n', at);
    // The last line has no line feed and gets no end.
    if (lf < 0) {
      bytes.append(lines.constData() + at, lines.size() - at);
      break;
    }
    bytes.append(lines.constData() + at, lf - at);
    bytes.append(ends.crLfAfter(line) ? "\r\n" : "\n");
  }
  return bytes;
}

}  // namespace

GrammarFile readGrammarFile(const QString& path) {
  try {
    const FileBytes read = readAll(path);
    // Decoding takes memory as well, so it stands inside the try with the reading.
    GrammarFile file = decodeGrammar(read.bytes);
    file.stamp = read.stamp;
    return file;
  } catch (const std::bad_alloc&) {
    throw FileFailure(path, captions::NoRoomForTheFile.toString());
  }
}

GrammarFile decodeGrammar(const QByteArray& file) {
  const FileText taken = fileTextOf(std::string_view(file.constData(), static_cast<std::size_t>(file.size())));
  const SplitLines split = splitLines(taken.text);
  GrammarFile decoded;
  decoded.format.encoding = taken.encoding;
  decoded.format.lineEnds = FileLineEnds(split.crLf);
  decoded.format.endMark = taken.endMark;
  decoded.looksBinary = split.lines.find('\0') != std::string::npos;
  const std::string& lines = split.lines;
  decoded.text = withStandIns(taken.encoding != FileEncoding::Windows1251
                                  ? QString::fromUtf8(lines.data(), static_cast<qsizetype>(lines.size()))
                                  : fromWindows1251(lines));
  return decoded;
}

std::optional<QByteArray> encodeGrammar(const QString& text, const FileFormat& format) {
  const QByteArray utf8 = withoutStandIns(text).toUtf8();
  QByteArray lines;
  if (format.encoding == FileEncoding::Windows1251) {
    std::optional<std::string> windows1251 =
        utf8ToWindows1251(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
    if (!windows1251) return std::nullopt;
    lines = QByteArray::fromStdString(*windows1251);
  } else {
    lines = utf8;
  }
  QByteArray bytes;
  if (format.encoding == FileEncoding::Utf8WithBom) bytes.append(ByteOrderMark.data(), ByteOrderMark.size());
  // The end mark follows the line ends and the byte-order mark comes before them, so neither is
  // taken for part of a line.
  bytes.append(withLineEnds(lines, format.lineEnds));
  if (format.endMark) bytes.append(EndOfFileMark);
  return bytes;
}

}  // namespace gramvik::window
