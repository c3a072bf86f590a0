// The marks of a check in the grammar text, in the real window: where each
// kind of fault is marked, in UTF-16 units, with Cyrillic, tabs and
// characters outside the first plane before it; the message over a mark;
// marks that follow edits and never change the text.
#include <QAction>
#include <QHelpEvent>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>

#include <memory>

#include "tests/window/mark_test_support.h"
#include "tests/window/window_test_support.h"
#include "window/main_window.h"

using gramvik::window::TForm1;
using gramvik::window::test::placesOf;
using gramvik::window::test::pointOf;
using gramvik::window::test::selectionsOf;
using gramvik::window::test::written;

class MarksTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
  void init();
  void cleanup() { form_.reset(); }

  void marksEachFault_data();
  void marksEachFault();
  void showsTheMessageOverAMark_data();
  void showsTheMessageOverAMark();
  void leavesTheTextAsItWas();

  void dropsTheMarksOfAnEditedLine();
  void keepsTheMarksOfALinePushedDownOrUp();
  void removesAllMarksOnNewText();
  void replacesTheMarksOnTheNextCheck();
  void selectsOnlyTheMarksOnScreen();

 private:
  QStringList marks() const { return written(form_->Text->marks().all(), *form_->Text->document()); }
  void check() { QTest::mouseClick(form_->Relay, Qt::LeftButton); }
  // Types at the start (or end) of a line, as the user does.
  void typeAt(int line, QTextCursor::MoveOperation where, const QString& keys, Qt::Key key = Qt::Key_unknown);

  std::unique_ptr<TForm1> form_;
};

void MarksTest::init() {
  form_ = std::make_unique<TForm1>();
  // The marks of these tests come from "Распознать" alone.
  form_->liveCheck()->setEnabled(false);
  form_->setFailureReport([](const QString& message) { QFAIL(qPrintable(message)); });
  form_->show();
  QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
}

void MarksTest::typeAt(int line, QTextCursor::MoveOperation where, const QString& keys, Qt::Key key) {
  QTextCursor cursor(form_->Text->document()->findBlockByNumber(line));
  cursor.movePosition(where);
  form_->Text->setTextCursor(cursor);
  form_->Text->setFocus();
  if (!keys.isEmpty()) QTest::keyClicks(form_->Text, keys);
  if (key != Qt::Key_unknown) QTest::keyClick(form_->Text, key);
}

void MarksTest::marksEachFault_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QStringList>("marks");
  const auto row = [](const char* name, const char* text, QStringList marks) {
    QTest::newRow(name) << QString::fromUtf8(text) << marks;
  };
  row("a clean grammar", "S = \"x\" .", {});
  row("a character of the right part", "S = 1 .", {"0:4-5 BadRightCharacter"});
  row("Cyrillic before it", "Правило = \"а\" 1 .", {"0:14-15 BadRightCharacter"});
  row("a tab", "S = \"x\"\t.", {"0:7-8 BadRightCharacter"});
  row("a character outside the first plane before it", "S = \"😀\" 1 .", {"0:9-10 BadRightCharacter"});
  row("a character outside the first plane that is the fault", "S = 😀 .", {"0:4-6 BadRightCharacter"});
  row("braces: the whole line", "S = { \"x\" .", {"0:0-11 UnbalancedBraces"});
  row("brackets: the whole line", "S = [ \"😀\" .", {"0:0-12 UnbalancedBrackets"});
  row("quotes: the whole line", "S = \"x .", {"0:0-8 OddQuotes"});
  row("a leading digit: the name", "1S = \"x\" .", {"0:0-2 LeadingDigit"});
  row("a second name in the left part", "S T = \"x\" .", {"0:2-3 BadIdentifier"});
  row("no left part", "= \"x\" .", {"0:0-1 NoLeftPart"});
  row("a character of the left part", "S- = \"x\" .", {"0:1-2 BadLeftCharacter"});
  row("no right part", "S =.", {"0:3-4 NoRightPart"});
  row("a bracket that closes nothing", "S = ] \"x\" [ .", {"0:4-5 BadGrouping"});
  row("characters after the end", "S = \"x\" . x", {"0:9-11 TrailingCharacters"});
  row("no end: the last character", "S = \"x\"", {"0:6-7 NoEndOfDefinition"});
  row("two faults over one character", "S =x", {"0:3-4 NoRightPart", "0:3-4 NoEndOfDefinition"});
  row("each use of an undefined name", "S = A \"x\" A .\nT = a .",
      {"0:4-5 UndefinedName", "0:10-11 UndefinedName", "1:4-5 UndefinedName"});
  row("an undefined name after a character outside the first plane", "S = \"😀\" Name .\n", {"0:9-13 UndefinedName"});
  row("no name marked while a line has a fault", "S = A .\n\nT = 1 .", {"2:4-5 BadRightCharacter"});
  // The check drops a carriage return that ends no line, as gramvik-check
  // does; its stand-in in the text is a unit all the same.
  QTest::newRow("a carriage return before it")
      << "S = \"x\"" + QString(QChar(0xDC0D)) + " 1 ." << QStringList{"0:9-10 BadRightCharacter"};
  QTest::newRow("a carriage return that is the end's last character")
      << "S = \"x\"" + QString(QChar(0xDC0D)) << QStringList{"0:6-7 NoEndOfDefinition"};
  QTest::newRow("a line after a rule that wraps")
      << "Rule = " + QString("\"terminal\" ").repeated(30) + ".\nS = 1 ." << QStringList{"1:4-5 BadRightCharacter"};
}

