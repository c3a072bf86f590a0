// The user's own files in the real window: opened by Ctrl+O, by a drop on
// the text, as one edit the user can undo; saved by Ctrl+S and
// Ctrl+Shift+S in the encoding they came in; the caption that names the
// file; the question before unsaved changes are closed or replaced; and
// files that cannot be read or written, reported with the text left whole.

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QMimeData>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <memory>

#include "tests/support/without_file_override.h"
#include "tests/window/window_test_support.h"
#include "window/main_window.h"

using gramvik::test::WithoutFileOverride;
using gramvik::window::Dialogs;
using gramvik::window::FileEncoding;
using gramvik::window::TForm1;
using gramvik::window::UnsavedChanges;
using gramvik::window::test::addUnreadableFileRows;
using gramvik::window::test::InFreshFolder;
using gramvik::window::test::linesOf;
using gramvik::window::test::placeUnreadableFile;
using gramvik::window::test::typeText;

namespace {

// Drives a real TForm1 with keys, clicks, drop events and direct calls, and compares its text,
// caption and the bytes on disk. For each test, and each row of a table, init() makes a fresh
// folder and window and replaces the dialogs with functions that log the question in asked_ and
// return an answer from a field. Failure messages are gathered in failures_ in the same way. The
// logs are emptied before each run but the answers are not, so a test that depends on an answer
// has to set it before it acts.
QByteArray contentsOf(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// All the bytes of a literal, NUL bytes included.
template <std::size_t Size>
QByteArray bytesOf(const char (&literal)[Size]) {
  // The array size counts the NUL that ends the literal, so one is taken off: "a\0" is an array of
  // three and gives two bytes. Passing the length keeps NUL bytes inside the literal.
  return QByteArray(literal, Size - 1);
}

}  // namespace

class FilesTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs once, before the first window is made, so that the standard paths already lead to Qt's
  // test locations and not to the user's own.
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
  void init();
  void cleanup();

  void opensAFileInPlaceOfTheText();
  void opensAFileDroppedOnTheText();
  void savesInTheEncodingItCameIn_data();
  void savesInTheEncodingItCameIn();
  void asksBeforeSavingAsUtf8();
  void keepsEveryByteOfAFileSavedUnedited_data();
  void keepsEveryByteOfAFileSavedUnedited();
  void checksTheCharactersQtTakesForLineBreaks();
  void asksForANameWithoutAFile();
  void reportsAFailedSave();
  void reportsAFileThatCannotBeRead_data();
  void reportsAFileThatCannotBeRead();
  void asksBeforeClosingUnsavedChanges_data();
  void asksBeforeClosingUnsavedChanges();
  void closesAtOnceWithNothingOfTheUsers_data();
  void closesAtOnceWithNothingOfTheUsers();
  void letsGoOfTheFileOnNewText();
  void showsAndChecksACtrlZOfTheText();
  void asksBeforeSavingOverAChangedFile();
  void asksBeforeOpeningABinaryFile();
  void asksInARealBox();
  void asksBeforeOpeningOverUnsavedChanges();

 private:
  QString caption() const { return form_->windowTitle(); }
  // The keys go to the text, as when the user has the caret there, and reach the window's
  // shortcuts from that place.
  void press(QKeySequence keys) { QTest::keySequence(form_->Text, keys); }

  std::unique_ptr<InFreshFolder> folder_;
  // Declared after the folder, so that it is also destroyed before it if cleanup() has not run.
  std::unique_ptr<TForm1> form_;
  QStringList failures_;
  // What the dialogs answer, and what they were asked.
  QString fileToOpen_, fileToSave_;
  // Cancel to begin with, so a question no test has prepared for leaves the text alone.
  UnsavedChanges unsavedChanges_ = UnsavedChanges::Cancel;
  bool saveAsUtf8_ = false;
  bool openBinary_ = false;
  bool overwriteChanged_ = false;
  // The questions in the order they came. Tests compare the whole list where they can, which also
  // catches a question too many.
  QStringList asked_;
};

