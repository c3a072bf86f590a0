// The temporary files that a run is writing, removed when the run is
// stopped by SIGINT or SIGTERM, so that none is left behind: the signal's
// handler unlinks each one still listed, then ends the program as the
// signal would have. A file is listed from just before it is made until it
// is renamed into place or removed.
#pragma once

#include <string>

namespace gramvik::cli {

// Installs the handlers, once for the process.
void removeTemporaryFilesOnSignals();

class ListedTemporaryFile {
 public:
  // `name` is relative to the open folder `folderFd`.
  ListedTemporaryFile(int folderFd, const std::string& name) noexcept;
  ListedTemporaryFile(const ListedTemporaryFile&) = delete;
  ListedTemporaryFile& operator=(const ListedTemporaryFile&) = delete;
  // Takes the file off the list: it was renamed or removed.
  ~ListedTemporaryFile();

 private:
  int slot_;  // -1 when every slot was taken, and the file is not listed
};

}  // namespace gramvik::cli
