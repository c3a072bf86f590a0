// Arbitrary bytes through the line reader and the whole check, read as
// Windows-1251 and as UTF-8. Aborts when one of the properties that every
// check has fails to hold:
//  - the line reader gives the same lines however the bytes are split;
//  - every message is an error line "Строка (N): " of a line N that exists,
//    in line order, at most two for a line, or an undefined-name line;
//  - the tables are shown exactly when no error line was written, and the
//    undefined-name lines are then exactly the used names left undefined;
//  - the service words are the terminals longer than one character, in order;
//  - no two terminals and no two used names are equal ignoring case;
//  - checking the same lines again gives the same result.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "checker/checker.h"
#include "checker/line_reader.h"
#include "checker/messages.h"
#include "checker/text_encoding.h"
#include "fuzz/message_labels.h"
#include "fuzz/plain_checker.h"
#include "fuzz/utf32.h"

namespace {

using namespace gramvik;
namespace m = messages;

void require(bool holds, const char* property) {
  if (holds) return;
  std::fprintf(stderr, "property does not hold: %s\n", property);
  std::abort();
}

std::vector<std::string> readLines(std::string_view bytes, std::size_t pieceSize) {
  std::vector<std::string> lines;
  const auto onLine = [&lines](std::string_view line) { lines.emplace_back(line); };
  LineReader reader;
  for (std::size_t at = 0; at < bytes.size() && !reader.ended(); at += pieceSize)
    reader.feed(bytes.substr(at, pieceSize), onLine);
  reader.finish(onLine);
  return lines;
}

// What a check leaves: the messages, the gate and the tables.
struct Outcome {
  std::vector<Message> messages;
  bool tablesShown = false;
  std::vector<std::string> LeftNames, RightNames, Terminals, ServiceWords;
  friend bool operator==(const Outcome&, const Outcome&) = default;
};

Outcome outcomeOf(const Checker& checker) {
  const Tables& t = checker.tables();
  return {checker.messages(),     checker.tablesShown(), t.LeftNames.entries(),
          t.RightNames.entries(), t.Terminals.entries(), t.ServiceWords.entries()};
}

Outcome check(Checker& checker, const std::vector<std::string>& lines) {
  checker.start();
  for (const std::string& line : lines) checker.checkLine(line);
  checker.finish();
  return outcomeOf(checker);
}

bool distinctIgnoringCase(const std::vector<std::string>& entries) {
  std::set<std::u32string> seen;
  for (const std::string& entry : entries)
    if (!seen.insert(plain::folded(fuzz::toUtf32(entry))).second) return false;
  return true;
}

void requireFaultsInForm(const Outcome& o, std::size_t lineCount) {
  std::size_t previousLine = 0, onThisLine = 0;
  for (const Message& message : o.messages) {
    if (message.kind != MessageKind::Fault) continue;
    require(message.line >= 1 && message.line <= lineCount, "an error line names a line that exists");
    require(message.line >= previousLine, "error lines come in line order");
    onThisLine = message.line == previousLine ? onThisLine + 1 : 1;
    require(onThisLine <= 2, "a line draws at most two messages");
    previousLine = message.line;
    require(fuzz::faultLabelOf(message.text).has_value(), "an error line carries one of the messages");
    const std::string prefix =
        std::string(m::ErrorLineOpening) + std::to_string(message.line) + std::string(m::ErrorLineClosing);
    require(message.errorLine() == prefix + message.text, "an error line reads \"Строка (N): \" and its message");
  }
}

void requireUndefinedNamesInForm(const Outcome& o, std::size_t lineCount) {
  std::size_t k = 0;
  for (const Message& message : o.messages) {
    if (message.kind != MessageKind::UndefinedName) continue;
    require(o.tablesShown, "undefined names are reported only when the gate passed");
    require(k < o.RightNames.size(), "each undefined-name line names a used name");
    require(
        message.errorLine() == std::string(m::UndefinedOpening) + o.RightNames[k] + std::string(m::UndefinedClosing),
        "undefined-name lines name the undefined names in order");
    require(message.line >= 1 && message.line <= lineCount, "an undefined name was first used on a line that exists");
    ++k;
  }
  if (!o.tablesShown) return;
  require(k == o.RightNames.size(), "every undefined name is reported");
  std::set<std::u32string> defined;
  for (const std::string& name : o.LeftNames) defined.insert(plain::folded(fuzz::toUtf32(name)));
  for (const std::string& name : o.RightNames)
    require(!defined.contains(plain::folded(fuzz::toUtf32(name))), "a name reported undefined is defined nowhere");
}

void requireProperties(const Outcome& o, std::size_t lineCount) {
  bool faultWritten = false;
  for (const Message& message : o.messages) faultWritten |= message.kind == MessageKind::Fault;
  require(o.tablesShown == !faultWritten, "the gate passes exactly when no error line was written");
  requireFaultsInForm(o, lineCount);
  requireUndefinedNamesInForm(o, lineCount);

  std::vector<std::string> longTerminals;
  for (const std::string& terminal : o.Terminals)
    if (fuzz::toUtf32(terminal).size() > 1) longTerminals.push_back(terminal);
  require(o.ServiceWords == longTerminals, "the service words are the terminals longer than one character");
  require(distinctIgnoringCase(o.Terminals), "no two terminals are equal ignoring case");
  require(distinctIgnoringCase(o.RightNames), "no two used names are equal ignoring case");
  for (const auto* table : {&o.LeftNames, &o.RightNames, &o.Terminals, &o.ServiceWords})
    for (const std::string& entry : *table) require(isWellFormedUtf8(entry), "table entries are UTF-8");
}

void checkInEncoding(const std::vector<std::string>& byteLines, Encoding encoding) {
  std::vector<std::string> lines;
  for (const std::string& bytes : byteLines) {
    std::string& line = lines.emplace_back();
    if (encoding == Encoding::Windows1251) {
      toUtf8(bytes, encoding, line);
      require(codePointCount(line) == bytes.size(), "a Windows-1251 byte is one character");
    } else {
      line = bytes;  // the checker mends malformed UTF-8 itself, as gramvik-check hands it in
    }
  }
  Checker checker;
  const Outcome first = check(checker, lines);
  requireProperties(first, lines.size());
  require(check(checker, lines) == first, "checking the same lines again gives the same result");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> lines = readLines(bytes, bytes.size() + 1);
  for (std::size_t piece : {std::size_t{1}, 1 + size / 3})
    require(readLines(bytes, piece) == lines, "the lines do not depend on how the bytes are split");
  for (const std::string& line : lines)
    require(line.find_first_of("\r\n") == std::string::npos, "a line holds no line end");

  checkInEncoding(lines, Encoding::Windows1251);
  checkInEncoding(lines, Encoding::Utf8);
  return 0;
}
