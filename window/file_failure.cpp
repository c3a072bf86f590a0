/*
 * Builds the text of a FileFailure, path first and reason after a colon, and picks the reason for
 * an errno value from the captions.
 */
#include "window/file_failure.h"

#include <cerrno>

#include <QDir>

#include "window/captions.h"

namespace gramvik::window {

// runtime_error holds bytes, so the text goes in as UTF-8; whoever shows what() must decode it as
// UTF-8 to keep the Russian letters.
FileFailure::FileFailure(const QString& path, const QString& reason)
    : std::runtime_error((QDir::toNativeSeparators(path) + QStringLiteral(": ") + reason).toStdString()) {}

QString fileFailureReason(int error) {
  switch (error) {
    case ENOENT: return captions::NoSuchFile.toString();
    case ENOTDIR: return captions::NotAFolderOnThePath.toString();
    case ENAMETOOLONG: return captions::NameTooLong.toString();
    case EACCES:
    case EPERM: return captions::AccessDenied.toString();
    case EISDIR: return captions::AFolder.toString();
    case EMFILE:
    case ENFILE: return captions::TooManyOpenFiles.toString();
    case ENOSPC: return captions::DiskFull.toString();
    case EDQUOT: return captions::QuotaExceeded.toString();
    case EROFS: return captions::ReadOnlyFileSystem.toString();
    case ELOOP: return captions::TooManyLinks.toString();
    case EFBIG: return captions::TooLargeForTheFileSystem.toString();
    case ETXTBSY:
    case EBUSY: return captions::FileBusy.toString();
    // Any other code is shown by its number, so that no failure goes without a reason.
    default: return captions::InputOutputError.toString().arg(error);
  }
}

}  // namespace gramvik::window
