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
#include <set>

#include "checker/check_engine.h"
#include "tests/window/mark_test_support.h"
#include "tests/window/window_test_support.h"
#include "text/case_fold.h"
#include "window/columns.h"
#include "window/grammar_lines.h"
#include "window/main_window.h"
#include "window/settings.h"

using gramvik::window::GrammarLines;
using gramvik::window::LineText;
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
  void marksAsACheckFromNothingWould();

 private:
  QStringList marks() const { return written(form_->Text->marks().all()); }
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
  QSignalSpy found(form_->liveCheck(), &LiveCheck::marksFound);

  typeOver("S = 1 .");
  QTRY_VERIFY(started.available() == 1);
  typeOver("S = \"x\" .");
  goOn.release();
  QVERIFY(found.wait());
  QCOMPARE(found.count(), 1);
  QCOMPARE(found.front().front().value<LiveCheck::Marks>()->size(), std::size_t{0});
  QCOMPARE(marks(), QStringList{});
  QCOMPARE(checks, 2);
}

void LiveCheckTest::isSwitchedOffInTheTextMenu() {
  QAction* action = checkAsYouType();
  QVERIFY(action);
  QVERIFY(action->isCheckable() && action->isChecked());
  action->trigger();
  QVERIFY(!gramvik::window::settings::checkAsYouType());

  QSignalSpy found(form_->liveCheck(), &LiveCheck::marksFound);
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
  QSignalSpy found(form_->liveCheck(), &LiveCheck::marksFound);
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

std::vector<Mark> marksFromNothing(const QStringList& lines) {
  gramvik::ThreadPool pool(2);
  GrammarLines fresh(static_cast<int>(lines.size()));
  std::vector<LineText> all;
  for (int i = 0; i < lines.size(); ++i) all.push_back({i, lines[i]});
  fresh.check(all, pool);
  return fresh.marks();
}

// The check of the window's "Распознать": its faults, and the first use of
// each undefined name, as marks.
QStringList checkerMarks(const QStringList& lines) {
  std::string text;
  for (const QString& line : lines) text += line.toStdString() + '\n';
  gramvik::ThreadPool pool(2);
  const gramvik::CheckResult result =
      gramvik::checkText(text, gramvik::Encoding::Utf8, gramvik::LineEnds::AsGiven, pool);
  QStringList out;
  for (const gramvik::Fault& fault : result.faults)
    out.append(QString("%1 %2").arg(fault.line - 1).arg(gramvik::window::test::nameOf(fault.code)));
  for (const gramvik::UndefinedName& name : result.undefinedNames) {
    const QString& line = lines[static_cast<qsizetype>(name.line - 1)];
    out.append(QString("%1:%2 first use").arg(name.line - 1).arg(gramvik::window::utf16Offset(line, name.span.begin)));
  }
  return out;
}

// The same, from marks: the faults, and each undefined name's first mark.
QStringList asChecked(const std::vector<Mark>& marks, const QStringList& lines) {
  QStringList out, firstUses;
  std::set<std::string> names;
  for (const Mark& mark : marks) {
    if (mark.code != gramvik::FaultCode::UndefinedName) {
      out.append(QString("%1 %2").arg(mark.line).arg(gramvik::window::test::nameOf(mark.code)));
      continue;
    }
    std::string key;
    gramvik::appendFolded(lines[mark.line].mid(mark.begin, mark.end - mark.begin).toStdString(), key);
    if (names.insert(key).second) firstUses.append(QString("%1:%2 first use").arg(mark.line).arg(mark.begin));
  }
  return out + firstUses;
}

}  // namespace

// After any edits, the marks of the check that scanned only the edited
// lines are those of a check of every line from nothing, and they name the
// faults and undefined names that "Распознать" reports. Between checks,
// the marks kept are marks of the text as it is.
void LiveCheckTest::marksAsACheckFromNothingWould() {
  form_->liveCheck()->setEnabled(false);
  form_->Text->setPlainText(QString::fromUtf8("S = A B .\nA = \"a\" | { B } .\n\nB = \"😀\" .\nC = 1 ."));
  for (quint32 seed = 1; seed <= 30; ++seed) {
    RandomEdits edits(seed);
    for (int round = 0; round < 8; ++round) {
      for (int i = 0; i < 4; ++i) edits.applyTo(*form_->Text);
      const QStringList lines = blockTexts(*form_->Text->document());
      const QString context = QString("seed %1, round %2: %3").arg(seed).arg(round).arg(lines.join(" / "));
      const std::vector<Mark> fresh = marksFromNothing(lines);
      for (const Mark& kept : form_->Text->marks().all())
        if (kept.code != gramvik::FaultCode::UndefinedName)
          QVERIFY2(std::find(fresh.begin(), fresh.end(), kept) != fresh.end(), qPrintable(context));
      form_->liveCheck()->checkAndWait();
      QVERIFY2(written(form_->Text->marks().all()) == written(fresh), qPrintable(context));
      QVERIFY2(asChecked(fresh, lines) == checkerMarks(lines), qPrintable(context));
    }
  }
}

QTEST_MAIN(LiveCheckTest)
#include "live_check_test.moc"
