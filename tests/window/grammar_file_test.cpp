// The user's grammar files: how their bytes are read (encoding, byte-order
// mark, line ends, the characters Qt takes for line breaks), that they are
// written back byte for byte, that a text Windows-1251 cannot hold is
// refused, and that an unreadable file is refused without a wait.

#include <QDir>
#include <QFile>
#include <QTest>

#include "tests/support/without_file_override.h"
#include "tests/window/window_test_support.h"
#include "window/grammar_file.h"
#include "window/memory_room.h"

using gramvik::test::WithoutFileOverride;
using gramvik::window::decodeGrammar;
using gramvik::window::encodeGrammar;
using gramvik::window::FileEncoding;
using gramvik::window::FileFailure;
using gramvik::window::FileFormat;
using gramvik::window::FileLineEnds;
using gramvik::window::GrammarFile;
using gramvik::window::readGrammarFile;
using gramvik::window::requireRoomToOpen;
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
  void keepsEachLinesEnd();
  void keepsTheEndOfFileMark();
  void tellsAFileThatLooksBinary();
  void refusesWhatWindows1251CannotHold_data();
  void refusesWhatWindows1251CannotHold();
  void refusesAFileTooLargeForMemory();
  void refusesAnUnreadableFile_data();
  void refusesAnUnreadableFile();
};

// In the expected texts, "<CR>", "<2029>", "<FDD0>" and "<FDD1>" stand for
// the stand-ins of those characters.
QString withStandInsShown(const QByteArray& text) {
  QString shown = QString::fromUtf8(text);
  shown.replace("<CR>", QChar(0xDC0D));
  shown.replace("<2029>", QChar(0xDC29));
  shown.replace("<FDD0>", QChar(0xDCD0));
  shown.replace("<FDD1>", QChar(0xDCD1));
  return shown;
}

// Every file is written back byte for byte.
void GrammarFileTest::readsTheText_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QString>("text");
  QTest::addColumn<FileEncoding>("encoding");
  QTest::addColumn<bool>("crLf");
  const auto row = [](const char* name, QByteArray bytes, QByteArray text, FileEncoding encoding, bool crLf) {
    QTest::newRow(name) << bytes << withStandInsShown(text) << encoding << crLf;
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
  row("a lone CR is a character of its line", "A\rB\r\n\r", "A<CR>B\n<CR>", FileEncoding::Utf8, true);
  row("a CR before CR LF", "A\r\r\n", "A<CR>\n", FileEncoding::Utf8, true);
  row("a lone CR in Windows-1251", "\xe0\r\r\n", "а<CR>\n", FileEncoding::Windows1251, true);
  row("U+2029 inside a line",
      "S = \"a\xE2\x80\xA9"
      "b\" .\n",
      "S = \"a<2029>b\" .\n", FileEncoding::Utf8, false);
  row("U+FDD0 and U+FDD1", "S = \"\xEF\xB7\x90\xEF\xB7\x91\" .", "S = \"<FDD0><FDD1>\" .", FileEncoding::Utf8, false);
  row("a character whose second half is a stand-in's unit", "S = \"\xF0\x90\x80\x8D\" .", "S = \"\xF0\x90\x80\x8D\" .",
      FileEncoding::Utf8, false);
  row("mixed line ends", "A\r\nB\nC\r\nD\n", "A\nB\nC\nD\n", FileEncoding::Utf8, true);
  row("NUL bytes", QByteArray("A\0B\n\0", 5), QByteArray("A\0B\n\0", 5), FileEncoding::Utf8, false);
  row("Ctrl-Z where a line begins is a character",
      "A .\n\x1a"
      "B .\n",
      "A .\n\x1a"
      "B .\n",
      FileEncoding::Utf8, false);
  row("Ctrl-Z inside a line is a character", "A \x1a .\n", "A \x1a .\n", FileEncoding::Utf8, false);
  row("a Ctrl-Z last is the end-of-file mark", "A .\r\n\x1a\x1a", "A .\n\x1a", FileEncoding::Utf8, true);
  row("the end-of-file mark in Windows-1251", "\xe0 .\x1a", "а .", FileEncoding::Windows1251, false);
}

