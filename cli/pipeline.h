// gramvik-check as one pass: the options of every stage parsed, the
// grammar read and checked once, its tree built once and analysed once
// when a stage needs them, and then each stage's output made from those
// same values, in the order of the stages.
#pragma once

namespace gramvik::cli {

// Exit status: 0 when nothing drew a message, 1 when something did, 2 for a
// usage error or a failure of the system (the input cannot be read, the
// output cannot be written).
int runCommandLine(int argc, char** argv);

}  // namespace gramvik::cli
