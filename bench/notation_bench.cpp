// Times reading a large grammar in each notation against the `lines` check
// of the same grammar, on all cores, and writing it in each notation
// against reading it: the grammar of generate_grammar (many Latin and
// Cyrillic names and terminals), in UTF-8, written in each notation by the
// writers. For each it prints the median of the runs, the ratios, and the
// most memory resident while reading beyond the tree and the tables it
// gives; and that less what the analysis of the tree holds beyond it, for
// each megabyte read (at most 1: reading holds no more than the analysis
// after it does, and the size of the text).
//
// Usage: notation_bench [MEGABYTES] [RUNS] [THREADS]   (100 MB, 5 runs, all cores)
//        notation_bench --files DIR MEGABYTES          (DIR/grammar.lines, .wirth, .iso, .w3c)
//        notation_bench --check FILE | --read NOTATION FILE | --convert NOTATION TO FILE
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "bench/generated_grammar.h"
#include "checker/check_engine.h"
#include "notation/notation.h"
#include "text/windows1251.h"

namespace {

// The memory the program holds, as the allocator gives it.
std::atomic<std::size_t> held{0};

void* counted(void* p) {
  if (p == nullptr) throw std::bad_alloc();
  held.fetch_add(malloc_usable_size(p), std::memory_order_relaxed);
  return p;
}

void uncounted(void* p) noexcept {
  if (p == nullptr) return;
  held.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
  std::free(p);
}

}  // namespace