void FilesTest::init() {
  folder_ = std::make_unique<InFreshFolder>();
  // Qt Test uses one object for all functions and rows, so entries from the run before would still
  // be here.
  failures_.clear();
  asked_.clear();
  form_ = std::make_unique<TForm1>();
  form_->setFailureReport([this](const QString& message) { failures_.append(message); });
  Dialogs dialogs;
  // The functions capture this and not the answers, so a test can change an answer at any time
  // before the question comes.
  dialogs.fileToOpen = [this](QWidget*, const QString&) {
    asked_.append("open");
    return fileToOpen_;
  };
  dialogs.fileToSave = [this](QWidget*, const QString&) {
    asked_.append("save as");
    return fileToSave_;
  };
  dialogs.unsavedChanges = [this](QWidget*, const QString& name) {
    // An empty name stands for a text that has no file, logged as "the text".
    asked_.append("unsaved changes in " + (name.isEmpty() ? "the text" : name));
    return unsavedChanges_;
  };
  dialogs.saveAsUtf8 = [this](QWidget*) {
    asked_.append("save as UTF-8");
    return saveAsUtf8_;
  };
  dialogs.openBinary = [this](QWidget*, const QString& name) {
    asked_.append("open binary " + name);
    return openBinary_;
  };
  dialogs.overwriteChanged = [this](QWidget*, const QString& name) {
    asked_.append("overwrite changed " + name);
    return overwriteChanged_;
  };
  form_->setDialogs(dialogs);
  form_->show();
  // Keys and shortcuts need the window active. When this check fails in init(), Qt Test does not
  // run the test function.
  QVERIFY(QTest::qWaitForWindowActive(form_.get()));
}

void FilesTest::cleanup() {
  // The window goes first, while the folder with the file it has open is still there.
  form_.reset();
  folder_.reset();
}

void FilesTest::opensAFileInPlaceOfTheText() {
  // The byte E0 followed by a quotation mark is not valid UTF-8, so the file can be told to be
  // Windows-1251, where E0 is the letter а.
  QVERIFY(InFreshFolder::write("grammar.txt", "S = \"\xe0\" A .\r\n"));
  QTest::keyClicks(form_->Text, "typed");
  fileToOpen_ = "grammar.txt";
  unsavedChanges_ = UnsavedChanges::Discard;
  press(QKeySequence("Ctrl+O"));
  // The order matters: the file is chosen first, and the question about the typed text follows.
  QCOMPARE(asked_, (QStringList{"open", "unsaved changes in the text"}));
  QCOMPARE(form_->Text->toPlainText(), QString::fromUtf8("S = \"а\" A .\n"));
  QCOMPARE(caption(), QString::fromUtf8("grammar.txt — Грамвик БНФ"));
  QCOMPARE(form_->fileFormat().encoding, FileEncoding::Windows1251);
  QCOMPARE(failures_, QStringList{});

  // The star follows the state of the text and not the fact of an edit: undoing the one letter
  // takes it away again.
  QTest::keyClicks(form_->Text, "x");
  QCOMPARE(caption(), QString::fromUtf8("grammar.txt* — Грамвик БНФ"));
  form_->Text->undo();
  QCOMPARE(caption(), QString::fromUtf8("grammar.txt — Грамвик БНФ"));
  // The open is one step to undo.
  form_->Text->undo();
  // Discard lets the typed text be replaced but leaves it in the undo history, so one more undo
  // brings it back.
  QCOMPARE(form_->Text->toPlainText(), "typed");
}

void FilesTest::opensAFileDroppedOnTheText() {
  QVERIFY(InFreshFolder::write("dropped.txt", "S = \"x\" .\n"));
  // The events below hold a pointer to this object and do not own it, so it has to outlive all
  // three.
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QDir::current().absoluteFilePath("dropped.txt"))});
  // The events are sent to the viewport because that is the widget under the mouse in a scrolling
  // editor.
  QWidget* viewport = form_->Text->viewport();
  const QPoint point = viewport->rect().center();
  QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &enter);
  // In a real drag, a drop follows only where the enter and move events were accepted. Events sent
  // by hand skip that rule, so both are checked here.
  QVERIFY(enter.isAccepted());
  QDragMoveEvent move(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &move);
  QVERIFY(move.isAccepted());
  QDropEvent drop(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &drop);
  QCOMPARE(form_->Text->toPlainText(), "S = \"x\" .\n");
  QCOMPARE(caption(), QString::fromUtf8("dropped.txt — Грамвик БНФ"));
}

