// Times the window on a large grammar: from the click on "Распознать" to the
// result painted, and the load of the same grammar through "Пример", next to
// gramvik-check on the same file. Runs offscreen unless a display is named.
//
// Usage: window_bench [LINES] [RUNS]   (100000 lines, 5 runs)
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "window/main_window.h"

namespace {

using Clock = std::chrono::steady_clock;

double medianSeconds(int runs, const std::function<void()>& prepare, const std::function<void()>& timed) {
  std::vector<double> seconds;
  for (int run = 0; run < runs; ++run) {
    prepare();
    const auto start = Clock::now();
    timed();
    seconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
  }
  std::sort(seconds.begin(), seconds.end());
  return seconds[seconds.size() / 2];
}

// A grammar in which every line has a fault, so that the Error area gets
// as many lines as the grammar has.
QByteArray everyLineFaulty(long lines) {
  QByteArray text;
  for (long line = 0; line < lines; ++line) text += "Rule" + QByteArray::number(line) + " = 1 .\r\n";
  return text;
}

// The first `lines` lines of a generated grammar, in Windows-1251 with CR LF.
QByteArray generatedGrammar(long lines, bool faulty) {
  QProcess generator;
  QStringList arguments{QString::number(static_cast<double>(lines) * 120 / 1e6)};
  if (faulty) arguments << "--faulty";
  generator.start(GRAMVIK_GENERATE_GRAMMAR_PATH, arguments);
  generator.waitForFinished(-1);
  QByteArray text = generator.readAllStandardOutput();
  qsizetype end = 0;
  for (long line = 0; line < lines && end >= 0; ++line) end = text.indexOf('\n', end) + 1;
  if (end > 0) text.truncate(end);
  return text;
}

void paintNow(gramvik::window::TForm1& form) {
  QCoreApplication::processEvents();
  form.repaint();
}

void report(const char* grammar, long lines, gramvik::window::TForm1& form, int runs) {
  QFile::remove("example.txt");
  QFile file("example.txt");
  if (!file.open(QIODevice::WriteOnly)) std::exit(2);
  const std::string_view kind = grammar;
  file.write(kind == "all-bad" ? everyLineFaulty(lines) : generatedGrammar(lines, kind == "faulty"));
  file.close();
  const qsizetype size = QFileInfo(file).size();

  const double load = medianSeconds(
      runs, [&] { form.createClick(); },
      [&] {
        form.Button2->click();
        paintNow(form);
      });
  const double check = medianSeconds(
      runs, [] {},
      [&] {
        form.Relay->click();
        paintNow(form);
      });
  const double cli = medianSeconds(
      runs, [] {},
      [] {
        QProcess gramvikCheck;
        gramvikCheck.setStandardOutputFile(QProcess::nullDevice());
        gramvikCheck.start(GRAMVIK_CHECK_PATH, {"example.txt"});
        gramvikCheck.waitForFinished(-1);
      });
  std::printf("%-7s %8ld %10lld %10zu %10.3f %10.3f %10.3f %8.2f\n", grammar, lines, static_cast<long long>(size),
              static_cast<std::size_t>(form.Error->lineCount()), load, check, cli, check / cli);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const long lines = argc > 1 ? std::atol(argv[1]) : 100'000;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 5;

  QTemporaryDir folder;
  QDir::setCurrent(folder.path());
  gramvik::window::TForm1 form;
  form.setFailureReport([](const QString& message) {
    std::fprintf(stderr, "failure: %s\n", qPrintable(message));
    std::exit(2);
  });
  form.show();

  std::printf("median of %d runs, seconds; the goal is a check no slower than 3 times gramvik-check\n", runs);
  std::printf("%-7s %8s %10s %10s %10s %10s %10s %8s\n", "grammar", "lines", "bytes", "errors", "load", "check", "cli",
              "check/cli");
  report("valid", lines, form, runs);
  report("faulty", lines, form, runs);
  report("all-bad", lines, form, runs);
  return 0;
}
