// From a line of the error area to its place in the grammar text: a double
// click or Enter puts the caret there, scrolled into view, with the focus.
#include <QApplication>
#include <QTest>
#include <QTextBlock>

#include <memory>

#include "tests/window/mark_test_support.h"
#include "tests/window/window_test_support.h"
#include "window/main_window.h"

using gramvik::window::TForm1;
using gramvik::window::test::linesOf;

class ErrorPlacesTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
  void init();
  void cleanup() { form_.reset(); }

  void leadsToThePlace_data();
  void leadsToThePlace();
  void scrollsThePlaceIntoView();
  void followsTheLinesOfTheText();
  void startsANewLineOnATypedLine();
  void showsTheLinesOfAManyFaultsCheckAsItShowsThem();

 private:
  // The caret in the text, as line and unit, both from 0.
  QPair<int, int> caret() const {
    const QTextCursor cursor = form_->Text->textCursor();
    return {cursor.blockNumber(), cursor.positionInBlock()};
  }
  void chooseErrorLine(int line, bool byEnter);

  std::unique_ptr<TForm1> form_;
};

void ErrorPlacesTest::init() {
  form_ = std::make_unique<TForm1>();
  form_->liveCheck()->setEnabled(false);
  form_->show();
  QVERIFY(QTest::qWaitForWindowActive(form_.get()));
}

void ErrorPlacesTest::chooseErrorLine(int line, bool byEnter) {
  QTextCursor cursor(form_->Error->document()->findBlockByNumber(line));
  form_->Error->setTextCursor(cursor);
  form_->Error->setFocus();
  if (byEnter) {
    QTest::keyClick(form_->Error, Qt::Key_Return);
  } else {
    const QPoint point = form_->Error->cursorRect(cursor).center() + QPoint(2, 0);
    QTest::mouseDClick(form_->Error->viewport(), Qt::LeftButton, {}, point);
  }
}

void ErrorPlacesTest::leadsToThePlace_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("errorLine");
  QTest::addColumn<int>("line");
  QTest::addColumn<int>("unit");
  const auto row = [](const char* name, const char* text, int errorLine, int line, int unit) {
    for (const char* way : {"double click", "Enter"})
      QTest::newRow(qPrintable(QString("%1, %2").arg(name, way)))
          << QString::fromUtf8(text) << errorLine << line << unit;
  };
  row("a fault", "S = \"x\" .\nT = \"y\" 1 .", 0, 1, 8);
  row("the second fault", "S = 1 .\n\nT = { .", 1, 2, 0);
  row("a whole line: its start", "S = { \"x\" .", 0, 0, 0);
  row("no end: the end of the line", "S = \"x\"", 0, 0, 7);
  row("after a character outside the first plane", "S = \"😀\" 1 .", 0, 0, 9);
  row("after Cyrillic", "Правило = \"а\" 1 .", 0, 0, 14);
  row("an undefined name: its first use", "S = \"x\" .\nT = S A .\nU = a .\nV = B .", 1, 3, 4);
}

void ErrorPlacesTest::leadsToThePlace() {
  QFETCH(QString, text);
  QFETCH(int, errorLine);
  QFETCH(int, line);
  QFETCH(int, unit);
  form_->Text->setPlainText(text);
  QTest::mouseClick(form_->Relay, Qt::LeftButton);
  const QStringList errors = linesOf(*form_->Error);
  chooseErrorLine(errorLine, QString(QTest::currentDataTag()).endsWith("Enter"));
  QCOMPARE(caret(), qMakePair(line, unit));
  QTRY_COMPARE(QApplication::focusWidget(), form_->Text);
  QCOMPARE(linesOf(*form_->Error), errors);
}

void ErrorPlacesTest::scrollsThePlaceIntoView() {
  QStringList lines;
  for (int i = 0; i < 500; ++i) lines.append(QString("Rule%1 = \"x\" .").arg(i));
  lines[450] = "Rule450 = 1 .";
  form_->Text->setPlainText(lines.join('\n'));
  QTest::mouseClick(form_->Relay, Qt::LeftButton);
  QVERIFY(!form_->Text->viewport()->rect().contains(
      form_->Text->cursorRect(QTextCursor(form_->Text->document()->findBlockByNumber(450)))));
  chooseErrorLine(0, false);
  QCOMPARE(caret(), qMakePair(450, 10));
  QVERIFY(form_->Text->viewport()->rect().contains(form_->Text->cursorRect()));
}

