// A folder that files are written into, by the system's calls relative to
// the open folder: a name is never pasted into a path for a shell, and a
// symbolic link in the folder is never followed. Safe to use from several
// threads.
#pragma once

#include <atomic>
#include <span>
#include <string>
#include <string_view>

namespace gramvik::cli {

class OutputFolder {
 public:
  // Creates the folder when it is missing. Throws std::system_error, naming
  // the folder, when it cannot be created, opened or written in.
  explicit OutputFolder(std::string path);
  OutputFolder(const OutputFolder&) = delete;
  OutputFolder& operator=(const OutputFolder&) = delete;
  ~OutputFolder();

  // `name` is a plain file name. Both throw std::system_error naming the
  // file. `write` puts the content in place, into the file of that name;
  // `replace` writes it under a temporary name and then renames it over
  // the file, so that a reader sees the old file or the new one whole, at
  // the price of one more change to the folder.
  void write(std::string_view name, std::string_view content);
  // The content is the pieces one after the other.
  void replace(std::string_view name, std::span<const std::string_view> pieces);

  const std::string& path() const noexcept { return path_; }

 private:
  std::string pathOf(std::string_view name) const;

  std::string path_;
  int fd_ = -1;
  std::atomic<unsigned long> temporaries_{0};
};

}  // namespace gramvik::cli
