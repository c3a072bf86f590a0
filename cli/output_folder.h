// A folder that files are written into whole or not at all: each is written
// under a temporary name in the folder and then renamed over its own, so a
// reader never sees half a file. Names are joined to the folder by the
// system, never through a shell. Safe to use from several threads.
#pragma once

#include <atomic>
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

  // `name` is a plain file name. Throws std::system_error naming the file.
  void write(std::string_view name, std::string_view content);

  const std::string& path() const noexcept { return path_; }

 private:
  std::string pathOf(std::string_view name) const;

  std::string path_;
  int fd_ = -1;
  std::atomic<unsigned long> temporaries_{0};
};

}  // namespace gramvik::cli