// Each row gets the same edit, "Я " at the start. It becomes the single byte DF in Windows-1251
// and the two bytes D0 AF in UTF-8, and in the last row it has to land after the byte-order mark.
void FilesTest::savesInTheEncodingItCameIn_data() {
  QTest::addColumn<QByteArray>("before");
  QTest::addColumn<QByteArray>("after");
  QTest::newRow("Windows-1251 with CR LF") << QByteArray("S = \"\xe0\" .\r\n") << QByteArray("\xdf S = \"\xe0\" .\r\n");
  QTest::newRow("UTF-8") << QByteArray("S = \"\xd0\xb0\" .\n") << QByteArray("\xd0\xaf S = \"\xd0\xb0\" .\n");
  QTest::newRow("UTF-8 with a byte-order mark")
      << QByteArray("\xEF\xBB\xBFS = \"\xd0\xb0\" .") << QByteArray("\xEF\xBB\xBF\xd0\xaf S = \"\xd0\xb0\" .");
}

void FilesTest::savesInTheEncodingItCameIn() {
  QFETCH(QByteArray, before);
  QFETCH(QByteArray, after);
  QVERIFY(InFreshFolder::write("grammar.txt", before));
  form_->openFile("grammar.txt");
  form_->Text->moveCursor(QTextCursor::Start);
  typeText(form_->Text, QString::fromUtf8("Я "));
  press(QKeySequence("Ctrl+S"));
  QCOMPARE(contentsOf("grammar.txt"), after);
  QCOMPARE(caption(), QString::fromUtf8("grammar.txt — Грамвик БНФ"));
  // Я exists in each of these encodings, so the save has no reason to ask.
  QCOMPARE(asked_, QStringList{});
  QCOMPARE(failures_, QStringList{});
}

// Nothing is put in as "?": the save asks, and saves as UTF-8 only when
// told to, from then on.
void FilesTest::asksBeforeSavingAsUtf8() {
  QVERIFY(InFreshFolder::write("grammar.txt", "S = \"\xe0\" .\n"));
  form_->openFile("grammar.txt");
  form_->Text->moveCursor(QTextCursor::End);
  // The emoji has no place in Windows-1251, the encoding the file came in, and that is what brings
  // up the question.
  typeText(form_->Text, QString::fromUtf8("T = \"😀\" .\n"));
  saveAsUtf8_ = false;
  // A refused question makes the save return false, and both the file and the star in the caption
  // stay as they were.
  QVERIFY(!form_->saveClick());
  QCOMPARE(asked_, QStringList{"save as UTF-8"});
  QCOMPARE(contentsOf("grammar.txt"), "S = \"\xe0\" .\n");
  QCOMPARE(caption(), QString::fromUtf8("grammar.txt* — Грамвик БНФ"));

  saveAsUtf8_ = true;
  press(QKeySequence("Ctrl+S"));
  QCOMPARE(contentsOf("grammar.txt"), QString::fromUtf8("S = \"а\" .\nT = \"😀\" .\n").toUtf8());
  QCOMPARE(form_->fileFormat().encoding, FileEncoding::Utf8);
  // The file is UTF-8 by now, so this save goes through unasked: the two entries compared at the
  // end come from the two saves before it.
  typeText(form_->Text, QString::fromUtf8("U = \"и\" ."));
  press(QKeySequence("Ctrl+S"));
  QCOMPARE(contentsOf("grammar.txt"), QString::fromUtf8("S = \"а\" .\nT = \"😀\" .\nU = \"и\" .").toUtf8());
  QCOMPARE(asked_, (QStringList{"save as UTF-8", "save as UTF-8"}));
}

// Each row holds bytes that are easily lost between file and editor: characters Qt uses to divide
// lines, line ends of both kinds in one file, a carriage return alone, marks at either end, and
// NUL bytes.
void FilesTest::keepsEveryByteOfAFileSavedUnedited_data() {
  QTest::addColumn<QByteArray>("bytes");
  // Split before "b", which the hex escape would otherwise take as one more digit.
  QTest::newRow("U+2029 inside a line") << QByteArray(
      "S = \"a\xE2\x80\xA9"
      "b\" .\nT = S .\n");
  QTest::newRow("U+FDD0 and U+FDD1") << QByteArray("S = \"\xEF\xB7\x90\" | \"\xEF\xB7\x91\" .");
  QTest::newRow("mixed line ends") << QByteArray("A = \"a\" .\r\nB = A .\nC = B .\r\n\nD = C .\n");
  QTest::newRow("a lone CR") << QByteArray("A = \"a\" .\rB = A .\r\n\r");
  QTest::newRow("a byte-order mark") << QByteArray("\xEF\xBB\xBFS = \"\xD0\xB0\" .\r\n");
  QTest::newRow("a Ctrl-Z last") << QByteArray("S = \"\xe0\" .\r\n\x1a");
  // Built with bytesOf() since a QByteArray made from the bare literal would stop at the first
  // NUL.
  QTest::newRow("NUL bytes") << bytesOf("S = \"\0\" .\n\0");
  QTest::newRow("all of them") << bytesOf("\xEF\xBB\xBF\rS = \"\xE2\x80\xA9\xEF\xB7\x90\0\" .\r\nT = S .\n\r\x1a");
}

