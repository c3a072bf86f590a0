// Times gramvik-lsp as an editor meets it, a process spoken to over pipes,
// on grammars of 100,000 lines, each figure up to the answer come whole (the
// client's parsing of it left out): the open of the file to its first
// diagnostics, a keystroke to the diagnostics of the new text (one that
// leaves the grammar clean and one that makes a fault), and go to
// definition and find references of a name in the middle of it. Two
// grammars: one of ordinary shape, LL(1), whose one finding is the
// verdict, and the benchmarks' generated one, in whose rules most are
// unreachable, so that nearly every line carries a diagnostic. Then the
// server's peak memory.
//
// Usage: lsp_bench [RUNS] [LINES]   (11 runs, 100,000 lines); GRAMVIK_LSP
// names another server to time, to hold two builds side by side.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "bench/ordinary_grammar.h"
#include "lsp/line_symbols.h"
#include "tests/support/lsp_session.h"
#include "text/utf8.h"
#include "text/windows1251.h"

namespace {

using namespace gramvik;
using test::Json;
using test::LspSession;
using Clock = std::chrono::steady_clock;

std::string firstLines(const std::string& text, std::size_t lines) {
  std::size_t end = 0;
  for (std::size_t i = 0; i < lines && end != std::string::npos; ++i) end = text.find('\n', end + (i > 0));
  return end == std::string::npos ? text : text.substr(0, end + 1);
}

// The benchmarks' generated grammar, read from the generator in
// Windows-1251 and handed to the server in UTF-8.
std::string generatedGrammar(std::size_t lines) {
  const std::string path =
      std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/lsp_bench_grammar.txt";
  const std::string megabytes = std::to_string(lines / 10'000 + 1);
  if (std::system((std::string(GRAMVIK_GENERATE_GRAMMAR_PATH) + " " + megabytes + " > " + path).c_str()) != 0)
    std::exit(3);
  std::ostringstream bytes;
  bytes << std::ifstream(path, std::ios::binary).rdbuf();
  std::remove(path.c_str());
  std::string utf8;
  windows1251ToUtf8(firstLines(bytes.str(), lines), utf8);
  return utf8;
}

struct Figure {
  double median, min, max;
};

// Each run gives its own time, in milliseconds.
Figure figureOf(int runs, const std::function<double()>& run) {
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) ms.push_back(run());
  std::sort(ms.begin(), ms.end());
  return {ms[ms.size() / 2], ms.front(), ms.back()};
}

double since(Clock::time_point start, Clock::time_point end) {
  return std::chrono::duration<double, std::milli>(end - start).count();
}

void report(const char* grammar, const char* what, const Figure& f, const char* goal) {
  std::printf("%-10s %-36s %9.1f %9.1f %9.1f %6s\n", grammar, what, f.median, f.min, f.max, goal);
}

Json at(std::size_t line, std::size_t character) { return Json{{"line", line}, {"character", character}}; }

// A session of the server with `text` open; the middle line's place right
// after its "=", and of the first name it uses.
class Bench {
 public:
  Bench(const std::string& text, std::size_t lines) : text_(text), middle_(lines / 2) {
    lsp_.replyTo(lsp_.request("initialize", Json{{"capabilities", Json::object()}}));
    lsp_.notify("initialized", Json::object());
    std::size_t start = 0;
    for (std::size_t i = 0; i < middle_; ++i) start = text.find('\n', start) + 1;
    const std::string line = text.substr(start, text.find('\n', start) - start);
    afterEquals_ = codePointCount(line.substr(0, line.find('=') + 1));  // UTF-16: every character is one unit
    for (const lsp::Occurrence& o : lsp::symbolsOf(line).occurrences)
      if (o.kind == lsp::OccurrenceKind::Use) {
        name_ = o.columns.begin - 1;
        break;
      }
  }

  Figure open(int runs) {
    int document = 0;
    return figureOf(runs, [&] {
      const std::string uri = "file:///bench/open" + std::to_string(++document) + ".gramvik";
      const double ms = openAndWait(uri);
      lsp_.notify("textDocument/didClose", Json{{"textDocument", {{"uri", uri}}}});
      lsp_.diagnosticsOf(uri);
      return ms;
    });
  }