void* operator new(std::size_t size) { return counted(std::malloc(size)); }
void* operator new[](std::size_t size) { return counted(std::malloc(size)); }
void* operator new(std::size_t size, std::align_val_t align) {
  return counted(std::aligned_alloc(static_cast<std::size_t>(align), (size + static_cast<std::size_t>(align) - 1) &
                                                                         ~(static_cast<std::size_t>(align) - 1)));
}
void operator delete(void* p) noexcept { uncounted(p); }
void operator delete[](void* p) noexcept { uncounted(p); }
void operator delete(void* p, std::size_t) noexcept { uncounted(p); }
void operator delete[](void* p, std::size_t) noexcept { uncounted(p); }
void operator delete(void* p, std::align_val_t) noexcept { uncounted(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { uncounted(p); }

namespace {

using namespace gramvik;
using notation::Notation;
using Clock = std::chrono::steady_clock;

std::string generated(double megabytes) {
  const auto bytes = static_cast<std::size_t>(megabytes * 1e6);
  std::string text, line;
  text.reserve(bytes + 4096);
  for (long rule = 0; rule < 8 || text.size() < bytes; ++rule) {
    line.clear();
    windows1251ToUtf8(bench::ruleLine(rule, false), line);
    text += line;
  }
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

// The resident memory of the process now, and at its most since the most
// was reset, in bytes.
std::size_t residentKiB(const char* field) {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (status == nullptr) return 0;
  char line[256];
  std::size_t kib = 0;
  const std::size_t length = std::strlen(field);
  while (std::fgets(line, sizeof line, status) != nullptr)
    if (std::strncmp(line, field, length) == 0) kib = std::strtoull(line + length, nullptr, 10);
  std::fclose(status);
  return kib * 1024;
}
void resetMostResident() {
  if (std::FILE* refs = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", refs);
    std::fclose(refs);
  }
}

struct Reading {
  double ms = 0;
  double beyond = 0;  // resident at most while reading, beyond what it gives
  notation::ReadGrammar result;
};

// The most memory resident while `work` runs, beyond what was resident
// before and what it leaves held, in bytes.
double residentBeyond(const std::function<void()>& work) {
  malloc_trim(0);
  const std::size_t heldBefore = held.load(), residentBefore = residentKiB("VmRSS:");
  resetMostResident();
  work();
  return static_cast<double>(residentKiB("VmHWM:")) - static_cast<double>(residentBefore) -
         (static_cast<double>(held.load()) - static_cast<double>(heldBefore));
}

Reading timedReading(const std::string& text, Notation notation, int runs, ThreadPool& pool) {
  Reading reading;
  const auto read = [&] {
    reading.result = notation::ReadGrammar{};
    reading.result = notation::readGrammar(text, Encoding::Utf8, LineEnds::TextFile, notation, pool);
  };
  reading.ms = medianMilliseconds(runs, read);
  reading.result = notation::ReadGrammar{};
  reading.beyond = residentBeyond(read);
  return reading;
}

}  // namespace

// One step alone, for timing whole processes side by side: the check of a
// `lines` file, reading a file in a notation, or reading it and writing it
// in another; and the files of the generated grammar in every notation.
std::string fileText(const char* path) {
  std::string text;
  if (std::FILE* file = std::fopen(path, "rb")) {
    char buffer[1 << 16];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, got);
    std::fclose(file);
  }
  return text;
}

int oneStep(int argc, char** argv) {
  const std::string step = argv[1];
  ThreadPool pool(0);
  if (step == "--files" && argc == 4) {
    const std::string lines = generated(std::atof(argv[3]));
    const notation::ReadGrammar read =
        notation::readGrammar(lines, Encoding::Utf8, LineEnds::TextFile, Notation::Lines, pool);
    for (Notation n : {Notation::Lines, Notation::Wirth, Notation::Iso, Notation::W3c}) {
      const std::string text = n == Notation::Lines ? lines : notation::writeGrammar(read.tree, n, pool).text;
      const std::string path = std::string(argv[2]) + "/grammar." + std::string(notation::notationName(n));
      std::FILE* file = std::fopen(path.c_str(), "wb");
      if (file == nullptr || std::fwrite(text.data(), 1, text.size(), file) != text.size()) return 2;
      std::fclose(file);
    }
    return 0;
  }
  if (step == "--check" && argc == 3)
    return checkText(fileText(argv[2]), Encoding::Utf8, LineEnds::TextFile, pool).gatePassed() ? 0 : 1;
  const auto from = argc >= 4 ? notation::notationNamed(argv[2]) : std::nullopt;
  if (!from) return 2;
  const std::string text = fileText(argv[argc - 1]);
  const notation::ReadGrammar read = notation::readGrammar(text, Encoding::Utf8, LineEnds::TextFile, *from, pool);
  if (step == "--read" && argc == 4) return read.gatePassed() ? 0 : 1;
  const auto to = argc == 5 ? notation::notationNamed(argv[3]) : std::nullopt;
  if (step != "--convert" || !to) return 2;
  return notation::writeGrammar(read.tree, *to, pool).text.empty() ? 1 : 0;
}

int main(int argc, char** argv) {
  // A step ends as a program that has said what it had to: the memory goes
  // back to the system whole, and is not freed piece by piece first.
  if (argc > 1 && argv[1][0] == '-') std::_Exit(oneStep(argc, argv));
  const double megabytes = argc > 1 ? std::atof(argv[1]) : 100;
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  ThreadPool pool(argc > 3 ? static_cast<unsigned>(std::atoi(argv[3])) : 0);
  const std::string lines = generated(megabytes);

  CheckResult check;
  const double checkMs =
      medianMilliseconds(runs, [&] { check = checkText(lines, Encoding::Utf8, LineEnds::TextFile, pool); });
  if (!check.gatePassed()) return 3;
  const Reading linesRead = timedReading(lines, Notation::Lines, runs, pool);
  // What the analysis needs beyond the tree, which reading may need as well.
  const double analysisBeyond = residentBeyond([&] {
    const analysis::AnalysisResult result = notation::analyseGrammar(notation::ReadGrammar(linesRead.result), pool);
  });
  std::printf(
      "%u threads, median of %d runs; the lines check of %.1f MB: %.1f ms, and the analysis holds %.1f MB "
      "beyond the tree\n",
      pool.size(), runs, static_cast<double>(lines.size()) / 1e6, checkMs, analysisBeyond / 1e6);
  std::printf("%-6s %7s %9s %8s %13s %9s %7s %15s %16s\n", "", "MB", "read ms", "x check", "x check, tree", "write ms",
              "x read", "read beyond MB", "- analysis / MB");
  for (Notation n : {Notation::Lines, Notation::Wirth, Notation::Iso, Notation::W3c}) {
    notation::WrittenGrammar written;
    const double writeMs =
        medianMilliseconds(runs, [&] { written = notation::writeGrammar(linesRead.result.tree, n, pool); });
    if (!written.refused.empty()) return 4;
    const std::string& text = n == Notation::Lines ? lines : written.text;
    const Reading other = n == Notation::Lines ? Reading{} : timedReading(text, n, runs, pool);
    const Reading& reading = n == Notation::Lines ? linesRead : other;
    if (!reading.result.gatePassed()) return 5;
    const auto bytes = static_cast<double>(text.size());
    std::printf("%-6s %7.1f %9.1f %8.2f %13.2f %9.1f %7.2f %15.1f %16.2f\n",
                std::string(notation::notationName(n)).c_str(), bytes / 1e6, reading.ms, reading.ms / checkMs,
                reading.ms / linesRead.ms, writeMs, writeMs / reading.ms, reading.beyond / 1e6,
                (reading.beyond - analysisBeyond) / bytes);
  }
  return 0;
}
