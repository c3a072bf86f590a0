// Helpers shared by the window's tests: the lines of a text area as a list,
// a fresh current folder for the example file, and a read that fails.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include "window/example_loader.h"
#include "window/text_area.h"

namespace gramvik::window::test {

inline QStringList linesOf(const TextArea& area) {
  QStringList lines = QString::fromUtf8(area.endedLinesUtf8()).split(u'\n');
  lines.removeLast();  // after the break that ends the last line
  return lines;
}

// Types a text key by key, characters beyond ASCII included, and Enter for
// each line break.
inline void typeText(QWidget* widget, const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'\n') {
      QTest::keyClick(widget, Qt::Key_Return);
      continue;
    }
    const qsizetype units = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, text.mid(i, units), Qt::NoModifier);
    i += units - 1;
  }
}

// Makes a new empty folder the current one for as long as it lives.
class InFreshFolder {
 public:
  InFreshFolder() : previous_(QDir::currentPath()) { QDir::setCurrent(folder_.path()); }
  InFreshFolder(const InFreshFolder&) = delete;
  InFreshFolder& operator=(const InFreshFolder&) = delete;
  ~InFreshFolder() { QDir::setCurrent(previous_); }

  static bool write(const QString& name, const QByteArray& bytes) {
    QFile file(name);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
  }

 private:
  QTemporaryDir folder_;
  QString previous_;
};

// Puts in the current folder what "Пример" is to meet: nothing for "none", a
// folder named example.txt for "folder", a file of `bytes` that its owner
// may only write for "unreadable", and a readable file of `bytes` otherwise.
inline bool placeExample(const QString& setup, const QByteArray& bytes) {
  if (setup == "none") return true;
  if (setup == "folder") return QDir().mkdir(ExampleFileName);
  if (!InFreshFolder::write(ExampleFileName, bytes)) return false;
  return setup != "unreadable" || QFile::setPermissions(ExampleFileName, QFile::WriteOwner);
}

// The grammar files that cannot be read, as the rows of a Qt Test table:
// what to put in the current folder, the path to open and the failure it
// reports.
inline void addUnreadableFileRows() {
  QTest::addColumn<QString>("setup");
  QTest::addColumn<QString>("path");
  QTest::addColumn<QString>("failure");
  QTest::newRow("missing") << "none"
                           << "grammar.txt" << QString::fromUtf8("grammar.txt: файл не найден");
  QTest::newRow("a folder") << "folder"
                            << "grammar.txt" << QString::fromUtf8("grammar.txt: это папка, а не файл");
  QTest::newRow("no read permission") << "unreadable"
                                      << "grammar.txt" << QString::fromUtf8("grammar.txt: нет доступа");
  QTest::newRow("a FIFO, which would wait for a writer")
      << "fifo"
      << "grammar.txt" << QString::fromUtf8("grammar.txt: это не обычный файл");
  QTest::newRow("a device") << "none"
                            << "/dev/zero" << QString::fromUtf8("/dev/zero: это не обычный файл");
}

// Puts grammar.txt in the current folder as a row above wants it: nothing,
// a folder, a file its owner may only write, a FIFO, or for "file" a
// readable file.
inline bool placeUnreadableFile(const QString& setup) {
  if (setup == "none") return true;
  if (setup == "folder") return QDir().mkdir("grammar.txt");
  if (setup == "fifo") return ::mkfifo("grammar.txt", 0600) == 0;
  if (!InFreshFolder::write("grammar.txt", "S = \"x\" .\n")) return false;
  return setup != "unreadable" || QFile::setPermissions("grammar.txt", QFile::WriteOwner);
}

// With the contract of read(2): hands out the first 16 bytes of a file, then
// fails as a bad disk does.
inline ssize_t readFailingAfter16Bytes(int fd, void* buffer, std::size_t size) {
  if (::lseek(fd, 0, SEEK_CUR) >= 16) {
    errno = EIO;
    return -1;
  }
  return ::read(fd, buffer, std::min<std::size_t>(size, 16));
}

// The number of descriptors this process holds open.
inline qsizetype openDescriptorCount() {
  return QDir("/proc/self/fd").entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size();
}

// The number of descriptors this process holds open on files or folders of
// this name. Unlike the count of all descriptors, it does not change when Qt
// opens one of its own along the way.
inline qsizetype openDescriptorsTo(const QString& fileName) {
  const QDir descriptors("/proc/self/fd");
  qsizetype count = 0;
  for (const QString& fd : descriptors.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
    count += QFileInfo(QFile::symLinkTarget(descriptors.filePath(fd))).fileName() == fileName;
  return count;
}

}  // namespace gramvik::window::test
