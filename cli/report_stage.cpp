// The check's report, which every run writes: the Error area and the
// tables, in the form asked for.
#include "cli/exit_status.h"
#include "cli/report.h"
#include "cli/stage.h"

namespace gramvik::cli {
namespace {

class ReportStage final : public Stage {
 public:
  void declareOptions(OptionList&) override {}
  Needs needs() const override { return Needs::Check; }

  int write(const Grammar& grammar, Output& out) override {
    writeReport(grammar.check, out);
    return grammar.check.faults.empty() && grammar.check.undefinedNames.empty() ? ExitClean : ExitMessages;
  }
};

}  // namespace

std::unique_ptr<Stage> reportStage() { return std::make_unique<ReportStage>(); }

}  // namespace gramvik::cli
