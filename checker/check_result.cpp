#include "checker/check_result.h"

#include "text/utf8.h"
#include "text/windows1251.h"

namespace gramvik {

bool isServiceWord(std::string_view terminal, Encoding encoding) noexcept {
  return encoding == Encoding::Windows1251 ? terminal.size() > 1 : longerThanOneCodePoint(terminal);
}

std::string utf8Of(std::string_view text, Encoding encoding) {
  if (encoding == Encoding::Utf8) return std::string(text);
  std::string out;
  windows1251ToUtf8(text, out);
  return out;
}

std::vector<std::string> CheckResult::ServiceWords() const {
  std::vector<std::string> out;
  forEachServiceWord([&out](std::string_view word) { out.emplace_back(word); });
  return out;
}

}  // namespace gramvik