void FilesTest::keepsEveryByteOfAFileSavedUnedited() {
  QFETCH(QByteArray, bytes);
  QVERIFY(InFreshFolder::write("grammar.txt", bytes));
  // Rows with NUL bytes can bring up the question about binary files. With yes as the answer, each
  // row gets as far as the save.
  openBinary_ = true;
  form_->openFile("grammar.txt");
  QCOMPARE(form_->filePath(), QDir::current().absoluteFilePath("grammar.txt"));
  press(QKeySequence("Ctrl+S"));
  QCOMPARE(contentsOf("grammar.txt"), bytes);
  QCOMPARE(failures_, QStringList{});
  // Also after an edit of another line, put back.
  form_->Text->moveCursor(QTextCursor::End);
  // Adds a line end and an X, and the two backspaces take away the X and then the line end. The
  // text is what it was, but by way of edits, and the save must still find every special byte,
  // such as the Ctrl-Z after the last line.
  typeText(form_->Text, "\nX");
  QTest::keyClick(form_->Text, Qt::Key_Backspace);
  QTest::keyClick(form_->Text, Qt::Key_Backspace);
  QVERIFY(form_->saveClick());
  QCOMPARE(contentsOf("grammar.txt"), bytes);
}

// They are characters of their line for the check as for gramvik-check: a
// carriage return that ends no line is dropped, and the rest are
// characters of class other, in a terminal as any other. A fault after one
// is marked where it is in the text.
void FilesTest::checksTheCharactersQtTakesForLineBreaks() {
  QVERIFY(InFreshFolder::write("grammar.txt", "S = \"a\xE2\x80\xA9\xEF\xB7\x90\xEF\xB7\x91\" .\r\nT =\r S .\r\n"));
  form_->openFile("grammar.txt");
  // Two line ends make three blocks, the last one empty. A U+2029 put into the document as it is
  // would have started a fourth.
  QCOMPARE(form_->Text->document()->blockCount(), 3);
  QTest::mouseClick(form_->Relay, Qt::LeftButton);
  QCOMPARE(linesOf(*form_->Error), QStringList{});
  QCOMPARE(form_->ListBox1->items(), QStringList{QString::fromUtf8("a\u2029\uFDD0\uFDD1")});
  QCOMPARE(form_->ListBox2->items(), (QStringList{"S", "T"}));

  // The check drops the carriage return and so sees the faulty 1 at unit 4, but in the document
  // the return takes up unit 3 and the 1 is at 5. The caret position compared below shows that the
  // place was counted in the text and not in what the check read.
  QVERIFY(InFreshFolder::write("faulty.txt", "S =\r 1 .\n"));
  unsavedChanges_ = UnsavedChanges::Discard;
  form_->openFile("faulty.txt");
  QTest::mouseClick(form_->Relay, Qt::LeftButton);
  QCOMPARE(linesOf(*form_->Error), QStringList{QString::fromUtf8("Строка (1): Некорректный символ в правой части.")});
  form_->Error->moveCursor(QTextCursor::Start);
  QTest::keyClick(form_->Error, Qt::Key_Return);
  QCOMPARE(form_->Text->textCursor().position(), 5);
}

