/*
 * Renders faults as text from one table indexed by fault code, so that finding a message or a
 * stable name is a single array read. The append functions add a line to the caller's string, and
 * errorLine and undefinedNameLine wrap them for a caller that wants a fresh one. An undefined name
 * has an empty message in the table, since its line is built around the name instead.
 */
#include "checker/error_lines.h"
#include "text/decimal.h"

#include <array>

namespace gramvik {
namespace {

// Each fault's stable name, for tools, and its message, by code. The
// undefined name's line is made by appendUndefinedNameLine.
struct FaultRow {
  FaultCode code;
  std::string_view name;
  std::string_view message;
};

constexpr std::array<FaultRow, FaultCodeCount> Faults = {{
    {FaultCode::UnbalancedBraces, "unbalanced-braces", "Лишние или отсутсвующие {} скобки."},
    {FaultCode::UnbalancedBrackets, "unbalanced-brackets", "Лишние или отсутствующие [] скобки."},
    {FaultCode::OddQuotes, "odd-quotes", "Лишние или отсутствующие кавычки."},
    {FaultCode::BadIdentifier, "bad-identifier", "Ошибка в идентификаторе."},
    {FaultCode::LeadingDigit, "leading-digit", "Идентификатор не может начинаться с цифры."},
    {FaultCode::NoLeftPart, "no-left-part", "Отсутствует левая часть."},
    {FaultCode::BadLeftCharacter, "left-part-character", "Некорректный символ в левой части."},
    {FaultCode::NoRightPart, "no-right-part", "Отсутствует правая часть."},
    {FaultCode::BadGrouping, "bad-grouping", "Скобки расставлены некорректно."},
    {FaultCode::BadRightCharacter, "right-part-character", "Некорректный символ в правой части."},
    {FaultCode::TrailingCharacters, "trailing-characters", "Лишние символы в конце строки."},
    {FaultCode::NoEndOfDefinition, "no-end-of-definition", "Конец определения отсутствует."},
    {FaultCode::UndefinedName, "undefined-name", ""},
}};

// Holds the table to the enum at compile time. A code added before UndefinedName without a row
// leaves a zero-filled last row, whose code 0 differs from its index, so the build stops.
constexpr bool rowsFollowTheCodes() {
  for (std::size_t i = 0; i < Faults.size(); ++i)
    if (static_cast<std::size_t>(Faults[i].code) != i) return false;
  return true;
}
static_assert(rowsFollowTheCodes(), "a fault's row stands at its code");

constexpr std::string_view ErrorLineOpening = "Строка (";
constexpr std::string_view ErrorLineClosing = "): ";
constexpr std::string_view UndefinedOpening = "Нетерминал \"";
constexpr std::string_view UndefinedClosing = "\" не определен";

}  // namespace

// The code is used as an index unchecked, so it must be one of the enumerators.
std::string_view faultMessage(FaultCode code) noexcept { return Faults[static_cast<std::size_t>(code)].message; }

std::string_view faultCodeName(FaultCode code) noexcept { return Faults[static_cast<std::size_t>(code)].name; }

void appendErrorLine(const Fault& fault, std::string& out) {
  out += ErrorLineOpening;
  appendDecimal(fault.line, out);
  out += ErrorLineClosing;
  out += faultMessage(fault.code);
}

void appendUndefinedNameLine(std::string_view name, std::string& out) {
  out += UndefinedOpening;
  out += name;
  out += UndefinedClosing;
}

std::string errorLine(const Fault& fault) {
  std::string out;
  appendErrorLine(fault, out);
  return out;
}

std::string undefinedNameLine(std::string_view name) {
  std::string out;
  appendUndefinedNameLine(name, out);
  return out;
}

}  // namespace gramvik
