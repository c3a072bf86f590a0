// Why one of the user's files could not be read or written: the file's
// name and the reason, as the user is told.
#pragma once

#include <stdexcept>

#include <QString>

namespace gramvik::window {

class FileFailure : public std::runtime_error {
 public:
  FileFailure(const QString& path, const QString& reason);
};

// The reason for an errno value, in Russian: the example loader's English
// messages are its own.
QString fileFailureReason(int error);

}  // namespace gramvik::window
