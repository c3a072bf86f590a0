// Writes the result of a check in one of the command line's three forms:
// the Error area and the tables as text, editor-style lines, or JSON. The
// pieces are formatted on the threads of the pool and written in order.
#pragma once

#include <cstdio>
#include <string_view>

#include "checker/check_result.h"
#include "checker/thread_pool.h"

namespace gramvik::cli {

enum class ReportFormat { Text, Gnu, Json };

// `fileName` is what gnu lines start with ("-" for standard input).
// `jsonMembers` goes into the JSON object after the tables.
void writeReport(std::FILE* out, const CheckResult& result, ReportFormat format, std::string_view fileName,
                 ThreadPool& pool, std::string_view jsonMembers = {});

}  // namespace gramvik::cli
