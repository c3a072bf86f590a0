#include "checker/error_lines.h"
#include "text/decimal.h"

#include <array>

namespace gramvik {
namespace {

// The messages of the twelve faults of a line, by code.
constexpr std::array<std::string_view, FaultCodeCount - 1> Messages = {
    "Лишние или отсутсвующие {} скобки.",          // UnbalancedBraces
    "Лишние или отсутствующие [] скобки.",         // UnbalancedBrackets
    "Лишние или отсутствующие кавычки.",           // OddQuotes
    "Ошибка в идентификаторе.",                    // BadIdentifier
    "Идентификатор не может начинаться с цифры.",  // LeadingDigit
    "Отсутствует левая часть.",                    // NoLeftPart
    "Некорректный символ в левой части.",          // BadLeftCharacter
    "Отсутствует правая часть.",                   // NoRightPart
    "Скобки расставлены некорректно.",             // BadGrouping
    "Некорректный символ в правой части.",         // BadRightCharacter
    "Лишние символы в конце строки.",              // TrailingCharacters
    "Конец определения отсутствует.",              // NoEndOfDefinition
};

constexpr std::string_view ErrorLineOpening = "Строка (";
constexpr std::string_view ErrorLineClosing = "): ";
constexpr std::string_view UndefinedOpening = "Нетерминал \"";
constexpr std::string_view UndefinedClosing = "\" не определен";

}  // namespace

std::string_view faultMessage(FaultCode code) noexcept {
  const auto index = static_cast<std::size_t>(code);
  return index < Messages.size() ? Messages[index] : std::string_view();
}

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
