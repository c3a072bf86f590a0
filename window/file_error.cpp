/*
 * Maps errno values to the short English messages that FileError puts after a file's name; codes
 * of one meaning share a case, and 5 falls to "I/O error 5".
 */
#include "window/file_error.h"

#include <cerrno>

namespace gramvik::window {

std::string fileErrorMessage(int error) {
  switch (error) {
    case ENOENT: return "File not found";
    case ENOTDIR:
    case ENAMETOOLONG: return "Invalid filename";
    case EMFILE:
    case ENFILE: return "Too many open files";
    case EACCES:
    case EPERM:
    case EISDIR: return "File access denied";
    default: return "I/O error " + std::to_string(error);
  }
}

}  // namespace gramvik::window
