// The check as you type, in the real window: marks after a pause in typing
// and nothing in the error area or the tables, a check overtaken by an
// edit dropped, the switch in the text's menu remembered, a failed check
// got over, and the marks of any sequence of edits the same as those of a
// check of the whole text from nothing.
#include <QAction>
#include <QApplication>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>

#include <memory>
#include <new>

#include "checker/check_engine.h"
#include "tests/window/mark_test_support.h"
#include "tests/window/window_test_support.h"
#include "window/checked_text.h"
#include "window/line_checks.h"
#include "window/main_window.h"
#include "window/settings.h"

using gramvik::window::LineChecks;
using gramvik::window::LineToCheck;
using gramvik::window::LiveCheck;
using gramvik::window::Mark;
using gramvik::window::TForm1;
using gramvik::window::test::linesOf;
using gramvik::window::test::written;

class LiveCheckTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
  void init();
  void cleanup();

  void marksAfterAPauseInTyping();
  void dropsACheckOvertakenByAnEdit();
  void isSwitchedOffInTheTextMenu();
  void getsOverAFailedCheck();
  void checksAsACheckFromNothingWould();

 private:
  QStringList marks() const { return written(form_->Text->marks().all(), *form_->Text->document()); }
  QAction* checkAsYouType() const;
  void typeOver(const QString& text);

  std::unique_ptr<TForm1> form_;
  QStringList failures_;
};

void LiveCheckTest::init() {
  gramvik::window::settings::setCheckAsYouType(true);
  failures_.clear();
  form_ = std::make_unique<TForm1>();
  form_->setFailureReport([this](const QString& message) { failures_.append(message); });
  form_->show();
  QVERIFY(QTest::qWaitForWindowActive(form_.get()));
}

void LiveCheckTest::cleanup() {
  form_.reset();
  gramvik::window::settings::setCheckAsYouType(true);
}

QAction* LiveCheckTest::checkAsYouType() const {
  const std::unique_ptr<QMenu> menu = form_->newTextMenu({});
  for (QAction* action : menu->actions())
    if (action->text() == QString::fromUtf8("Проверять при вводе")) return action;
  return nullptr;
}

void LiveCheckTest::typeOver(const QString& text) {
  form_->Text->setFocus();
  form_->Text->selectAll();
  QTest::keyClicks(form_->Text, text);
}

// The marks come when the user stops typing; the error area and the tables
// keep what "Распознать" put there.
void LiveCheckTest::marksAfterAPauseInTyping() {
  form_->Text->setPlainText("S = \"x\" .");
  QTest::mouseClick(form_->Relay, Qt::LeftButton);
  const QStringList tables = form_->ListBox1->items();
  QCOMPARE(tables, QStringList{"x"});

  form_->Text->moveCursor(QTextCursor::End);
  QTest::keyClick(form_->Text, Qt::Key_Return);
  QTest::keyClicks(form_->Text, "T = 1 A .");
  QCOMPARE(marks(), QStringList{});
  QTRY_COMPARE(marks(), QStringList{"1:4-5 BadRightCharacter"});

  form_->Text->moveCursor(QTextCursor::StartOfBlock);
  QTest::keyClicks(form_->Text, "AB");
  QTRY_COMPARE(marks(), QStringList{"1:6-7 BadRightCharacter"});
  form_->Text->moveCursor(QTextCursor::EndOfBlock);
  for (int i = 0; i < 5; ++i) QTest::keyClick(form_->Text, Qt::Key_Backspace);
  QTest::keyClicks(form_->Text, "A .");
  QTRY_COMPARE(marks(), QStringList{"1:6-7 UndefinedName"});

  QCOMPARE(linesOf(*form_->Error), QStringList{});
  QCOMPARE(form_->ListBox1->items(), tables);
  QCOMPARE(form_->ListBox2->items(), QStringList{"S"});
}

