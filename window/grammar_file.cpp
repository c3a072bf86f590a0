#include "window/grammar_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include "reading/chunk_source.h"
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

QByteArray readAll(const QString& path) {
  const OpenFile file(path);
  if (file.fd() < 0) throw FileFailure(path, reasonOf(errno));
  struct stat status {};
  if (::fstat(file.fd(), &status) != 0) throw FileFailure(path, reasonOf(errno));
  if (S_ISDIR(status.st_mode)) throw FileFailure(path, reasonOf(EISDIR));
  if (!S_ISREG(status.st_mode)) throw FileFailure(path, QStringLiteral("Not a regular file"));
  QByteArray bytes;
  bytes.reserve(static_cast<qsizetype>(status.st_size));
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(file.fd(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw FileFailure(path, reasonOf(errno));
    if (got == 0) return bytes;
    bytes.append(buffer, got);
  }
}

// Where a Ctrl-Z at the start of a line ends the text, or the size.
std::size_t endOfText(std::string_view bytes) {
  for (std::size_t at = bytes.find(CtrlZ); at != std::string_view::npos; at = bytes.find(CtrlZ, at + 1))
    if (at == 0 || bytes[at - 1] == '\n') return at;
  return bytes.size();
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

GrammarFile readGrammarFile(const QString& path) { return decodeGrammar(readAll(path)); }

GrammarFile decodeGrammar(const QByteArray& file) {
  std::string_view bytes(file.constData(), static_cast<std::size_t>(file.size()));
  GrammarFile decoded;
  decoded.format.encoding = detectFileEncoding(bytes);
  const bool utf8 = decoded.format.encoding != FileEncoding::Windows1251;
  if (decoded.format.encoding == FileEncoding::Utf8WithBom) bytes.remove_prefix(ByteOrderMark.size());
  const std::size_t firstLineEnd = bytes.find('\n');
  decoded.format.crLf = firstLineEnd != std::string_view::npos && firstLineEnd > 0 && bytes[firstLineEnd - 1] == '\r';
  const std::size_t textEnd = endOfText(bytes);
  decoded.format.afterTheText = QByteArray(bytes.data() + textEnd, static_cast<qsizetype>(bytes.size() - textEnd));
  bytes = bytes.substr(0, textEnd);
  decoded.format.droppedCarriageReturns = holdsLoneCarriageReturn(bytes);

  std::string lines;
  lines.reserve(bytes.size());
  LineReader reader;
  const auto addLine = [&lines](std::string_view line) {
    lines.append(line);
    lines.push_back('\n');
  };
  reader.feed(bytes, addLine);
  const bool lastLineEnded = reader.ended() || bytes.ends_with('\n');
  reader.finish(addLine);
  if (!lastLineEnded && !lines.empty()) lines.pop_back();

  decoded.text = utf8 ? QString::fromUtf8(lines.data(), static_cast<qsizetype>(lines.size())) : fromWindows1251(lines);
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
  if (!format.afterTheText.isEmpty()) {
    // The Ctrl-Z ends the text only where a line would begin.
    if (!bytes.isEmpty() && !bytes.endsWith('\n')) bytes.append(format.crLf ? "\r\n" : "\n");
    bytes.append(format.afterTheText);
  }
  return bytes;
}

void writeGrammarFile(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) throw FileFailure(path, file.errorString());
  if (file.write(bytes) != bytes.size()) {
    const QString reason = file.errorString();
    file.cancelWriting();
    throw FileFailure(path, reason);
  }
  if (!file.commit()) throw FileFailure(path, file.errorString());
}

}  // namespace gramvik::window
