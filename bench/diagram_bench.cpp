// Google Benchmark cases for the syntax diagrams: the rules of a grammar of
// 10,000 rules laid out and written as SVG, as --diagrams does for each, and
// single rules long and deep enough to show that the work stays linear.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "analysis/tree_building.h"
#include "diagram/layout.h"
#include "diagram/rule_expression.h"
#include "diagram/svg_writer.h"

namespace gramvik {
namespace {

// Generates grammar text, builds its tree, and times the way from there to a picture:
// ruleExpression takes a rule out of the tree, layOut places it, appendSvg writes it. The
// whole-grammar case times all three, the layout cases only layOut, and the last case only
// appendSvg; what comes earlier is done before the loop. Generated names alternate between Latin
// and Cyrillic by the rule's parity, so both one-byte and two-byte letters are met.
std::string nameOf(int rule) { return (rule % 2 == 0 ? "Rule" : "Правило") + std::to_string(rule); }

// No check is run here, so callers must pass only well-formed rule lines. They drop the text once
// the tree is back, so the tree must not point into it.
analysis::GrammarTree treeOf(const std::string& text) {
  ThreadPool pool(0);
  return analysis::buildGrammarTree(text, Encoding::Utf8, LineEnds::AsGiven, pool);
}

// The rules of bench/generate_grammar, in UTF-8: seven boxes, an option, a
// repetition and two alternatives each.
analysis::GrammarTree grammarOf(int rules) {
  std::string text;
  for (int r = 0; r < rules; ++r) {
    // Refers backwards where it can, else forwards: offset 3 gives rule 2 for rule 5, but rule 5
    // for rule 2. From six rules up, every name used is defined.
    const auto used = [r](int offset) { return nameOf(r >= offset ? r - offset : r + offset); };
    text += nameOf(r) + " = \"kw" + std::to_string(r) + "\" " + used(1) + " { \",\" " + used(2) + " } [ \"если" +
            std::to_string(r % 1000) + "\" " + used(3) + " ] | \"+\" .\n";
  }
  return treeOf(text);
}

const diagram::LinkOf LinkToFiles = [](const diagram::Box& box, std::string& href) {
  href = box.label + ".svg";
  return true;
};

void BM_DiagramsOfAGrammar(benchmark::State& state) {
  const analysis::GrammarTree tree = grammarOf(static_cast<int>(state.range(0)));
  std::size_t bytes = 0;
  for (auto _ : state) {
    for (analysis::RuleId r = 0; r < tree.rules.size(); ++r) {
      const diagram::Diagram d = diagram::layOut(diagram::ruleExpression(tree, r), diagram::svgTextWidths());
      std::string svg;
      diagram::appendSvg(d, {tree.nameOf(r), true, LinkToFiles}, svg);
      bytes += svg.size();
      benchmark::DoNotOptimize(svg.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  // `bytes` already sums over the iterations, so unlike the items it is not multiplied by them.
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_DiagramsOfAGrammar)->Arg(10'000)->Unit(benchmark::kMillisecond);

diagram::Expression oneRule(const std::string& line) { return diagram::ruleExpression(treeOf(line), 0); }

void BM_LayoutOfALongSequence(benchmark::State& state) {
  std::string line = "A =";
  for (std::int64_t i = 0; i < state.range(0); ++i) line += " Name \"t\"";
  const diagram::Expression e = oneRule(line + " .");
  for (auto _ : state) benchmark::DoNotOptimize(diagram::layOut(e, diagram::svgTextWidths()).width);
  // Each step of the range adds a name and a terminal, hence two items: 1,000 makes 2,000 boxes.
  state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}
BENCHMARK(BM_LayoutOfALongSequence)->RangeMultiplier(10)->Range(1'000, 1'000'000)->Unit(benchmark::kMillisecond);

void BM_LayoutOfDeepNesting(benchmark::State& state) {
  const auto depth = static_cast<std::size_t>(state.range(0));
  // A depth of 3 gives A = {{{x | y}}} . with the braces balanced; at a million levels, a layout
  // that recursed once per level would likely exhaust the stack.
  const diagram::Expression e = oneRule("A = " + std::string(depth, '{') + "x | y" + std::string(depth, '}') + " .");
  for (auto _ : state) benchmark::DoNotOptimize(diagram::layOut(e, diagram::svgTextWidths()).width);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LayoutOfDeepNesting)->RangeMultiplier(10)->Range(1'000, 1'000'000)->Unit(benchmark::kMillisecond);

void BM_SvgOfALongSequence(benchmark::State& state) {
  std::string line = "A =";
  for (std::int64_t i = 0; i < state.range(0); ++i) line += " Name \"t\"";
  const diagram::Diagram d = diagram::layOut(oneRule(line + " ."), diagram::svgTextWidths());
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string svg;
    diagram::appendSvg(d, {"A", true, LinkToFiles}, svg);
    bytes += svg.size();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_SvgOfALongSequence)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gramvik

BENCHMARK_MAIN();