// The first check is held back until the text has changed again: what it
// found is never shown, and the check after the next pause is.
void LiveCheckTest::dropsACheckOvertakenByAnEdit() {
  QSemaphore started, goOn;
  int checks = 0;
  form_->liveCheck()->setBeforeCheck([&] {
    if (checks++ > 0) return;
    started.release();
    goOn.tryAcquire(1, 20'000);
  });
  QSignalSpy found(form_->liveCheck(), &LiveCheck::checked);

  typeOver("S = 1 .");
  QTRY_VERIFY(started.available() == 1);
  typeOver("S = \"x\" .");
  goOn.release();
  QVERIFY(found.wait());
  QCOMPARE(found.count(), 1);
  QCOMPARE(found.front().front().value<LiveCheck::Checked>()->marks.size(), std::size_t{0});
  QCOMPARE(marks(), QStringList{});
  QCOMPARE(checks, 2);
}

void LiveCheckTest::isSwitchedOffInTheTextMenu() {
  QAction* action = checkAsYouType();
  QVERIFY(action);
  QVERIFY(action->isCheckable() && action->isChecked());
  action->trigger();
  QVERIFY(!gramvik::window::settings::checkAsYouType());

  QSignalSpy found(form_->liveCheck(), &LiveCheck::checked);
  typeOver("S = 1 .");
  QVERIFY(!found.wait(3 * LiveCheck::IdleMilliseconds));
  QCOMPARE(marks(), QStringList{});
  // "Распознать" marks all the same.
  QTest::keyClick(form_->Text, Qt::Key_F5);
  QCOMPARE(marks(), QStringList{"0:4-5 BadRightCharacter"});

  // The next start remembers the choice.
  form_ = std::make_unique<TForm1>();
  QVERIFY(!checkAsYouType()->isChecked());
  QVERIFY(!form_->liveCheck()->enabled());
  typeOver("S = 1 .");
  checkAsYouType()->trigger();
  QVERIFY(gramvik::window::settings::checkAsYouType());
  QTRY_COMPARE(marks(), QStringList{"0:4-5 BadRightCharacter"});
}

// A check that fails half way (memory running out) loses what the lines
// held; "Распознать" reports it, and the next check takes the whole text.
void LiveCheckTest::getsOverAFailedCheck() {
  bool fail = true;
  form_->liveCheck()->setBeforeCheck([&fail] {
    if (std::exchange(fail, false)) throw std::bad_alloc();
  });
  form_->Text->setPlainText("S = 1 .\nT = A .");
  QTest::mouseClick(form_->Relay, Qt::LeftButton);
  QCOMPARE(failures_, QStringList{QString::fromUtf8("Недостаточно памяти")});
  QCOMPARE(marks(), QStringList{});
  QTest::mouseClick(form_->Relay, Qt::LeftButton);
  QCOMPARE(marks(), QStringList{"0:4-5 BadRightCharacter"});

  // The line added while the check failed is checked with the next edit,
  // of another line.
  fail = true;
  form_->Text->moveCursor(QTextCursor::End);
  QTest::keyClick(form_->Text, Qt::Key_Return);
  QTest::keyClicks(form_->Text, "U = 3 .");
  QSignalSpy found(form_->liveCheck(), &LiveCheck::checked);
  QVERIFY(!found.wait(3 * LiveCheck::IdleMilliseconds));
  form_->Text->moveCursor(QTextCursor::Start);
  QTest::keyClicks(form_->Text, "X");
  QTRY_COMPARE(marks(), (QStringList{"0:5-6 BadRightCharacter", "2:4-5 BadRightCharacter"}));
  QCOMPARE(failures_, QStringList{QString::fromUtf8("Недостаточно памяти")});
}

namespace {

// Edits as the user makes them, drawn from a seeded sequence: text typed or
// pasted anywhere, selections removed, Enter at either end of a line, empty
// lines taken out, several changes as one edit, undo and redo.
class RandomEdits {
 public:
  explicit RandomEdits(quint32 seed) : seed_(seed) {}

  void applyTo(QPlainTextEdit& text) {
    QTextDocument* document = text.document();
    QTextCursor cursor(document);
    cursor.setPosition(below(document->characterCount()));
    switch (below(9)) {
      case 0:
      case 1: cursor.insertText(piece()); break;
      case 2: {
        cursor.setPosition(below(document->characterCount()), QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        break;
      }
      case 3: {
        cursor.movePosition(below(2) ? QTextCursor::StartOfBlock : QTextCursor::EndOfBlock);
        cursor.insertText("\n");
        break;
      }
      case 4: {
        cursor.movePosition(QTextCursor::StartOfBlock);
        if (cursor.block().length() == 1) cursor.deleteChar();
        break;
      }
      case 5: {
        cursor.beginEditBlock();
        cursor.insertText(piece());
        QTextCursor other(document);
        other.setPosition(below(document->characterCount()));
        other.insertText(piece());
        cursor.endEditBlock();
        break;
      }
      case 6: text.undo(); break;
      case 7: text.redo(); break;
      case 8: cursor.insertText(QString::fromUtf8("S = A .\nA = \"😀\" | B .\n")); break;
    }
  }

 private:
  int below(int n) {
    seed_ = seed_ * 1664525u + 1013904223u;
    return static_cast<int>((seed_ >> 8) % static_cast<quint32>(n));
  }
  QString piece() {
    static const QStringList pieces = {"A", "b", "Ж",  "1",  " ",  "=", "\"",   ".", "{", "}",   "[",
                                       "]", "|", "\n", "\n", "\t", "😀", "Name", "a", "B", "x\"", "S = "};
    QString out;
    for (int n = 1 + below(6); n > 0; --n) out += pieces[below(static_cast<int>(pieces.size()))];
    return out;
  }

  quint32 seed_;
};

QStringList blockTexts(const QTextDocument& document) {
  QStringList lines;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) lines.append(block.text());
  return lines;
}

// The check of a text from nothing, every line scanned.
LiveCheck::TextCheck checkFromNothing(const QStringList& lines) {
  gramvik::ThreadPool pool(2);
  LineChecks fresh(static_cast<int>(lines.size()));
  std::vector<LineToCheck> all;
  for (int i = 0; i < lines.size(); ++i) all.push_back({i, lines[i]});
  fresh.check(all, pool);
  LiveCheck::TextCheck checked{fresh.result(pool), {}};
  checked.marks = fresh.marks(checked.result);
  return checked;
}

// What a check tells, as gramvik-check would print it: the faults, and
// else the tables and the undefined names with their first uses.
QStringList told(const gramvik::CheckResult& result) {
  QStringList out;
  for (const gramvik::Fault& fault : result.faults)
    out.append(QString("%1 %2").arg(fault.line).arg(gramvik::window::test::nameOf(fault.code)));
  result.LeftNames.forEach([&](std::string_view name) { out.append("defined " + QString::fromUtf8(name)); });
  result.Terminals.forEach([&](std::string_view terminal) { out.append("terminal " + QString::fromUtf8(terminal)); });
  for (const gramvik::UndefinedName& name : result.undefinedNames)
    out.append(
        QString("undefined %1 at %2:%3").arg(QString::fromStdString(name.name)).arg(name.line).arg(name.span.begin));
  return out;
}

// The check of the command line and of the tests of the checker: the chunk
// engine over the whole text.
QStringList toldByTheChunkEngine(const QTextDocument& document) {
  const QByteArray text = gramvik::window::endedLinesUtf8(document.toRawText());
  gramvik::ThreadPool pool(2);
  return told(gramvik::checkText(std::string_view(text.constData(), static_cast<std::size_t>(text.size())),
                                 gramvik::Encoding::Utf8, gramvik::LineEnds::AsGiven, pool, 64));
}

}  // namespace

// After any edits, the check that scanned only the edited lines is that of
// every line from nothing, marks included, and tells what the chunk engine
// of gramvik-check tells of the same text. Between checks, the marks kept
// are marks of the text as it is.
void LiveCheckTest::checksAsACheckFromNothingWould() {
  form_->liveCheck()->setEnabled(false);
  form_->Text->setPlainText(QString::fromUtf8("S = A B .\nA = \"a\" | { B } .\n\nB = \"😀\" .\nC = 1 ."));
  for (quint32 seed = 1; seed <= 30; ++seed) {
    RandomEdits edits(seed);
    for (int round = 0; round < 8; ++round) {
      for (int i = 0; i < 4; ++i) edits.applyTo(*form_->Text);
      const QTextDocument& document = *form_->Text->document();
      const QStringList lines = blockTexts(document);
      const QString context = QString("seed %1, round %2: %3").arg(seed).arg(round).arg(lines.join(" / "));
      const LiveCheck::TextCheck fresh = checkFromNothing(lines);
      const QStringList freshMarks = written(fresh.marks, document);
      for (const QString& kept : marks())
        if (!kept.endsWith("UndefinedName")) QVERIFY2(freshMarks.contains(kept), qPrintable(context));
      const LiveCheck::Checked checked = form_->liveCheck()->checkAndWait();
      QVERIFY2(marks() == freshMarks, qPrintable(context));
      QVERIFY2(told(checked->result) == told(fresh.result), qPrintable(context));
      QVERIFY2(told(checked->result) == toldByTheChunkEngine(document), qPrintable(context));
      // One check for each revision of the text.
      QCOMPARE(form_->liveCheck()->checkAndWait(), checked);
    }
  }
}

QTEST_MAIN(LiveCheckTest)
#include "live_check_test.moc"