  // Types `key` after the middle line's "=", timed to its diagnostics, and
  // takes it away again.
  Figure keystrokes(int runs, const std::string& key) {
    openOnce();
    const Json where{{"start", at(middle_, afterEquals_)}, {"end", at(middle_, afterEquals_)}};
    const Json typed{{"start", at(middle_, afterEquals_)}, {"end", at(middle_, afterEquals_ + 1)}};
    return figureOf(runs, [&] {
      const double ms = change(Json{{"range", where}, {"text", key}});
      change(Json{{"range", typed}, {"text", ""}});
      return ms;
    });
  }

  Figure request(int runs, const char* method) {
    openOnce();
    Json params{{"textDocument", {{"uri", Uri}}}, {"position", at(middle_, name_)}};
    if (std::string_view(method) == "textDocument/references") params["context"] = {{"includeDeclaration", true}};
    return figureOf(runs, [&] {
      const auto start = Clock::now();
      const std::optional<Json> reply = lsp_.replyTo(lsp_.request(method, params));
      if (!reply || reply->value("result", Json()).empty()) std::exit(4);
      return since(start, lsp_.arrivalOfLast());
    });
  }

  double peakMegabytes() {
    std::ifstream status("/proc/" + std::to_string(lsp_.pid()) + "/status");
    for (std::string line; std::getline(status, line);)
      if (line.starts_with("VmHWM:")) return std::stod(line.substr(6)) / 1024;
    return 0;
  }

  void end() {
    lsp_.replyTo(lsp_.request("shutdown", nullptr));
    lsp_.notify("exit", nullptr);
    lsp_.exitStatus();
  }

 private:
  static constexpr const char* Uri = "file:///bench/grammar.gramvik";

  // The time from the message sent to the diagnostics come, not parsed yet.
  double openAndWait(const std::string& uri) {
    const auto start = Clock::now();
    lsp_.notify("textDocument/didOpen",
                Json{{"textDocument", {{"uri", uri}, {"languageId", "gramvik"}, {"version", 1}, {"text", text_}}}});
    if (!lsp_.diagnosticsOf(uri, 1, std::chrono::minutes(2))) std::exit(4);
    return since(start, lsp_.arrivalOfLast());
  }

  void openOnce() {
    if (opened_) return;
    opened_ = true;
    openAndWait(Uri);
  }

  double change(Json change) {
    const auto start = Clock::now();
    lsp_.notify("textDocument/didChange", Json{{"textDocument", {{"uri", Uri}, {"version", ++version_}}},
                                               {"contentChanges", Json::array({std::move(change)})}});
    if (!lsp_.diagnosticsOf(Uri, version_, std::chrono::minutes(2))) std::exit(4);
    return since(start, lsp_.arrivalOfLast());
  }

  LspSession lsp_{std::getenv("GRAMVIK_LSP") ? std::getenv("GRAMVIK_LSP") : GRAMVIK_LSP_PATH};
  const std::string& text_;
  std::size_t middle_, afterEquals_ = 0;
  std::size_t name_ = 0;  // the first name the middle line uses
  bool opened_ = false;
  int version_ = 1;
};

void measure(const char* grammar, const std::string& text, std::size_t lines, int runs) {
  Bench bench(text, lines);
  report(grammar, "open to first diagnostics", bench.open(runs), "");
  report(grammar, "keystroke to diagnostics, clean", bench.keystrokes(runs, " "), "100");
  report(grammar, "keystroke to diagnostics, a fault", bench.keystrokes(runs, "#"), "100");
  report(grammar, "definition", bench.request(runs, "textDocument/definition"), "10");
  report(grammar, "references", bench.request(runs, "textDocument/references"), "10");
  std::printf("%-10s %-36s %9.1f MB, %.1f times the text\n", grammar, "peak memory of the server",
              bench.peakMegabytes(), bench.peakMegabytes() * 1024 * 1024 / static_cast<double>(text.size()));
  bench.end();
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
  const auto lines = static_cast<std::size_t>(argc > 2 ? std::max(10, std::atoi(argv[2])) : 100'000);
  const std::string ordinary = bench::ordinaryGrammar(static_cast<long>(lines));
  const std::string generated = generatedGrammar(lines);
  std::printf("gramvik-lsp, grammars of %zu lines (%.1f MB and %.1f MB), %d runs, milliseconds\n", lines,
              static_cast<double>(ordinary.size()) / 1e6, static_cast<double>(generated.size()) / 1e6, runs);
  std::printf("%-10s %-36s %9s %9s %9s %6s\n", "grammar", "figure", "median", "min", "max", "goal");
  measure("ordinary", ordinary, lines, runs);
  measure("generated", generated, lines, runs);
  return 0;
}
