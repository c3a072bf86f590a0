// What the command line was asked to do.
#pragma once

#include <optional>
#include <string>
#include <variant>

#include "cli/report.h"
#include "text/encoding.h"

namespace gramvik::cli {

struct Options {
  std::string file = "-";  // "-" is standard input
  Encoding encoding = Encoding::Windows1251;
  ReportFormat format = ReportFormat::Text;
  unsigned threads = 0;                 // 0: as many as there are cores
  bool analyze = false;                 // also analyse the grammar, after the check
  std::optional<std::string> start;     // the start symbol for the analysis, in UTF-8
  std::optional<std::string> diagrams;  // the folder to draw the rules' syntax diagrams into
};

// The options, or the exit status when the arguments were a request for
// help or the version (0) or a usage error (2), already answered.
std::variant<Options, int> parseOptions(int argc, char** argv);

}  // namespace gramvik::cli
