// Writes a file of the user's. A new text takes the old one's place in one
// rename, so that the file is either old or new, never half written, and
// keeps the old one's owner, group and mode. A file that other names share
// (hard links), or whose owner or group the new one could not take, is
// written over in place, once the text has been written whole beside it;
// so is a file in a folder that takes no new file. A file that may not be
// written is left as it is.
#pragma once

#include <QByteArray>
#include <QString>

#include "window/file_stamp.h"

namespace gramvik::window {

// Throws FileFailure, with the reason, when the file could not be written;
// gives the stamp of the file written.
FileStamp saveFile(const QString& path, const QByteArray& bytes);

}  // namespace gramvik::window
