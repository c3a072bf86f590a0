// The example loader: the lines it reads from example.txt, and the message
// each failure of the file brings, with the file closed on every way out.
#include <sys/resource.h>
#include <unistd.h>

#include <QTest>

#include <cerrno>
#include <vector>

#include "tests/support/without_file_override.h"
#include "tests/window/window_test_support.h"
#include "window/example_loader.h"
#include "window/file_error.h"

using gramvik::test::WithoutFileOverride;
using gramvik::window::ExampleFileName;
using gramvik::window::FileError;
using gramvik::window::fileErrorMessage;
using gramvik::window::loadExample;
using gramvik::window::test::InFreshFolder;
using gramvik::window::test::openDescriptorCount;
using gramvik::window::test::placeExample;
using gramvik::window::test::readFailingAfter16Bytes;

namespace {

// Runs the example loader on real files laid out in a fresh current folder and compares the lines
// it hands over and the failure it throws with what is expected. Every test that reads a file goes
// through load(), which gathers lines from the callback and turns a FileError into text, so lines
// and failure can be checked side by side. Several tests also count the open descriptors before
// and after the load, which shows whether the file was closed. The error code tests skip files
// altogether and ask for the message directly.
struct Loaded {
  QStringList lines;
  QString failure;  // empty when the load went through
};

// Where the tests' installed example is, in the folder a test makes current.
const char* const Installed = "installed/example.txt";

// The reading call is a parameter so that a test can put a failing one in place of ::read. The
// result is declared outside the try block, so lines delivered before a throw are still returned
// beside the message. An exception of another type than FileError is not caught here.
Loaded load(gramvik::window::ReadCall readSome = ::read) {
  Loaded loaded;
  try {
    loadExample([&loaded](const QString& line) { loaded.lines.append(line); }, readSome, Installed);
  } catch (const FileError& failure) {
    loaded.failure = QString::fromStdString(failure.what());
  }
  return loaded;
}

}  // namespace

// The class has no fields: each test makes its own folder as a local, which goes away with the
// function on a failed check too. Qt Test runs a function once for each row of the slot with the
// same name and _data.
class ExampleLoaderTest : public QObject {
  Q_OBJECT

 private slots:
  void readsTheLines_data();
  void readsTheLines();
  void reportsAFailure_data();
  void reportsAFailure();
  void readsTheInstalledOneWhenThereIsNoneHere();
  void keepsTheLinesReadBeforeAFailure();
  void reportsTooManyOpenFiles();
  void namesEachErrorCode_data();
  void namesEachErrorCode();
};

void ExampleLoaderTest::readsTheLines_data() {
  QTest::addColumn<QByteArray>("file");
  QTest::addColumn<QStringList>("lines");
  const QString long300 = QString("x").repeated(300);
  // An empty file has no line at all, while a line end alone, in the next row, makes one empty
  // line.
  QTest::newRow("empty file") << QByteArray() << QStringList{};
  QTest::newRow("one CR LF") << QByteArray("\r\n") << QStringList{""};
  QTest::newRow("one line without a line end") << QByteArray("S = \"x\" .") << QStringList{"S = \"x\" ."};
  QTest::newRow("two lines ended by CR LF") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
  QTest::newRow("lines ended by LF alone") << QByteArray("a\nb\n") << QStringList{"a", "b"};
  QTest::newRow("a lone CR is dropped") << QByteArray("A\rB\r\n") << QStringList{"AB"};
  QTest::newRow("two line ends enclose an empty line") << QByteArray("a\n\nb") << QStringList{"a", "", "b"};
  // The literal is split because a hex escape takes in every hex digit after it: \x1A followed by
  // c would be read as one number, 0x1AC. A Ctrl-Z at the start of a line ends the reading, so "c"
  // is not delivered.
  QTest::newRow("Ctrl-Z where the third line begins") << QByteArray(
                                                             "a\r\nb\r\n\x1A"
                                                             "c\r\n")
                                                      << QStringList{"a", "b"};
  // Here "a" already stands on the line, so the Ctrl-Z is kept as a character and the reading goes
  // on.
  QTest::newRow("Ctrl-Z inside a line") << QByteArray(
                                               "a\x1A"
                                               "b\n")
                                        << QStringList{QString("a") + QChar(0x1A) + "b"};
  QTest::newRow("a line of 300 characters") << long300.toLatin1() << QStringList{long300};
  QTest::newRow("Windows-1251 letters") << QByteArray("\xCF\xF0\xE8\xEC\xE5\xF0 = \"\xE0\" .")
                                        << QStringList{QString::fromUtf8("Пример = \"а\" .")};
  // The bytes EF BB BF are the Windows-1251 letters п, » and ї, and come through as such before
  // the S.
  QTest::newRow("a UTF-8 byte-order mark is three characters")
      << QByteArray("\xEF\xBB\xBFS") << QStringList{QString::fromUtf8("п»їS")};
  // The length 3 is given because a QByteArray made from the pointer alone would end at the NUL
  // and hold just "a".
  QTest::newRow("a NUL byte is a character") << QByteArray("a\0b", 3) << QStringList{QString("a") + QChar(0) + "b"};
}