// Lines typed above a fault move it down; its message still leads to it.
void ErrorPlacesTest::followsTheLinesOfTheText() {
  form_->Text->setPlainText("S = \"x\" .\nT = 1 .");
  QTest::mouseClick(form_->Relay, Qt::LeftButton);
  form_->Text->moveCursor(QTextCursor::Start);
  QTest::keyClicks(form_->Text, "A = \"a\" .");
  QTest::keyClick(form_->Text, Qt::Key_Return);
  QTest::keyClick(form_->Text, Qt::Key_Return);
  chooseErrorLine(0, true);
  QCOMPARE(caret(), qMakePair(3, 4));
}

// What the user typed into the error area leads nowhere, and Enter there
// starts a new line as before.
void ErrorPlacesTest::startsANewLineOnATypedLine() {
  form_->Text->setPlainText("S = 1 .");
  QTest::mouseClick(form_->Relay, Qt::LeftButton);
  form_->Error->moveCursor(QTextCursor::End);
  form_->Error->setFocus();
  QTest::keyClick(form_->Error, Qt::Key_Return);
  QTest::keyClicks(form_->Error, "note");
  QTest::keyClick(form_->Error, Qt::Key_Return);
  QCOMPARE(linesOf(*form_->Error),
           (QStringList{QString::fromUtf8("Строка (1): Некорректный символ в правой части."), "", "note"}));
  QCOMPARE(QApplication::focusWidget(), form_->Error);
  // The message line still leads to its place.
  chooseErrorLine(0, true);
  QTRY_COMPARE(QApplication::focusWidget(), form_->Text);
  QCOMPARE(caret(), qMakePair(0, 4));
}

// 20,000 faulty lines: the first are in the area at once, the rest come
// while the window waits, each leading to its place; a key in the area
// puts in the rest first, and a new check replaces what was still to come.
void ErrorPlacesTest::showsTheLinesOfAManyFaultsCheckAsItShowsThem() {
  QStringList lines;
  for (int i = 0; i < 20'000; ++i) lines.append(QString("Rule%1 = %1 .").arg(i));
  form_->Text->setPlainText(lines.join('\n'));
  QTest::mouseClick(form_->Relay, Qt::LeftButton);
  QVERIFY(form_->Error->lineCount() >= 100);
  QVERIFY(form_->Error->lineCount() < 20'000);
  QVERIFY(form_->Error->linesToCome());
  QTRY_COMPARE(form_->Error->lineCount(), 20'000);
  QVERIFY(!form_->Error->linesToCome());
  const QStringList errors = linesOf(*form_->Error);
  QCOMPARE(errors.back(), QString::fromUtf8("Строка (20000): Некорректный символ в правой части."));
  chooseErrorLine(19'999, true);
  QCOMPARE(caret(), qMakePair(19'999, 12));

  // A key typed into the area finds every line there.
  QTest::mouseClick(form_->Relay, Qt::LeftButton);
  QVERIFY(form_->Error->linesToCome());
  form_->Error->setFocus();
  QTest::keyClick(form_->Error, Qt::Key_End, Qt::ControlModifier);
  QVERIFY(!form_->Error->linesToCome());
  QCOMPARE(form_->Error->textCursor().blockNumber(), 20'000);
  QTest::keyClicks(form_->Error, "note");
  QCOMPARE(linesOf(*form_->Error), errors + QStringList{"note"});

  // A check while lines are still to come replaces them all.
  QTest::mouseClick(form_->Relay, Qt::LeftButton);
  form_->Text->setPlainText("S = 1 .");
  QTest::mouseClick(form_->Relay, Qt::LeftButton);
  for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
  QCOMPARE(linesOf(*form_->Error), QStringList{QString::fromUtf8("Строка (1): Некорректный символ в правой части.")});
}

QTEST_MAIN(ErrorPlacesTest)
#include "error_places_test.moc"
