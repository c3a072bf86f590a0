// Google Benchmark cases for the parts of a check that run per character
// and per symbol: decoding, the scanner, the tables and whole runs.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "checker/case_fold.h"
#include "checker/checker.h"
#include "checker/rule_line_scanner.h"
#include "checker/symbol_table.h"
#include "checker/text_encoding.h"

namespace gramvik {
namespace {

const std::string kRule = R"(Statement = "if" Condition "then" { Statement ";" } [ "else" Statement ] .)";

std::vector<std::string> grammar(int rules) {
  std::vector<std::string> lines;
  for (int i = 0; i < rules; ++i) {
    const std::string n = std::to_string(i), next = std::to_string((i + 1) % rules);
    lines.push_back("Правило" + n + " = \"kw" + n + "\" { Правило" + next + " \",\" } | \"+\" .");
  }
  return lines;
}

void BM_ScanRuleLine(benchmark::State& state) {
  Tables tables;
  ErrorArea errors;
  RuleLineScanner scanner(tables, errors);
  for (auto _ : state) scanner.ScanRuleLine(kRule, 1);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kRule.size()));
}
BENCHMARK(BM_ScanRuleLine);

void BM_Windows1251ToUtf8(benchmark::State& state) {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes += "Rule = \"kw\" \xCF\xF0\xE0\xE2\xE8\xEB\xEE .";
  std::string out;
  for (auto _ : state) {
    toUtf8(bytes, Encoding::Windows1251, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_Windows1251ToUtf8);

void BM_SymbolTableAddIfAbsent(benchmark::State& state) {
  std::vector<std::string> names;
  for (int i = 0; i < state.range(0); ++i) names.push_back("Name" + std::to_string(i));
  for (auto _ : state) {
    SymbolTable table;
    for (const auto& name : names) table.addIfAbsent(name);
    benchmark::DoNotOptimize(table.size());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SymbolTableAddIfAbsent)->Range(1 << 10, 1 << 18);

void BM_SymbolTableIndexOfHit(benchmark::State& state) {
  SymbolTable table;
  std::vector<std::string> keys;
  for (int i = 0; i < 100000; ++i) table.add("Имя" + std::to_string(i));
  for (int i = 0; i < 100000; i += 7) keys.push_back("ИМЯ" + std::to_string(i));
  for (auto _ : state)
    for (const auto& key : keys) benchmark::DoNotOptimize(table.indexOf(key));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(keys.size()));
}
BENCHMARK(BM_SymbolTableIndexOfHit);

void BM_FoldedHash(benchmark::State& state) {
  const std::string text = state.range(0) == 0 ? "Statement12" : "Утверждение";
  for (auto _ : state) benchmark::DoNotOptimize(foldedHash(text));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_FoldedHash)->Arg(0)->Arg(1);

void BM_CheckGrammar(benchmark::State& state) {
  const auto lines = grammar(static_cast<int>(state.range(0)));
  std::int64_t characters = 0;
  for (const auto& line : lines) characters += static_cast<std::int64_t>(line.size());
  Checker checker;
  for (auto _ : state) {
    checker.run(lines);
    benchmark::DoNotOptimize(checker.tablesShown());
  }
  state.SetBytesProcessed(state.iterations() * characters);
}
BENCHMARK(BM_CheckGrammar)->Range(1 << 8, 1 << 16);

// One rule line of any length: the time per byte stays the same as the line
// grows, so a line is checked in time linear in its size.
void BM_OneLongLine(benchmark::State& state) {
  const auto groups = static_cast<std::size_t>(state.range(0)) / 6;
  std::string line = "A = ";
  line.reserve(groups * 6 + 8);
  for (std::size_t i = 0; i < groups; ++i) line += "{ x } ";
  line += "\"end\" .";
  const std::vector<std::string> lines{line};
  Checker checker;
  for (auto _ : state) {
    checker.run(lines);
    benchmark::DoNotOptimize(checker.tablesShown());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(line.size()));
}
BENCHMARK(BM_OneLongLine)->RangeMultiplier(4)->Range(1 << 20, 1 << 26)->Unit(benchmark::kMillisecond);

// Groups nested as deep as the line is long.
void BM_NestedGroups(benchmark::State& state) {
  const auto depth = static_cast<std::size_t>(state.range(0));
  const std::vector<std::string> lines{"A = " + std::string(depth, '{') + std::string(depth, '}') + " ."};
  Checker checker;
  for (auto _ : state) {
    checker.run(lines);
    benchmark::DoNotOptimize(checker.tablesShown());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_NestedGroups)->RangeMultiplier(10)->Range(1000, 1'000'000)->Unit(benchmark::kMillisecond);

void BM_EmptyLines(benchmark::State& state) {
  Checker checker;
  for (auto _ : state) {
    checker.start();
    for (std::int64_t i = 0; i < state.range(0); ++i) checker.checkLine({});
    checker.finish();
    benchmark::DoNotOptimize(checker.tablesShown());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EmptyLines)->Arg(10'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gramvik

BENCHMARK_MAIN();
