// Every text of a fault of the other notations, in one place: what was
// expected and what came, in Russian, and the Error line that holds it,
// with its column, "Строка (N), позиция (C): message".
#pragma once

#include <string>

#include "notation/notation_fault.h"

namespace gramvik::notation {

std::string faultMessage(const NotationFault& fault);
std::string faultLine(const NotationFault& fault);

}  // namespace gramvik::notation
