// The user's grammar files: how their bytes are read (encoding, byte-order
// mark, line ends), that they are written back byte for byte, that a text
// Windows-1251 cannot hold is refused, that an unreadable file is refused
// without a wait, and that a failed write leaves the file whole.

#include <QDir>
#include <QFile>
#include <QTest>

#include "tests/support/without_file_override.h"
#include "tests/window/window_test_support.h"
#include "window/grammar_file.h"

using gramvik::test::WithoutFileOverride;
using gramvik::window::decodeGrammar;
using gramvik::window::encodeGrammar;
using gramvik::window::FileEncoding;
using gramvik::window::FileFailure;
using gramvik::window::FileFormat;
using gramvik::window::readGrammarFile;
using gramvik::window::writeGrammarFile;
using gramvik::window::test::addUnreadableFileRows;
using gramvik::window::test::InFreshFolder;
using gramvik::window::test::placeUnreadableFile;

Q_DECLARE_METATYPE(FileEncoding)

class GrammarFileTest : public QObject {
  Q_OBJECT

 private slots:
  void readsTheText_data();
  void readsTheText();
  void holdsEveryWindows1251Byte();
  void keepsTheEndOfFileMark();
  void tellsAFileThatLooksBinary();
  void refusesWhatWindows1251CannotHold_data();
  void refusesWhatWindows1251CannotHold();
  void refusesAnUnreadableFile_data();
  void refusesAnUnreadableFile();
  void leavesTheFileWholeWhenAWriteFails();
};

void GrammarFileTest::readsTheText_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QString>("text");
  QTest::addColumn<FileEncoding>("encoding");
  QTest::addColumn<bool>("crLf");
  QTest::addColumn<bool>("writtenBackAsItWas");
  const auto row = [](const char* name, QByteArray bytes, const char* text, FileEncoding encoding, bool crLf,
                      bool asItWas = true) {
    QTest::newRow(name) << bytes << QString::fromUtf8(text) << encoding << crLf << asItWas;
  };
  row("Windows-1251 with CR LF", "\xcf\xf0\xe8 = \"\xe0\" .\r\nB = A .\r\n", "При = \"а\" .\nB = A .\n",
      FileEncoding::Windows1251, true);
  row("UTF-8 without a last line end", "При = \"а\" .\nB = A .", "При = \"а\" .\nB = A .", FileEncoding::Utf8, false);
  row("UTF-8 with a byte-order mark", "\xEF\xBB\xBFS = \"\xF0\x9F\x98\x80\" .\r\n", "S = \"😀\" .\n",
      FileEncoding::Utf8WithBom, true);
  row("ASCII is valid UTF-8", "S = \"x\" .\n", "S = \"x\" .\n", FileEncoding::Utf8, false);
  row("not valid UTF-8: Windows-1251", "S = \"\xe0\xff\" .\n", "S = \"ая\" .\n", FileEncoding::Windows1251, false);
  row("a byte-order mark before Windows-1251", "\xEF\xBB\xBFS = \"\xe0\" .\n", "п»їS = \"а\" .\n",
      FileEncoding::Windows1251, false);
  row("empty", "", "", FileEncoding::Utf8, false);
  row("one empty line", "\r\n", "\n", FileEncoding::Utf8, true);
  row("a lone CR is dropped", "A\rB\r\n", "AB\n", FileEncoding::Utf8, true, false);
  row("Ctrl-Z where a line begins is a character",
      "A .\n\x1a"
      "B .\n",
      "A .\n\x1a"
      "B .\n",
      FileEncoding::Utf8, false);
  row("Ctrl-Z inside a line is a character", "A \x1a .\n", "A \x1a .\n", FileEncoding::Utf8, false);
  row("a Ctrl-Z last is the end-of-file mark", "A .\r\n\x1a\x1a", "A .\n\x1a", FileEncoding::Utf8, true);
  row("the end-of-file mark in Windows-1251", "\xe0 .\x1a", "а .", FileEncoding::Windows1251, false);
  row("the first line end decides", "A\r\nB\nC\n", "A\nB\nC\n", FileEncoding::Utf8, true, false);
}

void GrammarFileTest::readsTheText() {
  QFETCH(QByteArray, bytes);
  QFETCH(QString, text);
  QFETCH(FileEncoding, encoding);
  QFETCH(bool, crLf);
  QFETCH(bool, writtenBackAsItWas);
  InFreshFolder folder;
  QVERIFY(InFreshFolder::write("grammar.txt", bytes));
  const auto file = readGrammarFile("grammar.txt");
  QCOMPARE(file.text, text);
  QCOMPARE(file.format.encoding, encoding);
  QCOMPARE(file.format.crLf, crLf);
  if (writtenBackAsItWas) QCOMPARE(encodeGrammar(file.text, file.format).value(), bytes);
}

