// --analyze: the analysis of the grammar after the check's report, a
// heading and one line a finding, more editor-style lines, or the
// "analysis" member of the JSON object.
#include <algorithm>
#include <cstdio>

#include "cli/analysis_report.h"
#include "cli/exit_status.h"
#include "cli/stage.h"

namespace gramvik::cli {
namespace {

bool drawsWarningOrError(const analysis::AnalysisResult& result) {
  return std::any_of(result.findings.begin(), result.findings.end(),
                     [](const analysis::Finding& f) { return f.severity() != analysis::Severity::Note; });
}

class AnalysisStage final : public Stage {
 public:
  void declareOptions(OptionList& list) override {
    list.flag("analyze", "также проанализировать грамматику: условия LL(1) и бесполезные правила", analyze_);
  }
  Needs needs() const override { return analyze_ ? Needs::Analysis : Needs::Nothing; }

  int write(const Grammar& grammar, Output& out) override {
    const analysis::AnalysisResult& result = *grammar.analysis;
    if (out.format() == ReportFormat::Json) {
      std::string member(out.memberSeparator());
      member += analysisJsonMember(result);
      std::fwrite(member.data(), 1, member.size(), out.file());
    } else {
      writeAnalysis(out.file(), result, out.format(), out.fileName());
    }
    return drawsWarningOrError(result) ? ExitMessages : ExitClean;
  }

 private:
  bool analyze_ = false;
};

}  // namespace

std::unique_ptr<Stage> analysisStage() { return std::make_unique<AnalysisStage>(); }

}  // namespace gramvik::cli
