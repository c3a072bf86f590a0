// What tells one state of a file on disk from another: where it is (its
// device and inode), its size and when it was last written. A file whose
// stamp is not what it was when the window read or wrote it has been
// changed by someone else since.
#pragma once

#include <sys/stat.h>

#include <optional>

#include <QString>

namespace gramvik::window {

struct FileStamp {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec written{};

  friend bool operator==(const FileStamp& a, const FileStamp& b) noexcept {
    return a.device == b.device && a.inode == b.inode && a.size == b.size && a.written.tv_sec == b.written.tv_sec &&
           a.written.tv_nsec == b.written.tv_nsec;
  }
};

FileStamp stampOf(const struct stat& status) noexcept;
// Nothing when the file is not there, or cannot be looked at.
std::optional<FileStamp> stampOf(const QString& path);

}  // namespace gramvik::window
