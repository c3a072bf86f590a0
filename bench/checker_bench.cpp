// Google Benchmark cases for the parts of a check that run per character
// and per symbol: the scanner in both encodings, decoding, hashing, the
// chunk tables, whole checks, and JSON strings ours against nlohmann's.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "checker/check_engine.h"
#include "checker/check_line.h"
#include "checker/first_occurrences.h"
#include "checker/line_characters.h"
#include "cli/json_string.h"
#include "text/case_fold.h"
#include "text/windows1251.h"

namespace gramvik {
namespace {

// Times single steps of a check, then checkText as a whole, on inputs made up in memory. Each case
// hands its result to DoNotOptimize, or the compiler could drop the work being timed. Where a rate
// is reported, it is the iteration count times the size of one round's input.
const std::string Rule = R"(Statement = "if" Condition "then" { Statement ";" } [ "else" Statement ] .)";

// A grammar of `rules` lines in Windows-1251.
std::string grammar(int rules) {
  std::string text;
  for (int i = 0; i < rules; ++i) {
    const std::string n = std::to_string(i), next = std::to_string((i + 1) % rules);
    text += "\xCF\xF0\xE0\xE2\xE8\xEB\xEE" + n + " = \"kw" + n + "\" { \xCF\xF0\xE0\xE2\xE8\xEB\xEE" + next +
            " \",\" } | \"+\" .\r\n";
  }
  return text;
}

// Sums the sizes of the texts, which gives the scan a result to keep, and stores nothing else. A
// fault condition goes back to the scanner unchanged, as PieceSink returns it.
struct NullSink {
  static constexpr bool WantsPunctuation = false;
  std::size_t seen = 0;
  bool erline(bool condition, FaultCode, std::optional<ByteSpan>) { return condition; }
  void define(std::string_view name, ByteSpan, std::size_t) { seen += name.size(); }
  void name(std::string_view name, ByteSpan) { seen += name.size(); }
  void terminal(std::string_view text, ByteSpan) { seen += text.size(); }
  void symbol(Punctuation, std::size_t) {}
};

template <class Characters>
void BM_ScanRuleLine(benchmark::State& state) {
  // The rule is plain ASCII, so both encodings read the same bytes and their figures differ by the
  // character handling alone.
  NullSink sink;
  RuleLineScanner<Characters, NullSink> scanner;
  for (auto _ : state) scanner.ScanRuleLine(Rule, sink);
  benchmark::DoNotOptimize(sink.seen);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(Rule.size()));
}
BENCHMARK(BM_ScanRuleLine<Windows1251Characters>);
BENCHMARK(BM_ScanRuleLine<Utf8Characters>);

void BM_Windows1251ToUtf8(benchmark::State& state) {
  const std::string bytes = grammar(256);
  std::string out;
  for (auto _ : state) {
    windows1251ToUtf8(bytes, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_Windows1251ToUtf8);

void BM_FoldedHashWindows1251(benchmark::State& state) {
  // The literal is split because a hex escape takes in every hex digit after it: unsplit, the
  // 12345 would be read as part of the last escape.
  const std::string name =
      "\xCF\xF0\xE0\xE2\xE8\xEB\xEE"
      "12345";
  for (auto _ : state) benchmark::DoNotOptimize(foldedHashWindows1251(name));
}
BENCHMARK(BM_FoldedHashWindows1251);

void BM_FoldedHashUtf8(benchmark::State& state) {
  const std::string name = "Правило12345";
  for (auto _ : state) benchmark::DoNotOptimize(foldedHash(name));
}
BENCHMARK(BM_FoldedHashUtf8);

void BM_FirstOccurrences(benchmark::State& state) {
  std::vector<std::string> names;
  for (int i = 0; i < state.range(0); ++i) names.push_back("Name" + std::to_string(i));
  for (auto _ : state) {
    // A fresh table each round keeps every call a first insertion, since the names all differ; a
    // table kept would hold them all from the second round on. The hash and the equality must fold
    // case alike, or equal names could be missed.
    FirstOccurrences table(Windows1251Characters::equalIgnoringCase);
    for (const auto& name : names) table.addIfAbsent(name, foldedHashWindows1251(name));
    benchmark::DoNotOptimize(table.size());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FirstOccurrences)->Range(1 << 10, 1 << 18);

// A whole check of a grammar in memory, on 1, 2 and 8 threads.
void BM_CheckText(benchmark::State& state) {
  const std::string text = grammar(100000);
  ThreadPool pool(static_cast<unsigned>(state.range(0)));
  for (auto _ : state) {
    const CheckResult result = checkText(text, Encoding::Windows1251, LineEnds::TextFile, pool);
    benchmark::DoNotOptimize(result.Terminals.size());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
// Wall time is measured because the work is shared with the pool's threads, and the default CPU
// time counts the benchmark's own thread only.
BENCHMARK(BM_CheckText)->Arg(1)->Arg(2)->Arg(8)->UseRealTime();

// JSON strings: our escaper against nlohmann's, for table entries.
const std::vector<std::string>& jsonEntries() {
  static const std::vector<std::string> entries = [] {
    std::vector<std::string> e;
    for (int i = 0; i < 1000; ++i) e.push_back("Правило" + std::to_string(i));
    return e;
  }();
  return entries;
}

void BM_JsonStringOurs(benchmark::State& state) {
  std::string out;
  for (auto _ : state) {
    out.clear();
    for (const std::string& entry : jsonEntries()) cli::appendJsonString(entry, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(jsonEntries().size()));
}
BENCHMARK(BM_JsonStringOurs);

void BM_JsonStringNlohmann(benchmark::State& state) {
  std::string out;
  for (auto _ : state) {
    out.clear();
    // This figure takes in the copy of the entry into a JSON value and the new string that dump
    // returns, where ours appends straight to `out`.
    for (const std::string& entry : jsonEntries()) out += nlohmann::json(entry).dump();
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(jsonEntries().size()));
}
BENCHMARK(BM_JsonStringNlohmann);

}  // namespace
}  // namespace gramvik

BENCHMARK_MAIN();
