#include "window/grammar_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include "reading/line_reader.h"
#include "text/utf8.h"
#include "text/windows1251.h"
#include "window/file_error.h"

namespace gramvik::window {
namespace {

QString reasonOf(int error) { return QString::fromStdString(fileErrorMessage(error)); }

class OpenFile {
 public:
  explicit OpenFile(const QString& path)
      : fd_(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {}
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
  if (file.fd() < 0) throw FileFailure(path, reasonOf(errno));
  struct stat status {};
  if (::fstat(file.fd(), &status) != 0) throw FileFailure(path, reasonOf(errno));
  if (S_ISDIR(status.st_mode)) throw FileFailure(path, reasonOf(EISDIR));
  if (!S_ISREG(status.st_mode)) throw FileFailure(path, QStringLiteral("Not a regular file"));
  FileBytes read{QByteArray(), stampOf(status)};
  read.bytes.reserve(static_cast<qsizetype>(status.st_size));
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(file.fd(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw FileFailure(path, reasonOf(errno));
    if (got == 0) return read;
    read.bytes.append(buffer, got);
  }
}

// The lines of a text, each ended by '\n' but a last one the text did not
// end: a line ends at LF or CR LF, and a CR that ends no line is dropped.
std::string linesOf(std::string_view text) {
  std::string lines;
  lines.reserve(text.size());
  for (std::size_t lf; (lf = text.find('\n')) != std::string_view::npos; text.remove_prefix(lf + 1)) {
    appendWithoutCarriageReturns(text.substr(0, lf), lines);
    lines.push_back('\n');
  }
  appendWithoutCarriageReturns(text, lines);
  return lines;
}

bool holdsLoneCarriageReturn(std::string_view bytes) {
  for (std::size_t at = bytes.find('\r'); at != std::string_view::npos; at = bytes.find('\r', at + 1))
    if (at + 1 == bytes.size() || bytes[at + 1] != '\n') return true;
  return false;
}

QString fromWindows1251(std::string_view bytes) {
  QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
  QChar* out = text.data();
  for (const char byte : bytes) *out++ = QChar(static_cast<char16_t>(windows1251CodePoint(byte)));
  return text;
}

}  // namespace

FileFailure::FileFailure(const QString& path, const QString& reason)
    : std::runtime_error((QDir::toNativeSeparators(path) + QStringLiteral(": ") + reason).toStdString()) {}

GrammarFile readGrammarFile(const QString& path) {
  const FileBytes read = readAll(path);
  GrammarFile file = decodeGrammar(read.bytes);
  file.stamp = read.stamp;
  return file;
}

GrammarFile decodeGrammar(const QByteArray& file) {
  const FileText taken = fileTextOf(std::string_view(file.constData(), static_cast<std::size_t>(file.size())));
  const std::string_view bytes = taken.text;
  GrammarFile decoded;
  decoded.format.encoding = taken.encoding;
  decoded.format.endMark = taken.endMark;
  const std::size_t firstLineEnd = bytes.find('\n');
  decoded.format.crLf = firstLineEnd != std::string_view::npos && firstLineEnd > 0 && bytes[firstLineEnd - 1] == '\r';
  decoded.format.droppedCarriageReturns = holdsLoneCarriageReturn(bytes);
  decoded.looksBinary = bytes.find('\0') != std::string_view::npos;
  const std::string lines = linesOf(bytes);
  decoded.text = taken.encoding != FileEncoding::Windows1251
                     ? QString::fromUtf8(lines.data(), static_cast<qsizetype>(lines.size()))
                     : fromWindows1251(lines);
  return decoded;
}

std::optional<QByteArray> encodeGrammar(const QString& text, FileFormat format) {
  QByteArray bytes;
  if (format.encoding == FileEncoding::Windows1251) {
    const QByteArray utf8 = text.toUtf8();
    std::optional<std::string> windows1251 =
        utf8ToWindows1251(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
    if (!windows1251) return std::nullopt;
    bytes = QByteArray::fromStdString(*windows1251);
  } else {
    if (format.encoding == FileEncoding::Utf8WithBom) bytes.append(ByteOrderMark.data(), ByteOrderMark.size());
    bytes.append(text.toUtf8());
  }
  if (format.crLf) bytes.replace("\n", "\r\n");
  if (format.endMark) bytes.append(EndOfFileMark);
  return bytes;
}

FileStamp writeGrammarFile(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) throw FileFailure(path, file.errorString());
  if (file.write(bytes) != bytes.size()) {
    const QString reason = file.errorString();
    file.cancelWriting();
    throw FileFailure(path, reason);
  }
  if (!file.commit()) throw FileFailure(path, file.errorString());
  return stampOf(path).value_or(FileStamp{});
}

}  // namespace gramvik::window
