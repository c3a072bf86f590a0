// Arbitrary bytes through the line reader and the whole check, read as
// Windows-1251 and as UTF-8. Aborts when one of the properties that every
// check has fails to hold:
//  - the line reader gives the same lines however the bytes are split;
//  - the bytes checked as a file give what their lines checked as given do,
//    and Windows-1251 bytes checked as they are give what their UTF-8 does;
//  - every fault is on a line that exists, in line order, at most two for a
//    line, with a span inside its line, none only for the balance counts;
//  - the tables are shown exactly when no fault was found; the undefined
//    names are then used names that no line defines, each at a first use
//    that exists;
//  - the service words are the terminals longer than one character, in order;
//  - no two terminals and no two undefined names are equal ignoring case;
//  - checking the same bytes again gives the same result.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "checker/check_engine.h"
#include "fuzz/plain_checker.h"
#include "fuzz/utf32.h"
#include "reading/line_reader.h"
#include "text/utf8.h"
#include "text/windows1251.h"

namespace {

using namespace gramvik;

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

std::vector<std::string> entriesOf(const SymbolList& list) { return list.entries(); }

bool distinctIgnoringCase(const std::vector<std::string>& entries) {
  std::set<std::u32string> seen;
  for (const std::string& entry : entries)
    if (!seen.insert(plain::folded(fuzz::toUtf32(entry))).second) return false;
  return true;
}

void requireFaultsInForm(const CheckResult& o, const std::vector<std::string>& lines) {
  std::size_t previousLine = 0, onThisLine = 0;
  for (const Fault& fault : o.faults) {
    require(fault.line >= 1 && fault.line <= lines.size(), "a fault is on a line that exists");
    require(fault.line >= previousLine, "faults come in line order");
    onThisLine = fault.line == previousLine ? onThisLine + 1 : 1;
    require(onThisLine <= 2, "a line draws at most two faults");
    previousLine = fault.line;
    require(fault.code < FaultCode::UndefinedName, "a fault of a line is one of the twelve");
    const bool balance = fault.code <= FaultCode::OddQuotes;
    require(fault.span.has_value() != balance, "only the balance counts have no span");
    if (fault.span)
      require(fault.span->begin >= 1 && fault.span->begin <= fault.span->end &&
                  fault.span->end <= codePointCount(lines[fault.line - 1]) + 1,
              "a fault's span lies in its line");
  }
}

void requireUndefinedNamesInForm(const CheckResult& o, const std::vector<std::string>& lines) {
  require(o.gatePassed() == o.faults.empty(), "the gate passes exactly when no fault was found");
  if (!o.gatePassed()) {
    require(o.undefinedNames.empty() && o.LeftNames.empty() && o.Terminals.empty(), "no table is filled past the gate");
    return;
  }
  std::set<std::u32string> defined;
  for (const std::string& name : entriesOf(o.LeftNames)) defined.insert(plain::folded(fuzz::toUtf32(name)));
  std::vector<std::string> names;
  for (const UndefinedName& name : o.undefinedNames) {
    require(!defined.contains(plain::folded(fuzz::toUtf32(name.name))), "a name reported undefined is defined nowhere");
    require(name.line >= 1 && name.line <= lines.size(), "an undefined name was first used on a line that exists");
    const std::u32string line = fuzz::toUtf32(lines[name.line - 1]);
    require(name.span.end == name.span.begin + fuzz::toUtf32(name.name).size() && name.span.end <= line.size() + 1 &&
                line.substr(name.span.begin - 1, name.span.end - name.span.begin) == fuzz::toUtf32(name.name),
            "an undefined name's span holds the name");
    names.push_back(name.name);
  }
  require(distinctIgnoringCase(names), "no two undefined names are equal ignoring case");
}

// `o` is in UTF-8.
void requireProperties(const CheckResult& o, const std::vector<std::string>& lines) {
  requireFaultsInForm(o, lines);
  requireUndefinedNamesInForm(o, lines);

  std::vector<std::string> longTerminals;
  for (const std::string& terminal : entriesOf(o.Terminals))
    if (fuzz::toUtf32(terminal).size() > 1) longTerminals.push_back(terminal);
  require(o.ServiceWords() == longTerminals, "the service words are the terminals longer than one character");
  require(distinctIgnoringCase(entriesOf(o.Terminals)), "no two terminals are equal ignoring case");
  for (const auto* table : {&o.LeftNames, &o.Terminals})
    for (const std::string& entry : entriesOf(*table)) require(isWellFormedUtf8(entry), "table entries are UTF-8");
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

void checkInEncoding(std::string_view bytes, const std::vector<std::string>& byteLines, Encoding encoding) {
  ThreadPool pool(1);
  std::vector<std::string> lines;
  for (const std::string& line : byteLines) {
    std::string& utf8 = lines.emplace_back();
    if (encoding == Encoding::Windows1251) {
      windows1251ToUtf8(line, utf8);
      require(codePointCount(utf8) == line.size(), "a Windows-1251 byte is one character");
    } else if (isWellFormedUtf8(line)) {
      utf8 = line;
    } else {
      repairUtf8(line, utf8);
    }
  }
  const CheckResult asFile = inUtf8(checkText(bytes, encoding, LineEnds::TextFile, pool));
  requireProperties(asFile, lines);
  require(inUtf8(checkText(joined(byteLines), encoding, LineEnds::AsGiven, pool)) == asFile,
          "the bytes checked as a file give what their lines give");
  require(checkText(joined(lines), Encoding::Utf8, LineEnds::AsGiven, pool) == asFile,
          "the text checked in UTF-8 gives what its bytes give");
  require(inUtf8(checkText(bytes, encoding, LineEnds::TextFile, pool)) == asFile,
          "checking the same bytes again gives the same result");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> lines = readLines(bytes, bytes.size() + 1);
  for (std::size_t piece : {std::size_t{1}, 1 + size / 3})
    require(readLines(bytes, piece) == lines, "the lines do not depend on how the bytes are split");
  for (const std::string& line : lines)
    require(line.find_first_of("\r\n") == std::string::npos, "a line holds no line end");

  checkInEncoding(bytes, lines, Encoding::Windows1251);
  checkInEncoding(bytes, lines, Encoding::Utf8);
  return 0;
}