// A new text is saved in Windows-1251, like example.txt; Ctrl+Shift+S asks
// for a name even when there is a file.
void FilesTest::asksForANameWithoutAFile() {
  typeText(form_->Text, QString::fromUtf8("S = \"а\" ."));
  // An empty name is what a cancelled dialog returns: nothing is saved, and the text still has no
  // file.
  fileToSave_ = "";
  press(QKeySequence("Ctrl+S"));
  QCOMPARE(asked_, QStringList{"save as"});
  QCOMPARE(caption(), QString::fromUtf8("Грамвик БНФ"));
  fileToSave_ = "new.txt";
  press(QKeySequence("Ctrl+S"));
  QCOMPARE(contentsOf("new.txt"), "S = \"\xe0\" .");
  QCOMPARE(caption(), QString::fromUtf8("new.txt — Грамвик БНФ"));
  fileToSave_ = "copy.txt";
  // The text has the file new.txt by now, so a plain save would not ask. After this one the window
  // goes on with copy.txt.
  press(QKeySequence("Ctrl+Shift+S"));
  QCOMPARE(contentsOf("copy.txt"), "S = \"\xe0\" .");
  QCOMPARE(form_->filePath(), QDir::current().absoluteFilePath("copy.txt"));
  QCOMPARE(asked_, (QStringList{"save as", "save as", "save as"}));
}