void GrammarFileTest::holdsEveryWindows1251Byte() {
  QByteArray bytes;
  for (int byte = 0x80; byte <= 0xFF; ++byte) bytes.append(static_cast<char>(byte));
  bytes.append("\n");
  const auto file = decodeGrammar(bytes);
  QCOMPARE(file.format.encoding, FileEncoding::Windows1251);
  QCOMPARE(file.text.size(), 129);
  QCOMPARE(file.text[0xC0 - 0x80], QChar(0x0410));
  QCOMPARE(encodeGrammar(file.text, file.format).value(), bytes);
}

// The end-of-file mark is no part of the text, and goes back after it
// however the text was edited; nothing else is written that the text does
// not show.
void GrammarFileTest::keepsTheEndOfFileMark() {
  const QByteArray bytes =
      "\xEF\xBB\xBF"
      "A = \"x\" .\r\n\x1a";
  const auto file = decodeGrammar(bytes);
  QCOMPARE(file.text, QString("A = \"x\" .\n"));
  QVERIFY(file.format.endMark);
  QCOMPARE(encodeGrammar(file.text, file.format).value(), bytes);
  QCOMPARE(encodeGrammar("A = \"y\" .", file.format).value(), QByteArray("\xEF\xBB\xBF"
                                                                         "A = \"y\" .\x1a"));
  QCOMPARE(decodeGrammar(encodeGrammar("A = \"y\" .", file.format).value()).text, QString("A = \"y\" ."));

  QVERIFY(decodeGrammar("A\rB\r\n").format.droppedCarriageReturns);
  QVERIFY(!decodeGrammar("A\r\nB\n\x1a").format.droppedCarriageReturns);
}

FileFormat windows1251Format() { return FileFormat{}; }

FileFormat utf8Format() {
  FileFormat format;
  format.encoding = FileEncoding::Utf8;
  return format;
}

void GrammarFileTest::refusesWhatWindows1251CannotHold_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("held");
  QTest::newRow("Cyrillic, Ё and ё") << QString::fromUtf8("Ёлка = \"ё\" | \"Я\" .") << true;
  QTest::newRow("a character outside the first plane") << QString::fromUtf8("S = \"😀\" .") << false;
  QTest::newRow("Greek") << QString::fromUtf8("S = \"λ\" .") << false;
}

void GrammarFileTest::refusesWhatWindows1251CannotHold() {
  QFETCH(QString, text);
  QFETCH(bool, held);
  const auto bytes = encodeGrammar(text, windows1251Format());
  QCOMPARE(bytes.has_value(), held);
  if (held) QCOMPARE(decodeGrammar(*bytes).text, text);
  QCOMPARE(decodeGrammar(encodeGrammar(text, utf8Format()).value()).text, text);
}

void GrammarFileTest::tellsAFileThatLooksBinary() {
  QVERIFY(decodeGrammar(QByteArray("S = \"\0\" .", 9)).looksBinary);
  QVERIFY(!decodeGrammar("S = \"\x01\x1a\" .").looksBinary);
}

void GrammarFileTest::refusesAnUnreadableFile_data() {
  addUnreadableFileRows();
  QTest::newRow("a path through a file") << "file"
                                         << "grammar.txt/inner.txt"
                                         << "grammar.txt/inner.txt: Invalid filename";
}

void GrammarFileTest::refusesAnUnreadableFile() {
  QFETCH(QString, setup);
  QFETCH(QString, path);
  QFETCH(QString, failure);
  InFreshFolder folder;
  QVERIFY(placeUnreadableFile(setup));
  const WithoutFileOverride asAnyUser;
  try {
    readGrammarFile(path);
    QFAIL("read");
  } catch (const FileFailure& failed) {
    QCOMPARE(QString::fromUtf8(failed.what()), failure);
  }
}

// The new text goes to a file beside the old one, which takes its place
// only once written whole; in a folder that takes no new file, nothing
// changes.
void GrammarFileTest::leavesTheFileWholeWhenAWriteFails() {
  InFreshFolder folder;
  QVERIFY(QDir().mkdir("locked"));
  QVERIFY(InFreshFolder::write("locked/grammar.txt", "S = \"old\" .\n"));
  QVERIFY(QFile::setPermissions("locked", QFile::ReadOwner | QFile::ExeOwner));
  {
    const WithoutFileOverride asAnyUser;
    QVERIFY_THROWS_EXCEPTION(FileFailure, writeGrammarFile("locked/grammar.txt", "S = \"new\" .\n"));
  }
  QFile file("locked/grammar.txt");
  QVERIFY(file.open(QIODevice::ReadOnly));
  QCOMPARE(file.readAll(), "S = \"old\" .\n");
  QCOMPARE(QDir("locked").entryList(QDir::Files | QDir::Hidden), QStringList{"grammar.txt"});
  QVERIFY(QFile::setPermissions("locked", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

  writeGrammarFile("locked/grammar.txt", "S = \"new\" .\n");
  file.close();
  QVERIFY(file.open(QIODevice::ReadOnly));
  QCOMPARE(file.readAll(), "S = \"new\" .\n");
}

QTEST_MAIN(GrammarFileTest)
#include "grammar_file_test.moc"
