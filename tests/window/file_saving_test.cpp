// Saving a file of the user's: whole or not at all, with the old file's
// owner, group, mode and hard links kept, a symbolic link followed, a file
// in a folder that takes no new file written in place, and a file that
// may not be written left as it was.
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTest>

#include "tests/support/without_file_override.h"
#include "tests/window/window_test_support.h"
#include "window/file_failure.h"
#include "window/file_saving.h"

using gramvik::test::WithoutChown;
using gramvik::test::WithoutFileOverride;
using gramvik::window::FileFailure;
using gramvik::window::saveFile;
using gramvik::window::test::InFreshFolder;

namespace {

QByteArray contentsOf(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

struct stat statusOf(const char* path) {
  struct stat status {};
  ::lstat(path, &status);
  return status;
}

// What the folder holds besides what the test put there: no copy is left.
QStringList filesIn(const QString& folder) {
  return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

}  // namespace

class FileSavingTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { folder_ = std::make_unique<InFreshFolder>(); }
  void cleanup() { folder_.reset(); }

  void writesANewFile();
  void keepsTheMode();
  void keepsHardLinks();
  void followsASymbolicLink();
  void keepsTheOwner();
  void writesInPlaceWhenTheOwnerCannotBeKept();
  void writesInPlaceInAFolderThatTakesNoNewFile();
  void leavesAFileThatMayNotBeWritten();

 private:
  std::unique_ptr<InFreshFolder> folder_;
};

void FileSavingTest::writesANewFile() {
  saveFile("new.txt", "S = \"x\" .\n");
  QCOMPARE(contentsOf("new.txt"), "S = \"x\" .\n");
  QCOMPARE(filesIn("."), QStringList{"new.txt"});
}

void FileSavingTest::keepsTheMode() {
  QVERIFY(InFreshFolder::write("grammar.txt", "old"));
  QVERIFY(::chmod("grammar.txt", 02640) == 0);
  saveFile("grammar.txt", "new");
  QCOMPARE(contentsOf("grammar.txt"), "new");
  QCOMPARE(statusOf("grammar.txt").st_mode & 07777, 02640u);
}

void FileSavingTest::keepsHardLinks() {
  QVERIFY(InFreshFolder::write("grammar.txt", "old text, longer than the new"));
  QVERIFY(::link("grammar.txt", "other name.txt") == 0);
  const ino_t inode = statusOf("grammar.txt").st_ino;
  saveFile("grammar.txt", "new");
  QCOMPARE(contentsOf("other name.txt"), "new");
  QCOMPARE(statusOf("grammar.txt").st_ino, inode);
  QCOMPARE(statusOf("grammar.txt").st_nlink, nlink_t{2});
  QCOMPARE(filesIn("."), (QStringList{"grammar.txt", "other name.txt"}));
}

void FileSavingTest::followsASymbolicLink() {
  QVERIFY(QDir().mkdir("real"));
  QVERIFY(InFreshFolder::write("real/grammar.txt", "old"));
  QVERIFY(QFile::link("real/grammar.txt", "link.txt"));
  saveFile("link.txt", "new");
  QVERIFY(S_ISLNK(statusOf("link.txt").st_mode));
  QCOMPARE(contentsOf("real/grammar.txt"), "new");
  QCOMPARE(filesIn("real"), QStringList{"grammar.txt"});
}

// Saved by root, a user's file stays the user's.
void FileSavingTest::keepsTheOwner() {
  if (::geteuid() != 0) QSKIP("only root gives a file to another owner");
  QVERIFY(InFreshFolder::write("grammar.txt", "old"));
  QVERIFY(::chown("grammar.txt", 4321, 4322) == 0);
  saveFile("grammar.txt", "new");
  QCOMPARE(contentsOf("grammar.txt"), "new");
  QCOMPARE(statusOf("grammar.txt").st_uid, uid_t{4321});
  QCOMPARE(statusOf("grammar.txt").st_gid, gid_t{4322});
}

// A file of another owner that this user may write is written over,
// never replaced by a file of this user's.
void FileSavingTest::writesInPlaceWhenTheOwnerCannotBeKept() {
  if (::geteuid() != 0) QSKIP("only root makes a file of another owner");
  QVERIFY(InFreshFolder::write("grammar.txt", "old"));
  QVERIFY(::chown("grammar.txt", 4321, 4322) == 0 && ::chmod("grammar.txt", 0666) == 0);
  const ino_t inode = statusOf("grammar.txt").st_ino;
  {
    const WithoutChown asAUserWhoMayNotGiveFilesAway;
    saveFile("grammar.txt", "new");
  }
  QCOMPARE(contentsOf("grammar.txt"), "new");
  QCOMPARE(statusOf("grammar.txt").st_ino, inode);
  QCOMPARE(statusOf("grammar.txt").st_uid, uid_t{4321});
  QCOMPARE(filesIn("."), QStringList{"grammar.txt"});
}

void FileSavingTest::writesInPlaceInAFolderThatTakesNoNewFile() {
  QVERIFY(QDir().mkdir("locked"));
  QVERIFY(InFreshFolder::write("locked/grammar.txt", "S = \"old\" .\n"));
  QVERIFY(QFile::setPermissions("locked", QFile::ReadOwner | QFile::ExeOwner));
  {
    const WithoutFileOverride asAnyUser;
    saveFile("locked/grammar.txt", "S = \"new\" .\n");
  }
  QVERIFY(QFile::setPermissions("locked", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  QCOMPARE(contentsOf("locked/grammar.txt"), "S = \"new\" .\n");
  QCOMPARE(filesIn("locked"), QStringList{"grammar.txt"});
}

void FileSavingTest::leavesAFileThatMayNotBeWritten() {
  QVERIFY(InFreshFolder::write("grammar.txt", "S = \"old\" .\n"));
  QVERIFY(QFile::setPermissions("grammar.txt", QFile::ReadOwner));
  {
    const WithoutFileOverride asAnyUser;
    QVERIFY_THROWS_EXCEPTION(FileFailure, saveFile("grammar.txt", "S = \"new\" .\n"));
  }
  QVERIFY(QFile::setPermissions("grammar.txt", QFile::ReadOwner | QFile::WriteOwner));
  QCOMPARE(contentsOf("grammar.txt"), "S = \"old\" .\n");
  QCOMPARE(filesIn("."), QStringList{"grammar.txt"});
}

QTEST_MAIN(FileSavingTest)
#include "file_saving_test.moc"
