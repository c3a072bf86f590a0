#include "window/stand_ins.h"

#include <array>

namespace gramvik::window {
namespace {

struct StandIn {
  char16_t character;
  char16_t standIn;
};

constexpr std::array<StandIn, 4> StandIns{{
    {u'\r', CarriageReturnStandIn},
    {0x2029, 0xDC29},
    {0xFDD0, 0xDCD0},
    {0xFDD1, 0xDCD1},
}};

bool isLowSurrogate(char16_t unit) noexcept { return (unit & 0xFC00) == 0xDC00; }
bool isHighSurrogate(char16_t unit) noexcept { return (unit & 0xFC00) == 0xD800; }

}  // namespace

QString withStandIns(QString text) {
  for (const StandIn& s : StandIns) text.replace(QChar(s.character), QChar(s.standIn));
  return text;
}

// The low half of a pair is no stand-in, whatever its value.
QString withoutStandIns(QString text) {
  // Leaving here spares a shared string the copy that the non-const data() below would make.
  if (!holdsStandIns(text)) return text;
  char16_t* const units = reinterpret_cast<char16_t*>(text.data());
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (i > 0 && isHighSurrogate(units[i - 1])) continue;
    // A lone low surrogate that is not in the table gives 0 and stays as it is.
    if (const char16_t character = characterOfStandIn(QChar(units[i]))) units[i] = character;
  }
  return text;
}

// Any lone low surrogate counts, in the table or not.
bool holdsStandIns(QStringView text) noexcept {
  const char16_t* const units = text.utf16();
  const qsizetype size = text.size();
  for (qsizetype i = 0; i < size; ++i)
    if (isLowSurrogate(units[i]) && (i == 0 || !isHighSurrogate(units[i - 1]))) return true;
  return false;
}

char16_t characterOfStandIn(QChar unit) noexcept {
  for (const StandIn& s : StandIns)
    if (unit.unicode() == s.standIn) return s.character;
  return 0;
}

}  // namespace gramvik::window
