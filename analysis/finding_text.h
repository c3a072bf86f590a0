// Every text the analysis shows, in one place: the Russian text of each
// finding, the words for severities, and the heading of the analysis.
// Names stand in «», tokens in double quotes, end of input as «конец текста».
#pragma once

#include <string>
#include <string_view>

#include "analysis/analysis_result.h"

namespace gramvik::analysis {

std::string findingText(const Finding& finding, const AnalysisResult& result);

// "ошибка", "предупреждение", "замечание".
std::string_view severityWord(Severity severity) noexcept;
// "error", "warning", "note", as compilers spell them.
std::string_view severityName(Severity severity) noexcept;

namespace captions {
inline constexpr std::string_view Analysis = "Анализ грамматики";
}  // namespace captions

}  // namespace gramvik::analysis
