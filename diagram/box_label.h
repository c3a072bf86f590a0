// What a box of a diagram shows, the same in every renderer: a name as it
// is written; a terminal with every character visible, each blank as "␣"
// and each control character as its picture (U+2400 on), and the empty
// terminal as "\"\"", the way it is written.
#pragma once

#include <string>
#include <string_view>

#include "diagram/expression.h"

namespace gramvik::diagram {

std::string boxLabel(NodeKind kind, std::string_view text);

}  // namespace gramvik::diagram
