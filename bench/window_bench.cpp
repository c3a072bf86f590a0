// Times the window on a large grammar: from the click on "Распознать" to the
// result painted, the load of the same grammar through "Пример" and its
// opening as a file, next to gramvik-check on the same file; then, with the
// check as you type on, a keystroke in the middle line to its repaint, and
// the check after the pause to the new marks painted. Runs offscreen unless
// a display is named.
//
// Usage: window_bench [LINES] [RUNS]   (100000 lines, 5 runs)
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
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

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double secondsOf(const std::function<void()>& timed) {
  const auto start = Clock::now();
  timed();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double medianSeconds(int runs, const std::function<void()>& prepare, const std::function<void()>& timed) {
  std::vector<double> seconds;
  for (int run = 0; run < runs; ++run) {
    prepare();
    seconds.push_back(secondsOf(timed));
  }
  return median(std::move(seconds));
}

// Medians of A, of B and of A/B, the two run in turn, A B A B ..., so
// that the ratio holds while the machine's speed drifts.
struct Paired {
  double a, b, ratio;
};

Paired pairedSeconds(int runs, const std::function<void()>& prepareA, const std::function<void()>& a,
                     const std::function<void()>& b) {
  std::vector<double> as, bs, ratios;
  for (int run = 0; run < runs; ++run) {
    prepareA();
    as.push_back(secondsOf(a));
    bs.push_back(secondsOf(b));
    ratios.push_back(as.back() / bs.back());
  }
  return {median(as), median(bs), median(ratios)};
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

void writeExample(const char* grammar, long lines) {
  QFile::remove("example.txt");
  QFile file("example.txt");
  if (!file.open(QIODevice::WriteOnly)) std::exit(2);
  const std::string_view kind = grammar;
  file.write(kind == "all-bad" ? everyLineFaulty(lines) : generatedGrammar(lines, kind == "faulty"));
}

void report(const char* grammar, long lines, gramvik::window::TForm1& form, int runs) {
  writeExample(grammar, lines);
  const qsizetype size = QFileInfo("example.txt").size();
  form.liveCheck()->setEnabled(false);

  const double load = medianSeconds(
      runs, [&] { form.createClick(); },
      [&] {
        form.Button2->click();
        paintNow(form);
      });
  const double open = medianSeconds(
      runs, [&] { form.createClick(); },
      [&] {
        form.openFile("example.txt");
        paintNow(form);
      });
  // Each check is of a text just opened, which no check has seen (a
  // second click on the same text shows the check already made), paired
  // with gramvik-check on the file.
  const Paired check = pairedSeconds(
      runs,
      [&] {
        form.openFile("example.txt");
        paintNow(form);
      },
      [&] {
        form.Relay->click();
        paintNow(form);
      },
      [] {
        QProcess gramvikCheck;
        gramvikCheck.setStandardOutputFile(QProcess::nullDevice());
        gramvikCheck.start(GRAMVIK_CHECK_PATH, {"example.txt"});
        gramvikCheck.waitForFinished(-1);
      });
  // The error area puts in the lines that come after the first screen
  // while the window waits; the count is of them all.
  while (form.Error->linesToCome()) QCoreApplication::processEvents();
  std::printf("%-7s %8ld %10lld %10zu %10.3f %10.3f %9.2f %10.3f %10.3f %8.2f\n", grammar, lines,
              static_cast<long long>(size), static_cast<std::size_t>(form.Error->lineCount()), load, open, open / load,
              check.a, check.b, check.ratio);
}

void sendKey(QWidget* widget, Qt::Key key, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(widget, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(widget, &release);
}

// Waits for the marks of the check started now, and paints them.
void checkToMarks(gramvik::window::TForm1& form) {
  QEventLoop loop;
  const auto connection = QObject::connect(form.liveCheck(), &gramvik::window::LiveCheck::checked, &loop,
                                           &QEventLoop::quit, Qt::QueuedConnection);
  form.liveCheck()->checkNow();
  loop.exec();
  QObject::disconnect(connection);
  paintNow(form);
}

// Keystrokes that make a fault at the start of the middle line and take it
// away again, each timed from the key to its repaint, and then from the
// end of the pause to the new marks painted. A key that makes the widest
// line laid out so far narrower also pays Qt's own look at the width of
// every line (QPlainTextDocumentLayout), whatever the window does.
void typingReport(const char* grammar, long lines, gramvik::window::TForm1& form, int runs) {
  writeExample(grammar, lines);
  form.openFile("example.txt");
  form.liveCheck()->setEnabled(true);
  const auto opened = Clock::now();
  checkToMarks(form);
  const double firstMarks = 1e3 * std::chrono::duration<double>(Clock::now() - opened).count();
  form.showPlace(static_cast<std::size_t>(lines / 2), 1);
  paintNow(form);

  std::vector<double> typed, deleted, marks;
  for (int run = 0; run < 2 * runs; ++run) {
    const bool addFault = run % 2 == 0;
    const auto start = Clock::now();
    sendKey(form.Text, addFault ? Qt::Key_1 : Qt::Key_Backspace, addFault ? "1" : "");
    QCoreApplication::processEvents();
    form.Text->viewport()->repaint();
    (addFault ? typed : deleted).push_back(1e3 * std::chrono::duration<double>(Clock::now() - start).count());
    const auto pauseEnd = Clock::now();
    checkToMarks(form);
    marks.push_back(1e3 * std::chrono::duration<double>(Clock::now() - pauseEnd).count());
  }
  for (auto* times : {&typed, &deleted, &marks}) std::sort(times->begin(), times->end());
  const auto median = [](const std::vector<double>& times) { return times[times.size() / 2]; };
  std::printf("%-7s %8ld %8zu %9.2f %9.2f %9.2f %9.2f %9.2f %9.2f %9.1f\n", grammar, lines,
              form.Text->marks().all().size(), median(typed), typed.back(), median(deleted), deleted.back(),
              median(marks), marks.back(), firstMarks);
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
  gramvik::window::Dialogs dialogs = gramvik::window::standardDialogs();
  dialogs.unsavedChanges = [](QWidget*, const QString&) { return gramvik::window::UnsavedChanges::Discard; };
  form.setDialogs(dialogs);
  form.show();

  std::printf(
      "median of %d runs, seconds; the goals: an open within 1.5 times the load through \"Пример\", a check\n"
      "of the text just opened, up to the result painted, no slower than 3 times gramvik-check on its file\n"
      "(the two run in turn, check/cli the median of each pair's ratio)\n",
      runs);
  std::printf("%-7s %8s %10s %10s %10s %10s %9s %10s %10s %8s\n", "grammar", "lines", "bytes", "errors", "load", "open",
              "open/load", "check", "cli", "check/cli");
  report("valid", lines, form, runs);
  report("faulty", lines, form, runs);
  report("all-bad", lines, form, runs);

  std::printf(
      "\ntyping at the start of the middle line, checking as you type, milliseconds over %d keys\n"
      "typed (\"1\") and %d deleted (Backspace); the goals: the repaint within 16, the new marks within\n"
      "100 of the pause's end; and the first marks of the file just opened, from nothing\n",
      runs, runs);
  std::printf("%-7s %8s %8s %9s %9s %9s %9s %9s %9s %9s\n", "grammar", "lines", "marks", "typed", "max", "deleted",
              "max", "marks", "max", "first");
  typingReport("valid", lines, form, runs);
  typingReport("faulty", lines, form, runs);
  typingReport("all-bad", lines, form, runs);
  return 0;
}
