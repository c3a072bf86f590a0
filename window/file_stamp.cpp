/*
 * Takes a stamp from a file's status, either handed in by a caller that has it or looked up by
 * path.
 */
#include "window/file_stamp.h"

#include <QFile>

namespace gramvik::window {

FileStamp stampOf(const struct stat& status) noexcept {
  return {status.st_dev, status.st_ino, status.st_size, status.st_mtim};
}

std::optional<FileStamp> stampOf(const QString& path) {
  struct stat status {};
  // stat follows symbolic links, so the stamp is the target's.
  if (::stat(QFile::encodeName(path).constData(), &status) != 0) return std::nullopt;
  return stampOf(status);
}

}  // namespace gramvik::window
