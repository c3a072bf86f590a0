// Writes the result of a check in one of the command line's three forms:
// the Error area and the tables as text, editor-style lines, or JSON.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "checker/checker.h"

namespace gramvik::cli {

enum class ReportFormat { Text, Gnu, Json };

// `fileName` is what gnu lines start with ("-" for standard input).
void writeReport(std::FILE* out, const Checker& checker, ReportFormat format, std::string_view fileName);

}  // namespace gramvik::cli
