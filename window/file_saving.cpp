#include "window/file_saving.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "window/captions.h"
#include "window/file_failure.h"

namespace gramvik::window {
namespace {

std::string nameOf(const QString& path) { return QFile::encodeName(path).toStdString(); }

// A new file beside the one it is for, removed when it goes out of scope
// unless it took that file's place or is kept.
class FileBeside {
 public:
  explicit FileBeside(const QString& path)
      : name_(nameOf(QFileInfo(path).dir().filePath(QStringLiteral(".") + QFileInfo(path).fileName() +
                                                    QStringLiteral(".XXXXXX")))),
        fd_(::mkostemp(name_.data(), O_CLOEXEC)) {}
  FileBeside(const FileBeside&) = delete;
  FileBeside& operator=(const FileBeside&) = delete;
  ~FileBeside() {
    if (fd_ >= 0) ::close(fd_);
    if (fd_ >= 0 && !kept_) ::unlink(name_.c_str());
  }

  bool made() const noexcept { return fd_ >= 0; }
  int fd() const noexcept { return fd_; }
  const std::string& name() const noexcept { return name_; }
  void keep() noexcept { kept_ = true; }

  // Closes the file and puts it in the place of `target`.
  bool takePlaceOf(const std::string& target) {
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0 || ::rename(name_.c_str(), target.c_str()) != 0) {
      const int error = errno;
      ::unlink(name_.c_str());
      errno = error;
      return false;
    }
    return true;
  }

 private:
  std::string name_;
  int fd_;
  bool kept_ = false;
};

bool writeAll(int fd, const QByteArray& bytes) {
  for (qsizetype done = 0; done < bytes.size();) {
    const ssize_t wrote = ::pwrite(fd, bytes.constData() + done, static_cast<std::size_t>(bytes.size() - done), done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote < 0) return false;
    done += wrote;
  }
  return ::ftruncate(fd, bytes.size()) == 0 && ::fsync(fd) == 0;
}

// The new file takes the old one's owner, group and mode, or a new one's
// mode as the user's umask makes it; false when it cannot.
bool takeOwnerAndMode(int fd, const std::optional<struct stat>& old) {
  if (!old) {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return ::fchmod(fd, 0666 & ~mask) == 0;
  }
  struct stat now {};
  if (::fstat(fd, &now) != 0) return false;
  if ((now.st_uid != old->st_uid || now.st_gid != old->st_gid) && ::fchown(fd, old->st_uid, old->st_gid) != 0)
    return false;
  return ::fchmod(fd, old->st_mode & 07777) == 0;
}

[[noreturn]] void fail(const QString& path, int error) { throw FileFailure(path, fileFailureReason(error)); }

// Writes the text over the file itself. The text goes into the copy first,
// when the folder took one: then the disk has room for it, and should the
// write over the file fail half way, the whole text is still there, and
// the user is told where.
void writeInPlace(const QString& path, const std::string& target, const QByteArray& bytes, FileBeside& copy) {
  if (copy.made() && !writeAll(copy.fd(), bytes)) fail(path, errno);
  const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) fail(path, errno);
  const bool written = writeAll(fd, bytes);
  const int error = errno;
  const bool closed = ::close(fd) == 0;
  if (written && closed) return;
  QString reason = fileFailureReason(written ? errno : error);
  if (copy.made()) {
    copy.keep();
    reason +=
        captions::WholeTextKeptIn.toString().arg(QDir::toNativeSeparators(QFile::decodeName(copy.name().c_str())));
  }
  throw FileFailure(path, reason);
}

}  // namespace

FileStamp saveFile(const QString& path, const QByteArray& bytes) {
  // A symbolic link is followed, and stays a link.
  const QFileInfo info(path);
  const std::string target = nameOf(info.isSymLink() && info.exists() ? info.canonicalFilePath() : path);
  std::optional<struct stat> old;
  if (struct stat status{}; ::stat(target.c_str(), &status) == 0) old = status;
  if (old && !S_ISREG(old->st_mode)) throw FileFailure(path, captions::NotARegularFile.toString());
  if (old && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) fail(path, errno);
  const bool linked = old && old->st_nlink > 1;
  FileBeside replacement(QFile::decodeName(target.c_str()));
  if (!replacement.made() && (!old || errno != EACCES)) fail(path, errno);
  if (replacement.made() && !linked && takeOwnerAndMode(replacement.fd(), old)) {
    if (!writeAll(replacement.fd(), bytes)) fail(path, errno);
    if (!replacement.takePlaceOf(target)) fail(path, errno);
  } else {
    writeInPlace(path, target, bytes, replacement);
  }
  return stampOf(QFile::decodeName(target.c_str())).value_or(FileStamp{});
}

}  // namespace gramvik::window
