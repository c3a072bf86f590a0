/*
 * Runs the check and then the analysis over one text held in memory, and writes only when both
 * have finished. The analysis takes the check's result as input, so their order is fixed.
 * Diagrams, if asked for, come after the report is flushed.
 */
#include "cli/analyze_command.h"

#include <algorithm>
#include <cerrno>
#include <new>
#include <system_error>

#include "analysis/analyse.h"
#include "cli/analysis_report.h"
#include "cli/diagrams_command.h"
#include "cli/exit_status.h"
#include "cli/whole_input.h"

namespace gramvik::cli {
namespace {

// Notes alone do not count, so they leave the exit status clean.
bool drawsWarningOrError(const analysis::AnalysisResult& result) {
  return std::any_of(result.findings.begin(), result.findings.end(),
                     [](const analysis::Finding& f) { return f.severity() != analysis::Severity::Note; });
}

}  // namespace

int analyzeCommand(const Options& options, int fd, const std::string& inputName, ThreadPool& pool) {
  std::string text;
  CheckResult check;
  analysis::AnalysisResult result;
  try {
    text = readWhole(fd);
    check = checkText(text, options.encoding, LineEnds::TextFile, pool);
    result = analysis::analyseText(text, options.encoding, LineEnds::TextFile, check, pool, options.start);
  } catch (const std::system_error& failure) {
    return fail(inputName, failure.code().value());
  } catch (const std::bad_alloc&) {
    return fail(inputName, ENOMEM);
  }
  // Tested before the report, so an unknown start symbol leaves standard output empty.
  if (result.status == analysis::AnalysisStatus::UnknownStart) {
    std::fprintf(stderr, "gramvik-check: --start: no rule defines %s\n", result.start->c_str());
    return ExitFailure;
  }

  // For standard input this is "-", whereas inputName, used in failure messages, reads "standard
  // input".
  const std::string_view fileName = options.file;
  if (options.format == ReportFormat::Json) {
    // The member goes in with the report because it must stand inside the same JSON object.
    writeReport(stdout, check, options.format, fileName, pool, analysisJsonMember(result));
  } else {
    writeReport(stdout, check, options.format, fileName, pool);
    writeAnalysis(stdout, result, options.format, fileName);
  }
  // ferror also catches a write that failed earlier, even when this flush succeeds.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) return fail("standard output", errno);
  if (options.diagrams) {
    // A nonzero status from the drawing replaces the one the findings would give.
    if (const int failed = drawDiagrams(check, result.tree, options, pool)) return failed;
  }
  const bool messages = !check.faults.empty() || !check.undefinedNames.empty();
  return messages || drawsWarningOrError(result) ? ExitMessages : ExitClean;
}

}  // namespace gramvik::cli