void ExampleLoaderTest::readsTheLines() {
  QFETCH(QByteArray, file);
  QFETCH(QStringList, lines);
  InFreshFolder folder;
  QVERIFY(InFreshFolder::write(ExampleFileName, file));
  // Counted after the file is written, so the later comparison covers the load alone.
  const qsizetype descriptors = openDescriptorCount();
  const Loaded loaded = load();
  // Compared before the lines, so a load that fails unexpectedly shows its message rather than a
  // difference between lists.
  QCOMPARE(loaded.failure, QString());
  QCOMPARE(loaded.lines, lines);
  QCOMPARE(openDescriptorCount(), descriptors);
}

// A failure names the file: the one here, or the installed one when there
// is none here, or both when neither is there.
void ExampleLoaderTest::reportsAFailure_data() {
  QTest::addColumn<QString>("setup");
  QTest::addColumn<QString>("installed");
  QTest::addColumn<QString>("failure");
  QTest::newRow("no file") << "none"
                           << "none"
                           << "example.txt, installed/example.txt: File not found";
  // The installed file is readable here, yet its line must not appear: anything named example.txt
  // in the folder, even one that cannot be read, stops the search.
  QTest::newRow("a folder named example.txt") << "folder"
                                              << "file"
                                              << "example.txt: File access denied";
  QTest::newRow("a file without read permission") << "unreadable"
                                                  << "file"
                                                  << "example.txt: File access denied";
  QTest::newRow("none here, and the installed one unreadable") << "none"
                                                               << "unreadable"
                                                               << "installed/example.txt: File access denied";
}

void ExampleLoaderTest::reportsAFailure() {
  QFETCH(QString, setup);
  QFETCH(QString, installed);
  QFETCH(QString, failure);
  InFreshFolder folder;
  QVERIFY(placeExample(setup, "S = \"x\" .\n"));
  QVERIFY(QDir().mkdir("installed"));
  if (installed != "none") QVERIFY(InFreshFolder::write(Installed, "T = \"y\" .\n"));
  if (installed == "unreadable") QVERIFY(QFile::setPermissions(Installed, QFile::WriteOwner));
  const qsizetype descriptors = openDescriptorCount();
  // Root may read a file whatever its mode, and then the unreadable rows would bring no failure.
  // The guard comes after the files are set up and lasts until the function returns.
  const WithoutFileOverride asAnyUser;
  const Loaded loaded = load();
  QCOMPARE(loaded.failure, failure);
  QCOMPARE(loaded.lines, QStringList{});
  QCOMPARE(openDescriptorCount(), descriptors);
}

