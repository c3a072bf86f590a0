// Compares the checker with the plain second checker on every input: the
// messages with their lines and columns, whether the tables are shown, and
// the tables when they are. The checker runs three ways: on one thread in
// one chunk, on 1 to 8 threads in chunks of 16 bytes to 4 KiB (both chosen
// by the input), and as the join of its lines checked one by one. Any
// difference is a finding.
//
// Each byte stands for one character: ASCII for itself, 192-255 for the
// Russian letters as in Windows-1251, and 128-191 for characters chosen to
// try the classes and the case folding: Ё, the letters that fold to one
// another across scripts and planes, blanks that are not the blank, and
// characters that UTF-8 writes in three and four bytes.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "checker/check_engine.h"
#include "checker/line_result.h"
#include "fuzz/plain_checker.h"
#include "fuzz/utf32.h"

namespace {

using gramvik::plain::Label;

constexpr std::array<char32_t, 64> HighCharacters = {
    U'\u0401',     U'\u0451',     U'\uFFFD',     U'\u2028',     U'\u00A0', U'\u00DF', U'\u1E9E',     U'\u0130',
    U'\u0131',     U'\u212A',     U'\u212B',     U'\u00C5',     U'\u00E5', U'\u03A3', U'\u03C3',     U'\u03C2',
    U'\u0345',     U'\u03B9',     U'\u1FBE',     U'\u00B5',     U'\u03BC', U'\u017F', U'\u0053',     U'\u0073',
    U'\u01C4',     U'\u01C5',     U'\u01C6',     U'\u0400',     U'\u0450', U'\u0404', U'\u0454',     U'\u0406',
    U'\u0456',     U'\u0460',     U'\u0461',     U'\u0409',     U'\u0459', U'\u1E9B', U'\u1E61',     U'\uFB00',
    U'\uFF21',     U'\uFF41',     U'\u2126',     U'\u03C9',     U'\u00FF', U'\u0178', U'\uFEFF',     U'\u200B',
    U'\u3000',     U'\u0009',     U'\u000D',     U'\u001A',     U'\u007F', U'\u0085', U'\U00010400', U'\U00010428',
    U'\U0001D400', U'\U0001F600', U'\U0001E900', U'\U0001E922', U'\u0410', U'\u0430', U'\u042F',     U'\u044F',
};

char32_t characterOf(std::uint8_t byte) {
  if (byte < 0x80) return byte;
  if (byte >= 0xC0) return static_cast<char32_t>(0x410 + (byte - 0xC0));
  return HighCharacters[byte - 0x80];
}

std::vector<std::u32string> linesOf(const std::uint8_t* data, std::size_t size) {
  std::vector<std::u32string> lines(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == '\n')
      lines.emplace_back();
    else
      lines.back() += characterOf(data[i]);
  }
  return lines;
}

// The plain checker's labels are the fault codes in their order.
Label labelOf(gramvik::FaultCode code) { return static_cast<Label>(code); }

std::vector<std::u32string> entriesOf(const gramvik::SymbolList& table) {
  std::vector<std::u32string> entries;
  table.forEach([&](std::string_view entry) { entries.push_back(gramvik::fuzz::toUtf32(entry)); });
  return entries;
}

std::vector<std::u32string> serviceWordsOf(const gramvik::CheckResult& result) {
  std::vector<std::u32string> entries;
  result.forEachServiceWord([&](std::string_view entry) { entries.push_back(gramvik::fuzz::toUtf32(entry)); });
  return entries;
}

gramvik::plain::Result resultOf(const gramvik::CheckResult& checked) {
  gramvik::plain::Result r;
  for (const gramvik::Fault& fault : checked.faults)
    r.reports.push_back(
        {labelOf(fault.code), fault.line, fault.span ? std::optional(fault.span->begin) : std::nullopt, {}});
  std::vector<std::u32string> undefined;
  for (const gramvik::UndefinedName& name : checked.undefinedNames) {
    undefined.push_back(gramvik::fuzz::toUtf32(name.name));
    r.reports.push_back({Label::Undefined, name.line, name.span.begin, undefined.back()});
  }
  r.tablesShown = checked.gatePassed();
  r.LeftNames = entriesOf(checked.LeftNames);
  r.RightNames = undefined;
  r.Terminals = entriesOf(checked.Terminals);
  r.ServiceWords = serviceWordsOf(checked);
  return r;
}

// The tables are filled only when they are shown.
gramvik::plain::Result shownPart(gramvik::plain::Result r) {
  if (!r.tablesShown) r.LeftNames = r.RightNames = r.Terminals = r.ServiceWords = {};
  return r;
}

void print(const char* who, const gramvik::plain::Result& r) {
  std::fprintf(stderr, "%s: %zu reports, tables %s\n", who, r.reports.size(), r.tablesShown ? "shown" : "hidden");
  for (const auto& report : r.reports)
    std::fprintf(stderr, "  line %zu column %zu label %d name %s\n", report.line, report.column.value_or(0),
                 static_cast<int>(report.label), gramvik::fuzz::toUtf8(report.name).c_str());
  const std::pair<const char*, const std::vector<std::u32string>*> tables[] = {{"LeftNames", &r.LeftNames},
                                                                               {"RightNames", &r.RightNames},
                                                                               {"Terminals", &r.Terminals},
                                                                               {"ServiceWords", &r.ServiceWords}};
  for (const auto& [name, entries] : tables) {
    std::fprintf(stderr, "  %s:", name);
    for (const auto& entry : *entries) std::fprintf(stderr, " [%s]", gramvik::fuzz::toUtf8(entry).c_str());
    std::fprintf(stderr, "\n");
  }
}

void compare(const char* who, const gramvik::plain::Result& actual, const gramvik::plain::Result& expected) {
  if (actual == expected) return;
  print(who, actual);
  print("plain checker", expected);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::u32string> lines = linesOf(data, size);
  std::string text;
  std::vector<gramvik::LineResult> lineResults;
  for (const std::u32string& line : lines) {
    const std::string utf8 = gramvik::fuzz::toUtf8(line);
    text += utf8 + "\n";
    lineResults.push_back(gramvik::checkRuleLine(utf8, lineResults.size() + 1));
  }
  std::uint32_t mix = 2166136261u;
  for (std::size_t i = 0; i < size; ++i) mix = (mix ^ data[i]) * 16777619u;
  const unsigned threads = 1 + mix % 8;
  const std::size_t chunkBytes = std::size_t{16} << ((mix >> 3) % 9);

  const gramvik::plain::Result expected = shownPart(gramvik::plain::check(lines));
  gramvik::ThreadPool oneThread(1), pool(threads);
  compare("checker", resultOf(gramvik::checkText(text, gramvik::Encoding::Utf8, gramvik::LineEnds::AsGiven, oneThread)),
          expected);
  compare("checker in chunks",
          resultOf(gramvik::checkText(text, gramvik::Encoding::Utf8, gramvik::LineEnds::AsGiven, pool, chunkBytes)),
          expected);
  compare("join of the lines", resultOf(gramvik::joinLines(lineResults)), expected);
  return 0;
}
