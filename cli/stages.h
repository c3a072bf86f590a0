// The stages of the command line, in the order in which they run and
// write their output.
#pragma once

#include <memory>
#include <vector>

#include "cli/stage.h"

namespace gramvik::cli {

std::vector<std::unique_ptr<Stage>> commandLineStages();

}  // namespace gramvik::cli
