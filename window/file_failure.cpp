#include "window/file_failure.h"

#include <QDir>

#include "window/file_error.h"

namespace gramvik::window {

FileFailure::FileFailure(const QString& path, const QString& reason)
    : std::runtime_error((QDir::toNativeSeparators(path) + QStringLiteral(": ") + reason).toStdString()) {}

QString fileFailureReason(int error) { return QString::fromStdString(fileErrorMessage(error)); }

}  // namespace gramvik::window