// The two files hold different rules, so the line that comes back tells which one was read. The
// installed one is still in place for the second load.
void ExampleLoaderTest::readsTheInstalledOneWhenThereIsNoneHere() {
  InFreshFolder folder;
  QVERIFY(QDir().mkdir("installed"));
  QVERIFY(InFreshFolder::write(Installed, "T = \"y\" .\r\n"));
  QCOMPARE(load().lines, QStringList{"T = \"y\" ."});
  // The one here comes first.
  QVERIFY(InFreshFolder::write(ExampleFileName, "S = \"x\" .\r\n"));
  QCOMPARE(load().lines, QStringList{"S = \"x\" ."});
}

void ExampleLoaderTest::keepsTheLinesReadBeforeAFailure() {
  InFreshFolder folder;
  QVERIFY(InFreshFolder::write(ExampleFileName, "A = \"a\" .\r\nB = \"b\" .\r\nC = \"c\" .\r\n"));
  const qsizetype descriptors = openDescriptorCount();
  // The first line takes 11 bytes with its CR LF, so 16 bytes also hold the five that begin the
  // second line. That unfinished piece is not delivered as a line.
  const Loaded loaded = load(readFailingAfter16Bytes);
  QCOMPARE(loaded.failure, "example.txt: I/O error 5");
  QCOMPARE(loaded.lines, QStringList{"A = \"a\" ."});
  QCOMPARE(openDescriptorCount(), descriptors);
}

void ExampleLoaderTest::reportsTooManyOpenFiles() {
  InFreshFolder folder;
  QVERIFY(InFreshFolder::write(ExampleFileName, "S = \"x\" .\n"));
  rlimit limit{};
  QCOMPARE(::getrlimit(RLIMIT_NOFILE, &limit), 0);
  // A soft limit just above the present count lets the loop below run out after a few descriptors.
  // The hard limit is kept as it was, since an ordinary user could not raise it again.
  const rlimit lowered{static_cast<rlim_t>(openDescriptorCount() + 8), limit.rlim_max};
  QCOMPARE(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
  std::vector<int> taken;
  for (int fd; (fd = ::dup(0)) >= 0;) taken.push_back(fd);
  const Loaded loaded = load();
  // The descriptors are closed and the limit is put back before the message is compared: a failed
  // QCOMPARE leaves the function at once, and later tests would then run short of descriptors.
  for (const int fd : taken) ::close(fd);
  QCOMPARE(::setrlimit(RLIMIT_NOFILE, &limit), 0);
  QCOMPARE(loaded.failure, "example.txt: Too many open files");
}

void ExampleLoaderTest::namesEachErrorCode_data() {
  QTest::addColumn<int>("error");
  QTest::addColumn<QString>("message");
  QTest::newRow("ENOENT") << ENOENT << "File not found";
  QTest::newRow("ENOTDIR") << ENOTDIR << "Invalid filename";
  QTest::newRow("ENAMETOOLONG") << ENAMETOOLONG << "Invalid filename";
  QTest::newRow("EMFILE") << EMFILE << "Too many open files";
  QTest::newRow("ENFILE") << ENFILE << "Too many open files";
  QTest::newRow("EACCES") << EACCES << "File access denied";
  QTest::newRow("EPERM") << EPERM << "File access denied";
  QTest::newRow("EISDIR") << EISDIR << "File access denied";
  QTest::newRow("EIO") << EIO << "I/O error 5";
  // A code without a message of its own is given by number. 40 is the value of ELOOP on Linux, so
  // this row is tied to that platform.
  QTest::newRow("ELOOP") << ELOOP << "I/O error 40";
}

void ExampleLoaderTest::namesEachErrorCode() {
  QFETCH(int, error);
  QFETCH(QString, message);
  QCOMPARE(QString::fromStdString(fileErrorMessage(error)), message);
}

QTEST_MAIN(ExampleLoaderTest)
#include "example_loader_test.moc"
