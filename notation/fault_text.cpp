/*
 * Turns a fault record into the Russian text shown for it. faultLine puts the position in front of
 * what faultMessage returns, and faultMessage picks a sentence by the fault's kind. Some kinds
 * have a fixed sentence, while others are put together from an expected half and a found half. The
 * functions keep no state, and which fields of the fault are read depends on its kind.
 */
#include "notation/fault_text.h"

#include <string_view>

#include "text/decimal.h"

namespace gramvik::notation {
namespace {

std::string quoted(std::string_view symbol) {
  std::string out(1, '"');
  out.append(symbol);
  out += '"';
  return out;
}

// The pieces one after the other.
template <class... Pieces>
std::string cat(const Pieces&... pieces) {
  std::string out;
  (out.append(pieces), ...);
  return out;
}

std::string_view closingOfComment(std::string_view opening) { return opening == "/*" ? "*/" : "*)"; }

// The opening of the bracket that `closing` closes.
std::string_view openingOf(std::string_view closing) {
  if (closing == "]") return "[";
  if (closing == "}") return "{";
  if (closing == "/)") return "(/";
  if (closing == ":)") return "(:";
  // The fallback serves ")", and also any symbol not listed above.
  return "(";
}

std::string expected(const NotationFault& f) {
  switch (f.expected) {
    case Expected::RuleStart: return cat("Ожидалось начало правила: имя и ", quoted(f.symbol));
    case Expected::Defines: return cat("Ожидался знак ", quoted(f.symbol));
    case Expected::Factor: return "Ожидался нетерминал, терминал или скобка";
    case Expected::Operand: return cat("Ожидалось выражение после ", quoted(f.symbol));
    // Begins in lower case, unlike the other cases, because it follows a colon in the
    // UnclosedGroup sentence.
    case Expected::Closing: return cat("ожидалась ", quoted(f.symbol));
    case Expected::RuleEnd: return cat("Ожидался конец правила ", quoted(f.symbol));
    case Expected::Separator: return cat("Ожидалась ", quoted(f.symbol), " между частями последовательности");
    case Expected::Star: return "Ожидался знак \"*\" после числа повторений";
    case Expected::ClassMember: return "Ожидался символ или диапазон символов";
    case Expected::Nothing: break;
  }
  return {};
}

std::string found(const NotationFault& f) {
  switch (f.found) {
    case Found::Text: return cat("а встретилось «", f.text, "»");
    case Found::EndOfText: return "а встретился конец текста";
    case Found::EndOfLine: return "а встретился конец строки";
    case Found::NextRule: return cat("а встретилось начало правила «", f.text, "»");
  }
  return {};
}

}  // namespace

std::string faultMessage(const NotationFault& f) {
  switch (f.kind) {
    case FaultKind::UnclosedComment:
      return cat("Комментарий не закрыт: ожидалось ", quoted(closingOfComment(f.text)), ", а встретился конец текста.");
    case FaultKind::UnclosedTerminal:
      // The text is itself the quote character, so it goes in without quoted().
      return cat("Терминал не закрыт: ожидалась кавычка ", f.text, ", а встретился конец строки.");
    case FaultKind::UnclosedSpecial:
      return "Специальная последовательность не закрыта: ожидался знак \"?\", а встретился конец строки.";
    case FaultKind::UnclosedClass:
      return "Класс символов не закрыт: ожидалась скобка \"]\", а встретился конец строки.";
    case FaultKind::BadClass:
      return cat("Ошибка в классе символов: ожидался символ или диапазон символов, а встретилось «", f.text, "».");
    case FaultKind::UnclosedGroup:
      // The symbol holds the closing bracket, and the opening one is derived from it: "/)" with
      // Expected::Closing and Found::EndOfText gives: Скобка "(/" не закрыта: ожидалась "/)", а
      // встретился конец текста.
      return cat("Скобка ", quoted(openingOf(f.symbol)), " не закрыта: ", expected(f), ", ", found(f), ".");
    case FaultKind::Unexpected: return cat(expected(f), ", ", found(f), ".");
    case FaultKind::RepetitionTooLarge:
      return "Слишком большое число повторений: правило стало бы намного длиннее своего текста.";
  }
  return {};
}

// Prints the position as it stands, so a line counted within a chunk must first be shifted to the
// whole text, as joined() does. No line break is added at the end.
std::string faultLine(const NotationFault& f) {
  std::string line, column;
  appendDecimal(f.position.line, line);
  appendDecimal(f.position.column, column);
  return cat("Строка (", line, "), позиция (", column, "): ", faultMessage(f));
}

}  // namespace gramvik::notation
