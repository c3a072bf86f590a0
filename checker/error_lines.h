// Every text the check shows, in one place: the fault messages and the
// faults' stable names, the form of an error line and of an undefined-name
// line, and the tables' captions.
// The window, the command line and the tests all render through here.
#pragma once

#include <string>
#include <string_view>

#include "checker/fault.h"

namespace gramvik {

// The message of a fault of a line, without the "Строка (N): " before it;
// empty for an undefined name, whose line undefinedNameLine renders.
std::string_view faultMessage(FaultCode code) noexcept;

// The fault's stable name, the same in every language and every version:
// "right-part-character", "undefined-name", ...
std::string_view faultCodeName(FaultCode code) noexcept;

// "Строка (N): message".
std::string errorLine(const Fault& fault);
// "Нетерминал "name" не определен".
std::string undefinedNameLine(std::string_view name);
void appendErrorLine(const Fault& fault, std::string& out);
void appendUndefinedNameLine(std::string_view name, std::string& out);

namespace captions {
inline constexpr std::string_view Terminals = "Таблица терминалов";
inline constexpr std::string_view Nonterminals = "Таблица нетерминалов";
inline constexpr std::string_view ServiceWords = "Таблица служебных слов";
}  // namespace captions

}  // namespace gramvik
