// Every text the check shows, character by character, by the code it is
// rendered from.
#include "checker/error_lines.h"

#include <gtest/gtest.h>

namespace gramvik {
namespace {

using enum FaultCode;

TEST(ErrorLines, EveryFaultHasItsMessage) {
  const std::pair<FaultCode, std::string_view> messages[] = {
      {UnbalancedBraces, "Лишние или отсутсвующие {} скобки."},
      {UnbalancedBrackets, "Лишние или отсутствующие [] скобки."},
      {OddQuotes, "Лишние или отсутствующие кавычки."},
      {BadIdentifier, "Ошибка в идентификаторе."},
      {LeadingDigit, "Идентификатор не может начинаться с цифры."},
      {NoLeftPart, "Отсутствует левая часть."},
      {BadLeftCharacter, "Некорректный символ в левой части."},
      {NoRightPart, "Отсутствует правая часть."},
      {BadGrouping, "Скобки расставлены некорректно."},
      {BadRightCharacter, "Некорректный символ в правой части."},
      {TrailingCharacters, "Лишние символы в конце строки."},
      {NoEndOfDefinition, "Конец определения отсутствует."},
  };
  ASSERT_EQ(std::size(messages) + 1, FaultCodeCount);
  for (const auto& [code, message] : messages) EXPECT_EQ(faultMessage(code), message);
  EXPECT_EQ(faultMessage(UndefinedName), "");
}

TEST(ErrorLines, NumberTheLineInPlainDecimal) {
  EXPECT_EQ(errorLine(Fault{OddQuotes, 10, std::nullopt}), "Строка (10): Лишние или отсутствующие кавычки.");
  EXPECT_EQ(errorLine(Fault{NoLeftPart, 1, Span{1, 2}}), "Строка (1): Отсутствует левая часть.");
}

TEST(ErrorLines, UndefinedNameLineHasNoNumberAndNoFullStop) {
  EXPECT_EQ(undefinedNameLine("Digit"), "Нетерминал \"Digit\" не определен");
}

}  // namespace
}  // namespace gramvik