void MarksTest::marksEachFault() {
  QFETCH(QString, text);
  QFETCH(QStringList, marks);
  form_->Text->setPlainText(text);
  check();
  QCOMPARE(this->marks(), marks);
  QCOMPARE(selectionsOf(*form_->Text), placesOf(form_->Text->marks().all(), *form_->Text->document()));
}

void MarksTest::showsTheMessageOverAMark_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("line");
  QTest::addColumn<int>("unit");
  QTest::addColumn<QString>("message");
  const auto row = [](const char* name, const char* text, int line, int unit, const char* message) {
    QTest::newRow(name) << QString::fromUtf8(text) << line << unit << QString::fromUtf8(message);
  };
  row("a fault", "S = 1 .", 0, 4, "Некорректный символ в правой части.");
  row("no mark", "S = 1 .", 0, 0, "");
  row("a whole line", "S = { \"x\" .", 0, 0, "Лишние или отсутсвующие {} скобки.");
  row("a character outside the first plane", "S = 😀 .", 0, 4, "Некорректный символ в правой части.");
  row("an undefined name, as written where it is used", "S = Abc .\nT = S ABC .", 1, 7,
      "Нетерминал \"ABC\" не определен");
  row("two faults over one character", "S =x", 0, 3, "Отсутствует правая часть.\nКонец определения отсутствует.");
  // What a stand-in in the text stands for.
  QTest::newRow("a carriage return") << "S = \"x" + QString(QChar(0xDC0D)) + "\" ." << 0 << 6
                                     << QString::fromUtf8(
                                            "Возврат каретки (U+000D) внутри строки: проверка его "
                                            "пропускает, как и gramvik-check");
  QTest::newRow("U+2029") << "S = \"x" + QString(QChar(0xDC29)) + "\" ." << 0 << 6
                          << QString::fromUtf8("Символ U+2029 внутри строки");
}

// The mouse rests over the character, and the tooltip comes.
void MarksTest::showsTheMessageOverAMark() {
  QFETCH(QString, text);
  QFETCH(int, line);
  QFETCH(int, unit);
  QFETCH(QString, message);
  form_->Text->setPlainText(text);
  check();
  QWidget* viewport = form_->Text->viewport();
  const QPoint point = pointOf(*form_->Text, line, unit);
  QTest::mouseMove(viewport, point);
  QHelpEvent rest(QEvent::ToolTip, point, viewport->mapToGlobal(point));
  QApplication::sendEvent(viewport, &rest);
  if (message.isEmpty()) {
    QTRY_VERIFY(!QToolTip::isVisible());
  } else {
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), message);
  }
  QToolTip::hideText();
}

// Marks are decorations: not a character, not an undo step, not the
// revision changes.
void MarksTest::leavesTheTextAsItWas() {
  form_->Text->setPlainText(QString::fromUtf8("S = 1 .\nT = { .\nU = A 😀 ."));
  const QString text = form_->Text->toPlainText();
  const int revision = form_->Text->document()->revision();
  const int undoSteps = form_->Text->document()->availableUndoSteps();
  const bool modified = form_->Text->document()->isModified();
  check();
  QCOMPARE(marks().size(), 3);
  QCOMPARE(form_->Text->toPlainText(), text);
  QCOMPARE(form_->Text->document()->revision(), revision);
  QCOMPARE(form_->Text->document()->availableUndoSteps(), undoSteps);
  QCOMPARE(form_->Text->document()->isModified(), modified);
}