void FilesTest::reportsAFailedSave() {
  QVERIFY(QDir().mkdir("locked"));
  QVERIFY(InFreshFolder::write("locked/grammar.txt", "S = \"old\" .\n"));
  form_->openFile("locked/grammar.txt");
  // The caret is at the start after a file is opened, so the typed rule comes before the old one
  // in the text compared at the end.
  typeText(form_->Text, "T = \"new\" .\n");
  QVERIFY(QFile::setPermissions("locked/grammar.txt", QFile::ReadOwner));
  // The file and its folder both have to refuse: a file in a folder that takes no new file can
  // still be written in place, and a read-only file could be replaced by a new one where the
  // folder allows it.
  QVERIFY(QFile::setPermissions("locked", QFile::ReadOwner | QFile::ExeOwner));
  {
    const WithoutFileOverride asAnyUser;
    press(QKeySequence("Ctrl+S"));
  }
  // Put back before the first comparison, since a failed one leaves the function and the fresh
  // folder would then be left with a locked folder inside.
  QVERIFY(QFile::setPermissions("locked", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  QCOMPARE(failures_.size(), 1);
  // In Russian, naming the file once.
  QCOMPARE(failures_.front(),
           QDir::current().absoluteFilePath("locked/grammar.txt") + QString::fromUtf8(": нет доступа"));
  QCOMPARE(contentsOf("locked/grammar.txt"), "S = \"old\" .\n");
  QCOMPARE(caption(), QString::fromUtf8("grammar.txt* — Грамвик БНФ"));
  QCOMPARE(form_->Text->toPlainText(), "T = \"new\" .\nS = \"old\" .\n");
}

void FilesTest::reportsAFileThatCannotBeRead_data() { addUnreadableFileRows(); }

void FilesTest::reportsAFileThatCannotBeRead() {
  QFETCH(QString, setup);
  QFETCH(QString, path);
  QFETCH(QString, failure);
  QVERIFY(placeUnreadableFile(setup));
  QTest::keyClicks(form_->Text, "typed");
  // Taken before the attempt so that the last comparison can show that a failed open adds no step
  // to the undo history, not even one that changes nothing.
  const int undoSteps = form_->Text->document()->availableUndoSteps();
  fileToOpen_ = path;
  {
    // The guard covers the open alone and ends before the comparisons.
    const WithoutFileOverride asAnyUser;
    press(QKeySequence("Ctrl+O"));
  }
  QCOMPARE(failures_, QStringList{failure});
  QCOMPARE(form_->Text->toPlainText(), "typed");
  QCOMPARE(caption(), QString::fromUtf8("Грамвик БНФ"));
  QCOMPARE(form_->Text->document()->availableUndoSteps(), undoSteps);
}

// The last column is what the file holds afterwards. An empty array there means that no file may
// exist, as when a text without a file is discarded.
void FilesTest::asksBeforeClosingUnsavedChanges_data() {
  QTest::addColumn<bool>("withAFile");
  QTest::addColumn<UnsavedChanges>("answer");
  QTest::addColumn<bool>("closed");
  QTest::addColumn<QByteArray>("file");
  QTest::newRow("save") << true << UnsavedChanges::Save << true << QByteArray("xS = \"a\" .\n");
  QTest::newRow("discard") << true << UnsavedChanges::Discard << true << QByteArray("S = \"a\" .\n");
  QTest::newRow("cancel") << true << UnsavedChanges::Cancel << false << QByteArray("S = \"a\" .\n");
  QTest::newRow("save a text of no file, under the name asked for")
      << false << UnsavedChanges::Save << true << QByteArray("x");
  QTest::newRow("discard a text of no file") << false << UnsavedChanges::Discard << true << QByteArray();
  QTest::newRow("cancel with a text of no file") << false << UnsavedChanges::Cancel << false << QByteArray();
}

void FilesTest::asksBeforeClosingUnsavedChanges() {
  QFETCH(bool, withAFile);
  QFETCH(UnsavedChanges, answer);
  QFETCH(bool, closed);
  QFETCH(QByteArray, file);
  QVERIFY(InFreshFolder::write("grammar.txt", "S = \"a\" .\n"));
  // The file to look at in the end: the one opened, or the name the save dialog gives out for a
  // text without a file.
  const QString saved = withAFile ? "grammar.txt" : "new.txt";
  if (withAFile) form_->openFile("grammar.txt");
  // Unchanged, it closes without a question.
  QVERIFY(form_->close());
  QCOMPARE(asked_, QStringList{});
  // close() hides the window but form_ still owns it, so the same window can be shown again and
  // used for the second half.
  form_->show();
  QTest::keyClicks(form_->Text, "x");
  unsavedChanges_ = answer;
  fileToSave_ = "new.txt";
  QTest::mouseClick(form_->Button1, Qt::LeftButton);
  // Saving a text without a file adds "save as" as a second question, so the first entry alone is
  // compared. value(0) gives an empty string when nothing was asked, where an index would go out
  // of range.
  QCOMPARE(asked_.value(0), withAFile ? "unsaved changes in grammar.txt" : "unsaved changes in the text");
  QCOMPARE(form_->isVisible(), !closed);
  // The existence test comes first because contentsOf() returns "(unreadable)" for a missing file,
  // which would not match the empty array.
  QCOMPARE(QFile::exists(saved) ? contentsOf(saved) : QByteArray(), file);
}

// The words of a row are steps carried out from left to right, and the flag tells whether closing
// must ask after the last one. "type new undo" asks, for instance, because the undo brings the
// typed text back.
void FilesTest::closesAtOnceWithNothingOfTheUsers_data() {
  QTest::addColumn<QString>("steps");
  QTest::addColumn<bool>("asked");
  QTest::newRow("the example alone") << "example" << false;
  QTest::newRow("the example twice") << "example example" << false;
  QTest::newRow("typed, then taken away") << "type erase" << false;
  QTest::newRow("typed, then a new text") << "type new" << false;
  QTest::newRow("a new text, then the example") << "new example" << false;
  QTest::newRow("typed after the example") << "example type" << true;
  QTest::newRow("the example after what was typed") << "type example" << true;
  QTest::newRow("a new text undone") << "type new undo" << true;
}

// "Пример" appends to a text as before, and a text that holds only what it
// appended, or nothing, is the example's, not the user's.
void FilesTest::closesAtOnceWithNothingOfTheUsers() {
  QFETCH(QString, steps);
  QFETCH(bool, asked);
  QVERIFY(InFreshFolder::write("example.txt", "A = \"a\" .\r\n"));
  for (const QString& step : steps.split(' ')) {
    if (step == "example") QTest::mouseClick(form_->Button2, Qt::LeftButton);
    if (step == "type") QTest::keyClicks(form_->Text, "S = A .");
    if (step == "erase") form_->Text->clear();
    if (step == "new") QTest::mouseClick(form_->Create, Qt::LeftButton);
    if (step == "undo") form_->Text->undo();
  }
  // With Cancel the window stays open exactly when it asked, so its visibility can be compared
  // with the same flag as the log.
  unsavedChanges_ = UnsavedChanges::Cancel;
  QTest::mouseClick(form_->Button1, Qt::LeftButton);
  QCOMPARE(asked_, asked ? QStringList{"unsaved changes in the text"} : QStringList{});
  QCOMPARE(form_->isVisible(), asked);
  QCOMPARE(failures_, QStringList{});
}

// After "Новый текст" the text is no longer the file's: a save asks for a
// name and leaves the file alone.
void FilesTest::letsGoOfTheFileOnNewText() {
  QVERIFY(InFreshFolder::write("a.txt", "S = \"a\" .\n"));
  form_->openFile("a.txt");
  QTest::mouseClick(form_->Create, Qt::LeftButton);
  QCOMPARE(caption(), QString::fromUtf8("Грамвик БНФ"));
  QCOMPARE(form_->filePath(), "");
  typeText(form_->Text, QString::fromUtf8("T = \"б\" ."));
  // A text without a file gets no star, typed into or not. The star goes with a file name.
  QCOMPARE(caption(), QString::fromUtf8("Грамвик БНФ"));
  // The cancelled dialog shows that the save asked for a name and did not fall back on a.txt,
  // whose contents are compared next.
  fileToSave_ = "";
  press(QKeySequence("Ctrl+S"));
  QCOMPARE(asked_, QStringList{"save as"});
  QCOMPARE(contentsOf("a.txt"), "S = \"a\" .\n");
  fileToSave_ = "b.txt";
  press(QKeySequence("Ctrl+S"));
  // A new text is saved in Windows-1251, whatever the file before it was.
  QCOMPARE(contentsOf("b.txt"), "T = \"\xe1\" .");
  QCOMPARE(contentsOf("a.txt"), "S = \"a\" .\n");
}

// Only a Ctrl-Z that is the file's last byte is the end-of-file mark: any
// other is a character of its line, shown, checked like any character of
// the class other, and saved where it stands.
void FilesTest::showsAndChecksACtrlZOfTheText() {
  // One Ctrl-Z starts the second line and the other is the last byte of the file. The first has to
  // appear in the text and the other must not, although both follow a line end.
  QVERIFY(InFreshFolder::write("grammar.txt", "S = \"a\" .\r\n\x1aT = \"b\" .\r\n\x1a"));
  form_->openFile("grammar.txt");
  QCOMPARE(form_->Text->toPlainText(), "S = \"a\" .\n\x1aT = \"b\" .\n");
  QTest::mouseClick(form_->Relay, Qt::LeftButton);
  QCOMPARE(linesOf(*form_->Error), QStringList{QString::fromUtf8("Строка (2): Некорректный символ в левой части.")});
  form_->Text->moveCursor(QTextCursor::End);
  typeText(form_->Text, "U = \"c\" .\n");
  press(QKeySequence("Ctrl+S"));
  // The new rule goes in before the final Ctrl-Z, which is put back at the very end, and its line
  // end is written as CR LF like those of the lines above.
  QCOMPARE(contentsOf("grammar.txt"), "S = \"a\" .\r\n\x1aT = \"b\" .\r\nU = \"c\" .\r\n\x1a");
  QCOMPARE(asked_, QStringList{});
}

// The window tells its own saves from those of others: a file changed on
// disk since it was read is written over only when the user says so.
void FilesTest::asksBeforeSavingOverAChangedFile() {
  QVERIFY(InFreshFolder::write("grammar.txt", "S = \"a\" .\n"));
  form_->openFile("grammar.txt");
  typeText(form_->Text, "T = S .\n");
  // The second of these saves finds the file changed since it was opened, but by the window
  // itself. It must ask nothing, so each save has to renew what the window compares the file with.
  press(QKeySequence("Ctrl+S"));
  typeText(form_->Text, "U = S .\n");
  press(QKeySequence("Ctrl+S"));
  QCOMPARE(asked_, QStringList{});

  // Written past the window, as another program would do it. The window learns of it at the next
  // save.
  QVERIFY(InFreshFolder::write("grammar.txt", "S = \"from another program\" .\n"));
  typeText(form_->Text, "V = S .\n");
  overwriteChanged_ = false;
  QVERIFY(!form_->saveClick());
  QCOMPARE(asked_, QStringList{"overwrite changed grammar.txt"});
  QCOMPARE(contentsOf("grammar.txt"), "S = \"from another program\" .\n");
  QCOMPARE(caption(), QString::fromUtf8("grammar.txt* — Грамвик БНФ"));

  overwriteChanged_ = true;
  QVERIFY(form_->saveClick());
  // A yes replaces the whole file with the text of the window, and nothing of the other program's
  // version is merged in. The rules stand in this order because each was typed at the caret, ahead
  // of the line the file began with.
  QCOMPARE(contentsOf("grammar.txt"), "T = S .\nU = S .\nV = S .\nS = \"a\" .\n");
  asked_.clear();
  // Once written over, the file counts as the window's own again, so saving a second time brings
  // no question.
  QVERIFY(form_->saveClick());
  QCOMPARE(asked_, QStringList{});

  // A file taken away is changed too.
  QVERIFY(QFile::remove("grammar.txt"));
  overwriteChanged_ = false;
  QVERIFY(!form_->saveClick());
  QCOMPARE(asked_, QStringList{"overwrite changed grammar.txt"});
  // A refusal must not bring the file back: the save stops before it writes anything.
  QVERIFY(!QFile::exists("grammar.txt"));
}

void FilesTest::asksBeforeOpeningABinaryFile() {
  // The length is needed for the NUL: nine characters of the rule, a line end and three control
  // bytes make 13.
  const QByteArray binary("S = \"a\" .\n\0\x01\x02", 13);
  QVERIFY(InFreshFolder::write("binary.txt", binary));
  QTest::keyClicks(form_->Text, "typed");
  openBinary_ = false;
  form_->openFile("binary.txt");
  // This question comes ahead of the one about the typed text. After a no, the open ends there,
  // and the log holds this single entry.
  QCOMPARE(asked_, QStringList{"open binary binary.txt"});
  QCOMPARE(form_->Text->toPlainText(), "typed");
  QCOMPARE(caption(), QString::fromUtf8("Грамвик БНФ"));

  openBinary_ = true;
  // With yes the open goes on and would replace "typed", so the question about unsaved changes
  // needs its answer too.
  unsavedChanges_ = UnsavedChanges::Discard;
  form_->openFile("binary.txt");
  QCOMPARE(form_->Text->toPlainText(), QString::fromLatin1(binary.constData(), binary.size()));
  QCOMPARE(caption(), QString::fromUtf8("binary.txt — Грамвик БНФ"));
}

// The window's own box, not the test's answers: its title, text and three
// buttons, of which the test clicks "Отмена".
void FilesTest::asksInARealBox() {
  QVERIFY(InFreshFolder::write("grammar.txt", "S = \"a\" .\n"));
  form_->setDialogs(gramvik::window::standardDialogs());
  form_->openFile("grammar.txt");
  QTest::keyClicks(form_->Text, "x");
  QString title, text;
  QStringList buttons;
  // close() does not return until the box is answered, so the click has to come from a timer that
  // runs in the box's own event loop. It polls because the box is not there yet when the timer
  // starts.
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    title = box->windowTitle();
    text = box->text();
    // All labels are gathered before the loop that clicks, since the click ends the box.
    for (QAbstractButton* button : box->buttons()) buttons.append(button->text());
    for (QAbstractButton* button : box->buttons())
      if (button->text() == QString::fromUtf8("Отмена")) button->click();
    // Without the stop, another tick while the box was still up would add the labels a second
    // time.
    poll.stop();
  });
  poll.start();
  // "Отмена" has to refuse the close, so the call returns false and the window stays visible with
  // the file unwritten.
  QVERIFY(!form_->close());
  QCOMPARE(title, "Gramvik");
  QCOMPARE(text, QString::fromUtf8("Сохранить изменения в файле «grammar.txt»?"));
  // The order of buttons in a message box depends on the platform's style, so the labels are
  // compared in sorted order.
  buttons.sort();
  QCOMPARE(buttons, (QStringList{QString::fromUtf8("Не сохранять"), QString::fromUtf8("Отмена"),
                                 QString::fromUtf8("Сохранить")}));
  QVERIFY(form_->isVisible());
  QCOMPARE(contentsOf("grammar.txt"), "S = \"a\" .\n");
}

void FilesTest::asksBeforeOpeningOverUnsavedChanges() {
  QVERIFY(InFreshFolder::write("first.txt", "S = \"a\" .\n"));
  QVERIFY(InFreshFolder::write("second.txt", "T = \"b\" .\n"));
  form_->openFile("first.txt");
  QTest::keyClicks(form_->Text, "x");
  unsavedChanges_ = UnsavedChanges::Cancel;
  form_->openFile("second.txt");
  QCOMPARE(asked_, QStringList{"unsaved changes in first.txt"});
  // After Cancel the text still belongs to first.txt and keeps the typed x. The second file has
  // left no trace in it.
  QCOMPARE(form_->Text->toPlainText(), "xS = \"a\" .\n");
  unsavedChanges_ = UnsavedChanges::Discard;
  form_->openFile("second.txt");
  QCOMPARE(form_->Text->toPlainText(), "T = \"b\" .\n");
  QCOMPARE(caption(), QString::fromUtf8("second.txt — Грамвик БНФ"));
  // Discard drops the x for good as far as the disk goes: the first file must not be saved on the
  // way to the second.
  QCOMPARE(contentsOf("first.txt"), "S = \"a\" .\n");
}

QTEST_MAIN(FilesTest)
#include "files_test.moc"
