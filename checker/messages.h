// Every text the checker writes into the Error area, in one place.
#pragma once

#include <string_view>

namespace gramvik::messages {

// The balance pre-check, in the order of its tests.
inline constexpr std::string_view UnbalancedBraces = "Лишние или отсутсвующие {} скобки.";
inline constexpr std::string_view UnbalancedBrackets = "Лишние или отсутствующие [] скобки.";
inline constexpr std::string_view OddQuotes = "Лишние или отсутствующие кавычки.";

// The rule-line scanner, M1 to M9.
inline constexpr std::string_view BadIdentifier = "Ошибка в идентификаторе.";                   // M1
inline constexpr std::string_view LeadingDigit = "Идентификатор не может начинаться с цифры.";  // M2
inline constexpr std::string_view NoLeftPart = "Отсутствует левая часть.";                      // M3
inline constexpr std::string_view BadLeftCharacter = "Некорректный символ в левой части.";      // M4
inline constexpr std::string_view NoRightPart = "Отсутствует правая часть.";                    // M5
inline constexpr std::string_view BadGrouping = "Скобки расставлены некорректно.";              // M6
inline constexpr std::string_view BadRightCharacter = "Некорректный символ в правой части.";    // M7
inline constexpr std::string_view TrailingCharacters = "Лишние символы в конце строки.";        // M8
inline constexpr std::string_view NoEndOfDefinition = "Конец определения отсутствует.";         // M9

// The pieces of an error line and of an undefined-name line.
inline constexpr std::string_view ErrorLineOpening = "Строка (";
inline constexpr std::string_view ErrorLineClosing = "): ";
inline constexpr std::string_view UndefinedOpening = "Нетерминал \"";
inline constexpr std::string_view UndefinedClosing = "\" не определен";

// The labels the tables are shown under.
inline constexpr std::string_view TerminalsLabel = "Таблица терминалов";
inline constexpr std::string_view NonterminalsLabel = "Таблица нетерминалов";
inline constexpr std::string_view ServiceWordsLabel = "Таблица служебных слов";

}  // namespace gramvik::messages
