#include "cli/pipeline.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <new>
#include <system_error>
#include <vector>

#include "analysis/analyse.h"
#include "analysis/start_symbol.h"
#include "cli/exit_status.h"
#include "cli/input_file.h"
#include "cli/lines_reader.h"
#include "cli/stages.h"

namespace gramvik::cli {
namespace {

constexpr std::string_view About =
    "Проверяет грамматику, записанную по одному правилу в строке, как окно Грамвика: сообщает о каждой ошибочной "
    "строке и о неопределенных нетерминалах и выводит таблицы терминалов, нетерминалов и служебных слов.";
constexpr std::string_view Epilogue =
    "Код возврата: 0 — сообщений нет, 1 — есть сообщения, 2 — ошибка в параметрах или вводе.";

using Stages = std::vector<std::unique_ptr<Stage>>;

// What the run is asked for, once the arguments are parsed.
struct Plan {
  Needs needs = Needs::Nothing;
  const GrammarReader* reader = &linesReader();
};

// Returns the exit status of a usage error, already told, or none.
std::optional<int> plan(const OptionList& list, Options& options, const Stages& stages, Plan& plan) {
  if (const std::string fault = settleOptions(list, options); !fault.empty()) return usageError(fault);
  for (const auto& stage : stages) {
    if (const std::string fault = stage->usageFault(options); !fault.empty()) return usageError(fault);
    const Needs needs = stage->needs();
    if (needs == Needs::Nothing) continue;
    plan.needs = std::max(plan.needs, needs);
    if (const GrammarReader* reader = stage->reader()) plan.reader = reader;
  }
  if (options.start && plan.needs < Needs::Analysis)
    return usageError("--start задает начальный символ анализа и нужен вместе с --analyze");
  return std::nullopt;
}

bool startDefined(const Options& options, const Grammar& grammar, ThreadPool& pool) {
  if (grammar.analysis->status == analysis::AnalysisStatus::UnknownStart) return false;
  if (grammar.analysis->status == analysis::AnalysisStatus::Analysed) return true;
  // Not analysed for faulty lines: what they define is read from their left parts.
  return analysis::someLineDefines(grammar.text, options.encoding, LineEnds::TextFile, *options.start, pool);
}

// Reads, checks and analyses as far as the plan needs. Returns the exit
// status of a failure, already told, or none.
std::optional<int> compute(const Options& options, const Plan& plan, ThreadPool& pool, Grammar& grammar) {
  const InputFile input(options);
  if (input.fd() < 0) return fail(input.name(), errno);
  // Memory running out while the grammar is read, checked or analysed is
  // told like a failed read: the grammar could not be taken to its end.
  // Nothing is written for an input that was not.
  try {
    plan.reader->read(input.fd(), options, plan.needs, pool, grammar);
    if (plan.needs >= Needs::Analysis)
      grammar.analysis = analysis::analyseTree(std::move(grammar.ownTree), grammar.check, pool, options.start);
  } catch (const std::system_error& failure) {
    return fail(input.name(), failure.code().value());
  } catch (const std::bad_alloc&) {
    return fail(input.name(), ENOMEM);
  }
  if (options.start && !startDefined(options, grammar, pool))
    return usageError("--start: ни одно правило не определяет " + *options.start);
  return std::nullopt;
}

int write(const Grammar& grammar, const Stages& stages, Output& out) {
  const bool json = out.format() == ReportFormat::Json;
  if (json) std::fputs("{", out.file());
  int status = ExitClean;
  for (const auto& stage : stages) {
    if (stage->needs() == Needs::Nothing) continue;
    status = std::max(status, stage->write(grammar, out));
    if (std::fflush(out.file()) != 0 || std::ferror(out.file())) return fail("standard output", errno);
    if (status == ExitFailure) break;
  }
  if (json) std::fputs("}\n", out.file());
  if (std::fflush(out.file()) != 0 || std::ferror(out.file())) return fail("standard output", errno);
  return status;
}

}  // namespace

int runCommandLine(int argc, char** argv) {
  Options options;
  const Stages stages = commandLineStages();
  OptionList list(std::string(About), "gramvik-check " GRAMVIK_VERSION, std::string(Epilogue));
  declareOptions(list, options);
  for (const auto& stage : stages) stage->declareOptions(list);
  if (const std::optional<int> status = list.parse(argc, argv)) return *status;
  Plan planned;
  if (const std::optional<int> status = plan(list, options, stages, planned)) return *status;

  ThreadPool pool(options.threads);
  // The values of a large grammar are millions of small blocks, which take
  // longer to free than the operating system takes to drop them at exit:
  // they are left to the system, reachable till the end.
  static Grammar* const kept = new Grammar;
  if (const std::optional<int> status = compute(options, planned, pool, *kept)) return *status;
  Output out(stdout, options, pool);
  return write(*kept, stages, out);
}

}  // namespace gramvik::cli
