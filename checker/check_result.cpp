/*
 * Interprets and converts the texts of a finished check according to their encoding. A result in
 * UTF-8 is copied as it is; any other is rebuilt entry by entry, with line numbers, faults and
 * spans carried over unchanged. Service words are not stored but picked from the terminals on
 * request.
 */
#include "checker/check_result.h"

#include "text/utf8.h"
#include "text/windows1251.h"

namespace gramvik {

bool isServiceWord(std::string_view terminal, Encoding encoding) noexcept {
  // A Windows-1251 character is one byte, so the size is the length; in UTF-8 a single Ж already
  // takes two bytes.
  return encoding == Encoding::Windows1251 ? terminal.size() > 1 : longerThanOneCodePoint(terminal);
}

std::string utf8Of(std::string_view text, Encoding encoding) {
  if (encoding == Encoding::Utf8) return std::string(text);
  std::string out;
  windows1251ToUtf8(text, out);
  return out;
}

CheckResult inUtf8(const CheckResult& result) {
  if (result.encoding == Encoding::Utf8) return result;
  CheckResult out;
  out.encoding = Encoding::Utf8;
  out.lineCount = result.lineCount;
  out.faults = result.faults;
  result.LeftNames.forEach(
      [&out](std::string_view entry) { out.LeftNames.append(utf8Of(entry, Encoding::Windows1251)); });
  result.Terminals.forEach(
      [&out](std::string_view entry) { out.Terminals.append(utf8Of(entry, Encoding::Windows1251)); });
  for (UndefinedName name : result.undefinedNames) {
    name.name = utf8Of(name.name, Encoding::Windows1251);
    out.undefinedNames.push_back(std::move(name));
  }
  return out;
}

std::vector<std::string> CheckResult::ServiceWords() const {
  std::vector<std::string> out;
  forEachServiceWord([&out](std::string_view word) { out.emplace_back(word); });
  return out;
}

}  // namespace gramvik
