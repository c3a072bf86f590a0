// A second checker, written as plainly as possible from the tables that
// define the checking run: one code point at a time, the matrix cell by cell,
// tables searched from first to last, and the removal of defined names that
// starts over after every deletion. It is slow on purpose and exists only so
// that the fuzzer can compare the real checker with it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace gramvik::plain {

enum class Label {
  UnbalancedBraces,
  UnbalancedBrackets,
  OddQuotes,
  M1,  // Ошибка в идентификаторе.
  M2,  // Идентификатор не может начинаться с цифры.
  M3,  // Отсутствует левая часть.
  M4,  // Некорректный символ в левой части.
  M5,  // Отсутствует правая часть.
  M6,  // Скобки расставлены некорректно.
  M7,  // Некорректный символ в правой части.
  M8,  // Лишние символы в конце строки.
  M9,  // Конец определения отсутствует.
  Undefined,
};

struct Report {
  Label label = Label::Undefined;
  std::size_t line = 0;
  std::optional<std::size_t> column;  // 1-based, counted in code points
  std::u32string name;                // of an undefined name
  friend bool operator==(const Report&, const Report&) = default;
};

struct Result {
  std::vector<Report> reports;
  bool tablesShown = false;
  std::vector<std::u32string> LeftNames, RightNames, Terminals, ServiceWords;
  friend bool operator==(const Result&, const Result&) = default;
};

Result check(const std::vector<std::u32string>& lines);

// Equality ignoring letter case: code point by code point, each folded by
// Unicode simple case folding.
bool sameIgnoringCase(const std::u32string& a, const std::u32string& b);
std::u32string folded(const std::u32string& text);

}  // namespace gramvik::plain
