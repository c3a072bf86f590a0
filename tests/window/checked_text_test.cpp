// The grammar text as the check reads it: the whole text at once, for the
// analysis, and line by line, for the check as you type, give the same
// bytes, with the stand-ins' characters in their place and a carriage
// return that ends no line dropped.
#include <QTest>

#include "window/checked_text.h"

using gramvik::window::appendCheckedLine;
using gramvik::window::endedLinesUtf8;

namespace {

constexpr QChar Separator = QChar::ParagraphSeparator;

}  // namespace

class CheckedTextTest : public QObject {
  Q_OBJECT

 private slots:
  void readsTheTextAsTheCheckDoes_data();
  void readsTheTextAsTheCheckDoes();
};

void CheckedTextTest::readsTheTextAsTheCheckDoes_data() {
  QTest::addColumn<QString>("raw");
  QTest::addColumn<QByteArray>("checked");
  const QString cr(QChar(0xDC0D)), ps(QChar(0xDC29)), fdd0(QChar(0xDCD0));
  QTest::newRow("empty") << QString() << QByteArray();
  QTest::newRow("one line") << "S = \"x\" ." << QByteArray("S = \"x\" .\n");
  QTest::newRow("an empty last line left out") << "A" + QString(Separator) << QByteArray("A\n");
  QTest::newRow("empty lines") << QString(Separator) + Separator + "B" << QByteArray("\n\nB\n");
  QTest::newRow("Cyrillic, a line separator and a no-break space")
      << QString::fromUtf8("Ж = \"\u2028\u00a0\" .") << QByteArray("\xD0\x96 = \"\xE2\x80\xA8\xC2\xA0\" .\n");
  QTest::newRow("a character outside the first plane")
      << QString::fromUtf8("S = \"😀\" .") << QByteArray("S = \"\xF0\x9F\x98\x80\" .\n");
  QTest::newRow("stand-ins") << "a" + ps + fdd0 + Separator + "b" << QByteArray("a\xE2\x80\xA9\xEF\xB7\x90\nb\n");
  QTest::newRow("a carriage return dropped") << "a" + cr + "b" + Separator + cr << QByteArray("ab\n\n");
  QTest::newRow("the second half of a pair is no stand-in")
      << QString::fromUtf8("S = \"\U0001000D\" .") << QByteArray("S = \"\xF0\x90\x80\x8D\" .\n");
}

void CheckedTextTest::readsTheTextAsTheCheckDoes() {
  QFETCH(QString, raw);
  QFETCH(QByteArray, checked);
  QCOMPARE(endedLinesUtf8(raw), checked);
  QByteArray lineByLine;
  const QStringList lines = raw.split(Separator);
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (i == lines.size() - 1 && lines[i].isEmpty()) break;  // the empty last line
    appendCheckedLine(lines[i], lineByLine);
    lineByLine += '\n';
  }
  QCOMPARE(lineByLine, checked);
}

QTEST_MAIN(CheckedTextTest)
#include "checked_text_test.moc"
