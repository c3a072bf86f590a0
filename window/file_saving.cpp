#include "window/file_saving.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include "window/captions.h"
#include "window/file_failure.h"

namespace gramvik::window {
namespace {

QByteArray nameOf(const QString& path) { return QFile::encodeName(path); }

// The new file takes the old one's owner, group and mode; false when it
// cannot. A file written directly (in a folder that takes no new file) is
// the old one, and has them already.
bool takeOwnerAndMode(int fd, const struct stat& old) {
  struct stat now {};
  if (::fstat(fd, &now) != 0) return false;
  if (now.st_dev == old.st_dev && now.st_ino == old.st_ino) return true;
  if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) && ::fchown(fd, old.st_uid, old.st_gid) != 0) return false;
  return ::fchmod(fd, old.st_mode & 07777) == 0;
}

void writeAll(QFileDevice& file, const QByteArray& bytes, const QString& path) {
  if (file.write(bytes) == bytes.size()) return;
  const QString reason = file.errorString();
  if (auto* save = qobject_cast<QSaveFile*>(&file)) save->cancelWriting();
  throw FileFailure(path, reason);
}

// False, with nothing written, when the new file cannot take what the old
// one had.
bool replaceWhole(const QString& path, const QByteArray& bytes, const std::optional<struct stat>& old) {
  QSaveFile file(path);
  file.setDirectWriteFallback(true);
  if (!file.open(QIODevice::WriteOnly)) throw FileFailure(path, file.errorString());
  if (old && !takeOwnerAndMode(static_cast<int>(file.handle()), *old)) {
    file.cancelWriting();
    return false;
  }
  writeAll(file, bytes, path);
  if (!file.commit()) throw FileFailure(path, file.errorString());
  return true;
}

bool writeAt(int fd, const QByteArray& bytes) {
  for (qsizetype done = 0; done < bytes.size();) {
    const ssize_t wrote = ::pwrite(fd, bytes.constData() + done, static_cast<std::size_t>(bytes.size() - done), done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    done += wrote;
  }
  return ::ftruncate(fd, bytes.size()) == 0 && ::fsync(fd) == 0;
}

// The text goes beside the file first, where the folder takes a new file:
// then the disk has room for it, and should the write over the file fail
// half way, the whole text is still there, and the user is told where.
void writeInPlace(const QString& path, const QByteArray& bytes) {
  QTemporaryFile copy(
      QFileInfo(path).dir().filePath(QStringLiteral(".") + QFileInfo(path).fileName() + QStringLiteral(".XXXXXX")));
  const bool copied = copy.open();
  if (copied) {
    writeAll(copy, bytes, path);
    if (!copy.flush() || ::fsync(static_cast<int>(copy.handle())) != 0) throw FileFailure(path, copy.errorString());
  }
  const int fd = ::open(nameOf(path).constData(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) throw FileFailure(path, fileFailureReason(errno));
  const bool written = writeAt(fd, bytes);
  const int error = errno;
  if (::close(fd) == 0 && written) return;
  QString reason = fileFailureReason(written ? errno : error);
  if (copied) {
    copy.setAutoRemove(false);
    reason += captions::WholeTextKeptIn.arg(QDir::toNativeSeparators(copy.fileName()));
  }
  throw FileFailure(path, reason);
}

}  // namespace

FileStamp saveFile(const QString& path, const QByteArray& bytes) {
  // A link is followed, and stays a link.
  const QFileInfo info(path);
  const QString target = info.isSymLink() && info.exists() ? info.canonicalFilePath() : path;
  std::optional<struct stat> old;
  if (struct stat status{}; ::stat(nameOf(target).constData(), &status) == 0) old = status;
  if (old && !S_ISREG(old->st_mode)) throw FileFailure(path, captions::NotARegularFile.toString());
  if (old && ::faccessat(AT_FDCWD, nameOf(target).constData(), W_OK, AT_EACCESS) != 0)
    throw FileFailure(path, fileFailureReason(errno));
  if (!(old && old->st_nlink > 1) && replaceWhole(target, bytes, old)) return stampOf(target).value_or(FileStamp{});
  writeInPlace(target, bytes);
  return stampOf(target).value_or(FileStamp{});
}

}  // namespace gramvik::window
