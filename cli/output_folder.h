// A folder that files are written into, each whole: under a temporary name
// in the folder, then renamed over the file, so that a reader, a second
// run at once, a full disk or a stop by a signal leaves each file the old
// one or the new one, never a mix, and the other names of a file linked
// twice keep what they had. Files are named relative to the open folder by
// the system's calls: a name is never pasted into a path for a shell, and
// a symbolic link is neither followed nor replaced.
#pragma once

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "cli/temporary_files.h"

namespace gramvik::cli {

// A name in the folder that is not a file to replace: told in Russian,
// naming it.
class NotAFile : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class OutputFolder {
 public:
  enum class Missing { Create, Fail };

  // Throws std::system_error, naming the folder, when it cannot be made,
  // opened or written in.
  explicit OutputFolder(std::string path, Missing missing = Missing::Create);
  OutputFolder(const OutputFolder&) = delete;
  OutputFolder& operator=(const OutputFolder&) = delete;
  ~OutputFolder();

  // Throws NotAFile when `name` is there and is a symbolic link, a folder
  // or anything else but a regular file.
  void expectFileOrNothing(std::string_view name) const;

  // Puts the pieces, one after the other, in place as the file `name`, a
  // plain file name, as a FileReplacement does.
  void replace(std::string_view name, std::span<const std::string_view> pieces);

  const std::string& path() const noexcept { return path_; }
  std::string pathOf(std::string_view name) const;

 private:
  friend class FileReplacement;

  std::string path_;
  int fd_ = -1;
  unsigned long temporaries_ = 0;
};

// A file of the folder being written under a temporary name, and put in
// place by commit(); when it goes out of scope before, the temporary file
// is removed and the file left as it was. Each call throws
// std::system_error naming the file.
class FileReplacement {
 public:
  FileReplacement(OutputFolder& folder, std::string_view name);
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;
  ~FileReplacement();

  void append(std::span<const std::string_view> pieces);
  void append(std::string_view piece) { append(std::span(&piece, 1)); }
  void commit();

 private:
  [[noreturn]] void fail(int error);

  OutputFolder& folder_;
  std::string name_;
  std::string temporary_;
  std::optional<ListedTemporaryFile> listed_;
  int fd_ = -1;
  bool committed_ = false;
};

}  // namespace gramvik::cli