void GrammarFileTest::readsTheText() {
  QFETCH(QByteArray, bytes);
  QFETCH(QString, text);
  QFETCH(FileEncoding, encoding);
  QFETCH(bool, crLf);
  InFreshFolder folder;
  QVERIFY(InFreshFolder::write("grammar.txt", bytes));
  const auto file = readGrammarFile("grammar.txt");
  QCOMPARE(file.text, text);
  QCOMPARE(file.format.encoding, encoding);
  QCOMPARE(file.format.lineEnds.crLfByDefault(), crLf);
  QCOMPARE(encodeGrammar(file.text, file.format).value(), bytes);
}

// Mixed line ends are kept line by line through edits: a line the user
// writes ends as the first line does, and a line joined to the next takes
// the next one's end.
void GrammarFileTest::keepsEachLinesEnd() {
  GrammarFile file = decodeGrammar("A\r\nB\nC\r\nD\n");
  QVERIFY(file.format.lineEnds.mixed());
  FileLineEnds& ends = file.format.lineEnds;
  ends.follow({1, 0, 1});  // a line put in before B
  QCOMPARE(encodeGrammar("A\nnew\nB\nC\nD\n", file.format).value(), "A\r\nnew\r\nB\nC\r\nD\n");
  ends.follow({2, 2, 1});  // B and C joined
  QCOMPARE(encodeGrammar("A\nnew\nBC\nD\n", file.format).value(), "A\r\nnew\r\nBC\r\nD\n");
  ends.follow({3, 1, 2});  // D broken in two
  QCOMPARE(encodeGrammar("A\nnew\nBC\nD1\nD2\n", file.format).value(), "A\r\nnew\r\nBC\r\nD1\r\nD2\n");
  ends.follow({0, 6, 1});  // all of it replaced
  QCOMPARE(encodeGrammar("X", file.format).value(), "X");
  ends.follow({0, 1, 3});  // two line breaks typed
  QCOMPARE(encodeGrammar("X\nY\n", file.format).value(), "X\r\nY\r\n");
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

// Refused before a byte is read, naming what it needs: a file of 256 GB
// that holds nothing, or one the memory given cannot hold.
void GrammarFileTest::refusesAFileTooLargeForMemory() {
  InFreshFolder folder;
  {
    QFile huge("huge.txt");
    QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(qint64{256} << 30));
  }
  try {
    readGrammarFile("huge.txt");
    QFAIL("read");
  } catch (const FileFailure& failed) {
    const QString message = QString::fromUtf8(failed.what());
    QVERIFY2(message.startsWith(
                 QString::fromUtf8("huge.txt: файл слишком велик: чтобы открыть его, нужно около 4194304 МБ")),
             qPrintable(message));
  }
  requireRoomToOpen("fits.txt", 1 << 20, 0, std::uint64_t{16} << 20);
  requireRoomToOpen("no room told.txt", 1 << 20, 1 << 20, std::nullopt);
  QVERIFY_THROWS_EXCEPTION(FileFailure,
                           requireRoomToOpen("one byte over.txt", (1 << 20) + 1, 0, std::uint64_t{16} << 20));
  // Short lines take more than their bytes.
  requireRoomToOpen("long lines.txt", 1 << 20, 1 << 10, std::uint64_t{17} << 20);
  QVERIFY_THROWS_EXCEPTION(FileFailure,
                           requireRoomToOpen("short lines.txt", 1 << 20, 1 << 17, std::uint64_t{17} << 20));
}

void GrammarFileTest::refusesAnUnreadableFile_data() {
  addUnreadableFileRows();
  QTest::newRow("a path through a file") << "file"
                                         << "grammar.txt/inner.txt"
                                         << QString::fromUtf8(
                                                "grammar.txt/inner.txt: в пути к файлу есть файл, а не папка");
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

QTEST_MAIN(GrammarFileTest)
#include "grammar_file_test.moc"
