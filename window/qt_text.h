// The library's UTF-8 texts as Qt's strings.
#pragma once

#include <QString>

#include <string_view>

namespace gramvik::window {

inline QString qString(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace gramvik::window
