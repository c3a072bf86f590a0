// The encodings grammar text arrives in: Windows-1251, one byte a
// character, and UTF-8.
#pragma once

namespace gramvik {

enum class Encoding { Windows1251, Utf8 };

}  // namespace gramvik
