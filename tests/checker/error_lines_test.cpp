// Every text the check shows, character by character, by the code it is
// rendered from.
#include "checker/error_lines.h"

#include <gtest/gtest.h>

namespace gramvik {
namespace {

using enum FaultCode;

// One row of the table below: a code with both texts expected for it. The views point at string
// literals, so they stay valid for the whole run.
struct FaultText {
  FaultCode code;
  std::string_view name;
  // Compared character for character, so the {} and [] in the bracket messages are literal text,
  // not places to fill. Empty for UndefinedName.
  std::string_view message;
};

// Every code, in order: a code added without its row here fails the count.
constexpr FaultText Texts[] = {
    {UnbalancedBraces, "unbalanced-braces", "Лишние или отсутсвующие {} скобки."},
    {UnbalancedBrackets, "unbalanced-brackets", "Лишние или отсутствующие [] скобки."},
    {OddQuotes, "odd-quotes", "Лишние или отсутствующие кавычки."},
    {BadIdentifier, "bad-identifier", "Ошибка в идентификаторе."},
    {LeadingDigit, "leading-digit", "Идентификатор не может начинаться с цифры."},
    {NoLeftPart, "no-left-part", "Отсутствует левая часть."},
    {BadLeftCharacter, "left-part-character", "Некорректный символ в левой части."},
    {NoRightPart, "no-right-part", "Отсутствует правая часть."},
    {BadGrouping, "bad-grouping", "Скобки расставлены некорректно."},
    {BadRightCharacter, "right-part-character", "Некорректный символ в правой части."},
    {TrailingCharacters, "trailing-characters", "Лишние символы в конце строки."},
    {NoEndOfDefinition, "no-end-of-definition", "Конец определения отсутствует."},
    {UndefinedName, "undefined-name", ""},  // its line is undefinedNameLine's
};

TEST(ErrorLines, EveryFaultHasItsNameAndMessage) {
  // The loop sees only codes that have a row, so a mismatch in the count ends the test before it.
  ASSERT_EQ(std::size(Texts), FaultCodeCount);
  for (const FaultText& t : Texts) {
    EXPECT_EQ(faultCodeName(t.code), t.name);
    EXPECT_EQ(faultMessage(t.code), t.message);
  }
}

TEST(ErrorLines, NumberTheLineInPlainDecimal) {
  EXPECT_EQ(errorLine(Fault{OddQuotes, 10, std::nullopt}), "Строка (10): Лишние или отсутствующие кавычки.");
  // This fault carries a span, the one above none; the text has the same form either way, with no
  // column in it.
  EXPECT_EQ(errorLine(Fault{NoLeftPart, 1, Span{1, 2}}), "Строка (1): Отсутствует левая часть.");
}

TEST(ErrorLines, UndefinedNameLineHasNoNumberAndNoFullStop) {
  // The name stands between the quotes with its capital letter kept.
  EXPECT_EQ(undefinedNameLine("Digit"), "Нетерминал \"Digit\" не определен");
}

}  // namespace
}  // namespace gramvik