// Typing in a line drops its marks and no other; lines added above move
// the marks below with their lines.
void MarksTest::dropsTheMarksOfAnEditedLine() {
  form_->Text->setPlainText("S = 1 .\nT = 2 .\nU = 3 .");
  check();
  QCOMPARE(marks(), (QStringList{"0:4-5 BadRightCharacter", "1:4-5 BadRightCharacter", "2:4-5 BadRightCharacter"}));
  typeAt(1, QTextCursor::EndOfBlock, " x");
  QCOMPARE(marks(), (QStringList{"0:4-5 BadRightCharacter", "2:4-5 BadRightCharacter"}));
  QCOMPARE(selectionsOf(*form_->Text), (QStringList{"0:4-5", "2:4-5"}));
  // A line break typed in the middle of line 0 edits it, and adds a line.
  QTextCursor middle(form_->Text->document());
  middle.setPosition(2);
  form_->Text->setTextCursor(middle);
  QTest::keyClick(form_->Text, Qt::Key_Return);
  QCOMPARE(marks(), (QStringList{"3:4-5 BadRightCharacter"}));
  QCOMPARE(selectionsOf(*form_->Text), (QStringList{"3:4-5"}));
  // Undoing the edits gives the text back, not the marks.
  form_->Text->undo();
  QCOMPARE(marks(), (QStringList{"2:4-5 BadRightCharacter"}));
}

void MarksTest::keepsTheMarksOfALinePushedDownOrUp() {
  form_->Text->setPlainText("S = 1 .\nT = 2 .");
  check();
  typeAt(0, QTextCursor::StartOfBlock, "", Qt::Key_Return);
  QCOMPARE(marks(), (QStringList{"1:4-5 BadRightCharacter", "2:4-5 BadRightCharacter"}));
  typeAt(2, QTextCursor::EndOfBlock, "", Qt::Key_Return);
  typeAt(1, QTextCursor::EndOfBlock, "", Qt::Key_Return);
  QCOMPARE(marks(), (QStringList{"1:4-5 BadRightCharacter", "3:4-5 BadRightCharacter"}));
  QCOMPARE(selectionsOf(*form_->Text), (QStringList{"1:4-5", "3:4-5"}));
  // An empty line taken out from above pulls the marks up.
  typeAt(0, QTextCursor::StartOfBlock, "", Qt::Key_Delete);
  QCOMPARE(marks(), (QStringList{"0:4-5 BadRightCharacter", "2:4-5 BadRightCharacter"}));
}

void MarksTest::removesAllMarksOnNewText() {
  form_->Text->setPlainText("S = 1 .\nT = A .");
  check();
  QVERIFY(!marks().isEmpty());
  QTest::mouseClick(form_->Create, Qt::LeftButton);
  QCOMPARE(marks(), QStringList{});
  QCOMPARE(form_->Text->extraSelections().size(), 0);
  // What "Новый текст" removed comes back with Ctrl+Z; its marks do not.
  form_->Text->undo();
  QCOMPARE(marks(), QStringList{});
}

void MarksTest::replacesTheMarksOnTheNextCheck() {
  form_->Text->setPlainText("S = 1 .\nT = A .");
  check();
  QCOMPARE(marks(), QStringList{"0:4-5 BadRightCharacter"});
  form_->Text->setPlainText("S = T .\nT = A .");
  check();
  QCOMPARE(marks(), QStringList{"1:4-5 UndefinedName"});
  form_->Text->setPlainText("S = T .\nT = \"a\" .");
  check();
  QCOMPARE(marks(), QStringList{});
  QCOMPARE(form_->Text->extraSelections().size(), 0);
}

// A text with a fault on every line hands the text only the marks of the
// lines on screen, and the others as they come into view.
void MarksTest::selectsOnlyTheMarksOnScreen() {
  QStringList lines;
  for (int i = 0; i < 2000; ++i) lines.append(QString("Rule%1 = 1 .").arg(i));
  form_->Text->setPlainText(lines.join('\n'));
  check();
  QCOMPARE(marks().size(), 2000);
  const qsizetype shown = form_->Text->extraSelections().size();
  QVERIFY(shown > 0 && shown < 100);
  QCOMPARE(selectionsOf(*form_->Text).front(), "0:8-9");
  QScrollBar* scroll = form_->Text->verticalScrollBar();
  scroll->setValue(scroll->maximum());
  QTRY_COMPARE(selectionsOf(*form_->Text).back(), "1999:11-12");
  QVERIFY(form_->Text->extraSelections().size() < 100);
}

QTEST_MAIN(MarksTest)
#include "marks_test.moc"
