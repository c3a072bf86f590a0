/*
 * Checks the text of the shared options and stores the values in an Options. declareOptions hands
 * the list a target or an action for each option, and parsing then calls the actions. A take
 * function returns an empty string once the value is stored, or else the Russian fault text with
 * its target left untouched. settleOptions must come after parsing, because it asks which options
 * were given.
 */
#include "cli/options.h"

#include <algorithm>
#include <array>
#include <utility>

#include "text/utf8.h"

namespace gramvik::cli {
namespace {

// The limit is also written out in the fault text, the help and takeThreads' four-digit test; they
// must change together.
constexpr unsigned MostThreads = 1024;

bool equalIgnoringAsciiCase(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  // The four-iterator form treats unequal lengths as unequal, so "utf" does not match "utf-8".
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [&](char x, char y) { return lower(x) == lower(y); });
}

std::string quoted(std::string_view value) { return "«" + std::string(value) + "»"; }

std::string takeEncoding(const std::string& value, Encoding& encoding) {
  constexpr std::array<std::pair<std::string_view, Encoding>, 2> Names = {
      {{"windows-1251", Encoding::Windows1251}, {"utf-8", Encoding::Utf8}}};
  for (const auto& [name, named] : Names) {
    if (!equalIgnoringAsciiCase(value, name)) continue;
    encoding = named;
    return {};
  }
  return "нет такой кодировки: " + quoted(value) + "; есть windows-1251 и utf-8";
}

std::string takeFormat(const std::string& value, ReportFormat& format) {
  if (!equalIgnoringAsciiCase(value, "gnu")) return "нет такого формата: " + quoted(value) + "; есть только gnu";
  format = ReportFormat::Gnu;
  return {};
}

std::string takeThreads(const std::string& value, unsigned& threads) {
  if (value.empty() || !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return "не число: " + quoted(value);
  // Leading zeros do not count as digits: "0016" leaves "16". For "000" the search finds nothing,
  // min turns that into the full length, and the empty rest gives 0, refused below.
  const std::string_view significant =
      std::string_view(value).substr(std::min(value.find_first_not_of('0'), value.size()));
  unsigned n = MostThreads + 1;  // more digits than any count allowed
  // Four digits reach at most 9999, so the sum cannot overflow; "99999" skips the loop and keeps
  // 1025, which is refused.
  if (significant.size() <= 4) {
    n = 0;
    for (const char c : significant) n = n * 10 + static_cast<unsigned>(c - '0');
  }
  if (n < 1 || n > MostThreads) return "число потоков от 1 до 1024, а не " + value;
  threads = n;
  return {};
}

// The name is written back in the output: malformed UTF-8 in it is mended
// as in a grammar, so that the output stays UTF-8.
std::string takeStart(const std::string& value, std::optional<std::string>& start) {
  if (isWellFormedUtf8(value)) {
    start = value;
  } else {
    std::string mended;
    repairUtf8(value, mended);
    start = std::move(mended);
  }
  return {};
}

}  // namespace

// The lambdas hold references to options, so it must stay alive and in place until parsing ends.
void declareOptions(OptionList& list, Options& options) {
  list.file("ФАЙЛ", "файл грамматики; «-» или ничего — стандартный ввод", options.file);
  list.value("encoding", "КОДИРОВКА", "кодировка грамматики: windows-1251 (по умолчанию) или utf-8",
             [&options](const std::string& v) { return takeEncoding(v, options.encoding); });
  list.flag("json", "вывести результат одним объектом JSON", options.json);
  list.value("format", "gnu", "строки ФАЙЛ:СТРОКА:СТОЛБЕЦ: сообщение, по которым редакторы переходят к месту",
             [&options](const std::string& v) { return takeFormat(v, options.format); });
  list.value("threads", "N", "число потоков проверки, от 1 до 1024 (по умолчанию по числу ядер)",
             [&options](const std::string& v) { return takeThreads(v, options.threads); });
  list.value("start", "ИМЯ", "начальный символ (по умолчанию имя первого правила)",
             [&options](const std::string& v) { return takeStart(v, options.start); });
}

std::string settleOptions(const OptionList& list, Options& options) {
  if (options.json && list.given("format")) return "--json и --format не задаются вместе";
  // The flag sets only the boolean; format agrees with it only from here on.
  if (options.json) options.format = ReportFormat::Json;
  return {};
}

}  // namespace gramvik::cli
