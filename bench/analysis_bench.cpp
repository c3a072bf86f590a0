// Times the analysis of large grammars, alone and against the check of the
// same text, as gramvik-check --analyze runs them: grammars of ordinary
// shape (a small language, its rules renamed module by module, each module
// reaching the next) of 10,000 and 100,000 rules and more, and one of
// 10,000 rules in long chains of nullable rules, each rule's FIRST holding
// the rest of its chain, defined from the end of each chain backwards; and
// one rule of 3,000 alternatives that all begin alike, 2,999 conflicts.
//
// Usage: analysis_bench [RUNS] [THREADS]   (5 runs, as many threads as cores)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "analysis/analyse.h"
#include "bench/ordinary_grammar.h"

namespace {

using namespace gramvik;
using bench::cat;
using bench::ordinaryGrammar;
using Clock = std::chrono::steady_clock;

// Chains of `length` rules C_k_i = [ "x_k_i" ] C_k_i+1 ., written last
// first, and a start rule that takes the chains in turn.
std::string nullableChains(long rules, long length) {
  const long chains = rules / length;
  std::string text = "S = \"go\"";
  for (long k = 0; k < chains; ++k) text += cat({" C", std::to_string(k), "_0"});
  text += " \"end\" .\r\n";
  for (long k = 0; k < chains; ++k) {
    const std::string chain = cat({"C", std::to_string(k), "_"});
    for (long i = length; i-- > 0;) {
      const std::string n = std::to_string(i);
      const std::string rest = i + 1 < length ? cat({chain, std::to_string(i + 1)}) : std::string("\"\"");
      text += cat({chain, n, " = [ \"x", std::to_string(k), "_", n, "\" ] ", rest, " .\r\n"});
    }
  }
  return text;
}

// One rule of `alternatives` alternatives that all begin with "id": each
// after the first conflicts with the first.
std::string alternativesAlike(long alternatives) {
  std::string text = "S =";
  for (long i = 0; i < alternatives; ++i) text += cat({i == 0 ? " " : " | ", "\"id\" \"", std::to_string(i), "\""});
  text += " .\r\n";
  return text;
}

double medianMilliseconds(int runs, const std::function<void()>& timed) {
  std::vector<double> times;
  for (int run = 0; run < runs; ++run) {
    const auto start = Clock::now();
    timed();
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

struct Figures {
  double check = 0, analysis = 0;
  std::size_t findings = 0;
};

Figures measure(const std::string& text, int runs, ThreadPool& pool) {
  CheckResult check;
  Figures f;
  f.check = medianMilliseconds(runs, [&] { check = checkText(text, Encoding::Windows1251, LineEnds::TextFile, pool); });
  if (!check.gatePassed()) std::exit(3);
  f.analysis = medianMilliseconds(runs, [&] {
    const analysis::AnalysisResult result =
        analysis::analyseText(text, Encoding::Windows1251, LineEnds::TextFile, check, pool);
    f.findings = result.findings.size();
  });
  return f;
}

void report(const char* grammar, long rules, const std::string& text, const Figures& f) {
  std::printf("%-16s %9ld %8.1f %11.1f %12.1f %9.2f %9zu\n", grammar, rules, static_cast<double>(text.size()) / 1e6,
              f.check, f.analysis, f.analysis / f.check, f.findings);
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  ThreadPool pool(argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 0);
  std::printf("%u threads, median of %d runs\n", pool.size(), runs);
  std::printf("%-16s %9s %8s %11s %12s %9s %9s\n", "grammar", "rules", "MB", "check ms", "analysis ms", "x check",
              "findings");
  std::vector<std::pair<long, double>> ordinary;
  for (long rules : {10'000L, 100'000L, 1'000'000L}) {
    const std::string text = ordinaryGrammar(rules);
    const Figures f = measure(text, runs, pool);
    report("ordinary", rules, text, f);
    ordinary.emplace_back(rules, f.analysis);
  }
  const std::string chains = nullableChains(10'000, 1'000);
  report("nullable chains", 10'000, chains, measure(chains, runs, pool));
  const std::string alike = alternativesAlike(3'000);
  report("3000 alike alts", 1, alike, measure(alike, runs, pool));
  for (std::size_t i = 1; i < ordinary.size(); ++i)
    std::printf("%ld rules cost %.2f times what %ld rules cost\n", ordinary[i].first,
                ordinary[i].second / ordinary[i - 1].second, ordinary[i - 1].first);
  return 0;
}
