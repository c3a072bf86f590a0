// Gramvik's own notation, a rule a line. When only the check is needed the
// lines are checked in chunks as they are read, and the text is not kept;
// else the text is read whole, checked, and its tree built from it.
#pragma once

#include "cli/stage.h"

namespace gramvik::cli {

const GrammarReader& linesReader();

}  // namespace gramvik::cli
