// Writes the analysis of a grammar in the command line's three forms: after
// the check's text, a heading and one line a finding; after the check's
// editor-style lines, more of them; or as the "analysis" member of the
// check's JSON object.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "analysis/analysis_result.h"
#include "cli/report_format.h"

namespace gramvik::cli {

// The text and gnu forms; `fileName` is what gnu lines start with.
void writeAnalysis(std::FILE* out, const analysis::AnalysisResult& result, ReportFormat format,
                   std::string_view fileName);

// `"analysis": {...}`, a member of the JSON object.
std::string analysisJsonMember(const analysis::AnalysisResult& result);

}  // namespace gramvik::cli
