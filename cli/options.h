// The options that every part of the command line shares: the grammar's
// file and encoding, the form of the output, the threads, and the start
// symbol of everything that reads the grammar from one.
#pragma once

#include <optional>
#include <string>

#include "cli/option_list.h"
#include "cli/report_format.h"
#include "text/encoding.h"

namespace gramvik::cli {

struct Options {
  std::string file = "-";  // "-" is standard input
  Encoding encoding = Encoding::Windows1251;
  bool json = false;
  ReportFormat format = ReportFormat::Text;  // Json when `json`
  unsigned threads = 0;                      // 0: as many as there are cores
  std::optional<std::string> start;          // the start symbol, in UTF-8
};

// Declares the shared options into `list`, to be kept in `options`.
void declareOptions(OptionList& list, Options& options);

// Once the arguments are parsed: what is wrong with the shared options
// together, empty when nothing is; and the form of the output settled.
std::string settleOptions(const OptionList& list, Options& options);

}  // namespace gramvik::cli
