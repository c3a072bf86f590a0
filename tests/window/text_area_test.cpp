// The lines of a text area: what counts as a line, how lines are added, and
// that typing Enter (with or without Shift) starts a line.
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include "tests/window/window_test_support.h"
#include "window/text_area.h"

using gramvik::window::TextArea;
using gramvik::window::textToAppend;
using gramvik::window::test::linesOf;

// Pins down one rule for lines in a TextArea: a line break ends a line, so text after the last
// break counts only if it isn't empty. The tests reach that rule through text set at once, lines
// added by code, wrapping on screen, typed keys and undo. Qt Test runs a slot once for each row of
// its _data partner, matching columns by name. Each test builds its own area, so no state passes
// between them.
class TextAreaTest : public QObject {
  Q_OBJECT

 private slots:
  void countsTypedLines_data();
  void countsTypedLines();
  void addsLinesBelowTheText_data();
  void addsLinesBelowTheText();
  void keepsAWrappedLineOneLine();
  void startsALineOnEveryEnter();
  void undoesTheRemovalOfAllText();
};

void TextAreaTest::countsTypedLines_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QStringList>("lines");
  QTest::newRow("empty") << "" << QStringList{};
  QTest::newRow("one line without a line break") << "a" << QStringList{"a"};
  QTest::newRow("an empty last line is not counted") << "a\n" << QStringList{"a"};
  QTest::newRow("one line break is one empty line") << "\n" << QStringList{""};
  QTest::newRow("two line breaks") << "\n\n" << QStringList{"", ""};
  QTest::newRow("three rules each ended with Enter") << "A = \"a\" .\nB = \"b\" .\nC = \"c\" .\n"
                                                     << QStringList{"A = \"a\" .", "B = \"b\" .", "C = \"c\" ."};
  QTest::newRow("an empty line inside") << "a\n\nb" << QStringList{"a", "", "b"};
}

void TextAreaTest::countsTypedLines() {
  QFETCH(QString, text);
  QFETCH(QStringList, lines);
  TextArea area(nullptr);
  area.setPlainText(text);
  QCOMPARE(area.lineCount(), lines.size());
  // For "a" the ended form is "a\n", which linesOf splits into "a" and "" and then drops the last
  // piece, leaving one line. Empty text gives an empty list.
  QCOMPARE(linesOf(area), lines);
}

void TextAreaTest::addsLinesBelowTheText_data() {
  QTest::addColumn<QString>("before");
  QTest::addColumn<QStringList>("added");
  QTest::addColumn<QString>("after");
  QTest::newRow("to an empty area") << "" << QStringList{"x"} << "x\n";
  QTest::newRow("below a line without a line break") << "a" << QStringList{"x"} << "a\nx";
  QTest::newRow("below a line break") << "a\n" << QStringList{"x"} << "a\nx\n";
  QTest::newRow("an empty line to an empty area") << "" << QStringList{""} << "\n";
  // An added empty line needs its own break to count: "a\n" alone would still be one line.
  QTest::newRow("an empty line below a line without a line break") << "a" << QStringList{""} << "a\n\n";
  // Ends with a break, unlike the row of x and y below, because adding "" first leaves "a\n\n",
  // and b then goes below a line break.
  QTest::newRow("an empty line, then a line") << "a" << QStringList{"", "b"} << "a\n\nb\n";
  QTest::newRow("two lines to an empty area") << "" << QStringList{"x", "y"} << "x\ny\n";
  QTest::newRow("two lines below a line without a line break") << "a" << QStringList{"x", "y"} << "a\nx\ny";
  QTest::newRow("nothing") << "a" << QStringList{} << "a";
}

void TextAreaTest::addsLinesBelowTheText() {
  QFETCH(QString, before);
  QFETCH(QStringList, added);
  QFETCH(QString, after);

  TextArea area(nullptr);
  area.setPlainText(before);
  const QStringList linesBefore = linesOf(area);
  area.addLines(added);
  QCOMPARE(area.toPlainText(), after);
  QCOMPARE(linesOf(area), linesBefore + added);

  TextArea oneByOne(nullptr);
  oneByOne.setPlainText(before);
  // Adding the lines singly must give the same text as adding them together, final break included.
  for (const QString& line : added) oneByOne.addLine(line);
  QCOMPARE(oneByOne.toPlainText(), after);
  // The flag tells whether the text already stands at a line start; the result is only the suffix,
  // such as "\nx" for "a" and x.
  QCOMPARE(textToAppend(before.isEmpty() || before.endsWith('\n'), added), after.mid(before.size()));
}

void TextAreaTest::keepsAWrappedLineOneLine() {
  TextArea area(nullptr);
  area.resize(249, 241);
  area.show();
  QVERIFY(QTest::qWaitForWindowExposed(&area));
  const QString rule = "Rule = " + QString("\"terminal\" ").repeated(20) + ".";
  area.setPlainText(rule + "\nNext = \"x\" .");
  QCOMPARE(area.lineCount(), 2);
  QCOMPARE(linesOf(area).front(), rule);
  // Proves that the 228-character rule really wrapped; without it the checks above could pass on
  // an unwrapped line. Layout may come late, hence the retry.
  QTRY_VERIFY(area.document()->firstBlock().layout()->lineCount() > 1);
}

void TextAreaTest::startsALineOnEveryEnter() {
  TextArea area(nullptr);
  QTest::keyClicks(&area, "ab");
  QTest::keyClick(&area, Qt::Key_Return);
  QTest::keyClicks(&area, "cd");
  // By default Qt's text editors answer Shift+Enter with a line separator inside the same block.
  QTest::keyClick(&area, Qt::Key_Return, Qt::ShiftModifier);
  QTest::keyClicks(&area, "ef");
  QTest::keyClick(&area, Qt::Key_Enter);
  QCOMPARE(linesOf(area), (QStringList{"ab", "cd", "ef"}));
  QCOMPARE(area.toPlainText(), "ab\ncd\nef\n");
}

void TextAreaTest::undoesTheRemovalOfAllText() {
  TextArea area(nullptr);
  area.setPlainText("S = \"x\" .\nT = S .");
  area.removeAllText();
  QCOMPARE(area.lineCount(), 0);
  QCOMPARE(area.toPlainText(), "");
  // setPlainText clears the undo history, so the removal must itself be an undoable edit, and a
  // single step has to restore both lines.
  area.undo();
  QCOMPARE(area.toPlainText(), "S = \"x\" .\nT = S .");
}

QTEST_MAIN(TextAreaTest)
#include "text_area_test.moc"
