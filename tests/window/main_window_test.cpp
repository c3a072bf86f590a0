// The window driven as a user drives it: its layout, the focus, the keys,
// the four commands through real clicks, and the failure box.
#include <unistd.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cerrno>
#include <memory>
#include <new>
#include <stdexcept>

#include "tests/support/allocation_hook.h"
#include "tests/support/without_file_override.h"
#include "tests/window/window_test_support.h"
#include "window/failure_box.h"
#include "window/main_window.h"
#include "window/qt_russian.h"

using gramvik::test::WithoutFileOverride;
using gramvik::window::TForm1;
using gramvik::window::test::InFreshFolder;
using gramvik::window::test::linesOf;
using gramvik::window::test::openDescriptorsTo;
using gramvik::window::test::placeExample;
using gramvik::window::test::readFailingAfter16Bytes;

namespace {

// What a failure box showed before the test closed it with OK.
struct SeenBox {
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  // Tells a box that came with an empty text from no box at all; the "empty" row of
  // showsAFailureInTheErrorBox needs the difference.
  bool seen = false;
};

// Watches for the modal box the next command opens, notes what it shows and
// presses its OK button, so that the test goes on.
class BoxCloser {
 public:
  // A modal box keeps its caller waiting while events still run, so a timer can reach it from
  // inside. The closer has to exist before the command that opens the box, or nothing would press
  // OK and the test would hang.
  BoxCloser() {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      // No message box is up yet; the timer keeps running and looks again 10 ms later.
      if (!box) return;
      // Noted before the click, since the box may be gone once its button has been pressed.
      seen_ = {box->windowTitle(), box->text(), box->icon(), box->standardButtons(), true};
      box->button(QMessageBox::Ok)->click();
      // One box per closer: a later one would otherwise overwrite what was seen.
      timer_.stop();
    });
    timer_.start();
  }
  const SeenBox& seen() const { return seen_; }

 private:
  QTimer timer_;
  SeenBox seen_;
};

}  // namespace

// Qt Test runs the private slots in the order they are declared, with init() before and cleanup()
// after each data row. A slot whose name ends in _data supplies the rows of the test it is named
// after. Every row thus starts with a new window and an empty list of failures, and no test may
// rely on what another left behind.
class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void standsWhereItStarts();
  void placesEachControl_data();
  void placesEachControl();
  void keepsTheControlsWhenResized();
  void setsUpTheAreasAndLists();
  void movesTheFocusInTabOrder();
  void clicksOnlyTheFocusedButton();

  void checksTheGrammar_data();
  void checksTheGrammar();
  void checksOnItsKeys_data();
  void checksOnItsKeys();
  void namesTheKeysOfItsCommands();
  void speaksRussianInQtsOwnTexts();
  void leavesTheTextAsItWas_data();
  void leavesTheTextAsItWas();
  void reportsMemoryRunningOutInACheck();
  void forgetsWhatWasTypedIntoErrors();
  void emptiesAllAreasOnNewText();

  void appendsTheExample();
  void reportsALoaderFailure_data();
  void reportsALoaderFailure();

  void addsAFullStopToAFailure_data();
  void addsAFullStopToAFailure();
  void showsAFailureInTheErrorBox_data();
  void showsAFailureInTheErrorBox();
  void reportsMemoryRunningOut();

  void endsTheEventLoop_data();
  void endsTheEventLoop();

 private:
  void fillAllFiveAreas();
  // The rows of ListBox1, ListBox2 and ListBox3.
  QList<QStringList> listBoxRows() const {
    return {form_->ListBox1->items(), form_->ListBox2->items(), form_->ListBox3->items()};
  }
  // Three empty lists, to compare with listBoxRows() where no table may show anything.
  const QList<QStringList> NoRows{{}, {}, {}};

  std::unique_ptr<TForm1> form_;
  // The messages form_ reported in the current row. They are collected here in place of a modal
  // box, which would stop the test.
  QStringList failures_;
};

// The report is replaced before the window shows, so that no command can open a real box. The
// lambda holds this, which outlives form_.
void MainWindowTest::init() {
  failures_.clear();
  form_ = std::make_unique<TForm1>();
  form_->setFailureReport([this](const QString& message) { failures_.append(message); });
  form_->show();
  // Focus and key tests need the active window: QApplication::focusWidget() is null while no
  // window of the program has the focus.
  QVERIFY(QTest::qWaitForWindowActive(form_.get()));
}

void MainWindowTest::cleanup() { form_.reset(); }

// Puts something into each area, so that a test can see it being emptied. "if" is there for
// ListBox3: a one-letter terminal such as "x" does not count as a service word.
void MainWindowTest::fillAllFiveAreas() {
  form_->Text->setPlainText("S = \"if\" A .\nA = \"x\" .");
  QTest::mouseClick(form_->Relay, Qt::LeftButton);
  // The grammar has no faults and leaves the error area empty, and a check replaces what stands
  // there, so this comes after the click.
  form_->Error->setPlainText("typed into the error area");
  QVERIFY(!form_->ListBox1->items().isEmpty() && !form_->ListBox2->items().isEmpty());
  QVERIFY(!form_->ListBox3->items().isEmpty());
}

void MainWindowTest::standsWhereItStarts() {
  QCOMPARE(form_->windowTitle(), QString::fromUtf8("Грамвик БНФ"));
  // The window system may place the window some time after show(), so the comparison is repeated
  // until it holds or times out. The rectangle includes the window's frame.
  QTRY_COMPARE(form_->frameGeometry(), QRect(189, 121, 696, 432));
  QCOMPARE(form_->Text->toPlainText(), "");
  QCOMPARE(form_->Error->toPlainText(), "");
  QCOMPARE(listBoxRows(), NoRows);
  QCOMPARE(QApplication::focusWidget(), form_->Text);
}

void MainWindowTest::placesEachControl_data() {
  QTest::addColumn<QRect>("place");
  QTest::addColumn<QString>("caption");
  // The row's name is also the object name by which placesEachControl() finds the control, so the
  // two must stay the same. Controls without a caption leave the last argument out.
  const auto row = [](const char* name, int left, int top, int width, int height, const char* caption = "") {
    QTest::newRow(name) << QRect(left, top, width, height) << QString::fromUtf8(caption);
  };
  row("Text", 24, 48, 249, 241);
  row("Relay", 392, 320, 137, 25, "Распознать");
  row("Create", 392, 360, 137, 25, "Новый текст");
  row("Error", 24, 320, 361, 73);
  row("ListBox1", 288, 48, 201, 121);
  row("ListBox2", 496, 48, 185, 121);
  row("ListBox3", 296, 192, 385, 97);
  row("Button1", 544, 360, 137, 25, "Exit");
  row("Button2", 544, 320, 137, 25, "Пример");
  // A label sizes itself to its text; the width is that of its caption.
  row("Label1", 88, 24, 0, 13, "Программа:");
  row("Label2", 336, 24, 0, 13, "Таблица терминалов");
  row("Label3", 512, 24, 0, 13, "Таблица нетерминалов");
  row("Label4", 408, 176, 0, 13, "Таблица служебных слов");
  row("Label5", 40, 304, 0, 13, "Ошибки");
}

void MainWindowTest::placesEachControl() {
  QFETCH(QRect, place);
  QFETCH(QString, caption);
  const auto* control = form_->findChild<QWidget*>(QTest::currentDataTag());
  QVERIFY(control);
  QCOMPARE(control->parentWidget(), form_.get());
  // Labels are checked apart and return early: their width depends on the font, so the 0 in their
  // rows is not compared. The label only has to be wide enough for its caption.
  if (const auto* label = qobject_cast<const QLabel*>(control)) {
    QCOMPARE(label->text(), caption);
    QCOMPARE(label->pos(), place.topLeft());
    QCOMPARE(label->height(), place.height());
    QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(caption));
    QCOMPARE(label->focusPolicy(), Qt::NoFocus);
    return;
  }
  QCOMPARE(control->geometry(), place);
  // The text areas and list boxes end here; their empty caption is not compared with anything.
  if (const auto* button = qobject_cast<const QPushButton*>(control)) QCOMPARE(button->text(), caption);
}

void MainWindowTest::keepsTheControlsWhenResized() {
  QList<QRect> before;
  // Direct children only: scroll bars and viewports inside the areas are laid out by their own
  // parents and are not the form's to place.
  const QList<QWidget*> controls = form_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  for (const QWidget* control : controls) before.append(control->geometry());
  form_->resize(900, 700);
  // Resizing and maximizing go through the window system and may take effect later, hence the
  // waiting forms of the checks.
  QTRY_COMPARE(form_->size(), QSize(900, 700));
  form_->showMaximized();
  QTRY_VERIFY(form_->isMaximized());
  for (qsizetype i = 0; i < controls.size(); ++i) QCOMPARE(controls[i]->geometry(), before[i]);
}

void MainWindowTest::setsUpTheAreasAndLists() {
  QCOMPARE(form_->font().pixelSize(), 11);
  QCOMPARE(form_->Text->font(), form_->font());
  // The element type is written out so that both pointers convert to the common base class.
  for (const auto* area : std::initializer_list<const gramvik::window::TextArea*>{form_->Text, form_->Error}) {
    QCOMPARE(area->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(area->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QVERIFY(!area->isReadOnly());
  }
  for (auto* list : {form_->ListBox1, form_->ListBox2, form_->ListBox3}) {
    // sizeHintForRow() gives -1 for a row that does not exist, so the list needs items before its
    // row height can be measured.
    list->setItems({"a", "b", "c"});
    QCOMPARE(list->sizeHintForRow(0), 13);
    QCOMPARE(list->selectionMode(), QAbstractItemView::SingleSelection);
  }
}

void MainWindowTest::movesTheFocusInTabOrder() {
  form_->Text->setPlainText("S = \"x\" .");
  form_->Error->setPlainText("e");
  QStringList order;
  // Nine controls take the focus; the tenth entry shows that Tab leads from the last one back to
  // Text.
  for (int i = 0; i < 10; ++i) {
    QWidget* focused = QApplication::focusWidget();
    QVERIFY(focused);
    order.append(focused->objectName());
    QTest::keyClick(focused, Qt::Key_Tab);
  }
  QCOMPARE(order, (QStringList{"Text", "Relay", "Create", "Error", "ListBox1", "ListBox2", "ListBox3", "Button1",
                               "Button2", "Text"}));
  // Tab must move the focus out of the text areas and not be typed into them.
  QCOMPARE(form_->Text->toPlainText(), "S = \"x\" .");
  QCOMPARE(form_->Error->toPlainText(), "e");
}

void MainWindowTest::clicksOnlyTheFocusedButton() {
  // A QSignalSpy cannot be copied, which the list would need, so it holds shared pointers. The
  // counts come in the order Relay, Create, Button1, Button2.
  QList<std::shared_ptr<QSignalSpy>> clicks;
  for (auto* button : {form_->Relay, form_->Create, form_->Button1, form_->Button2})
    clicks.append(std::make_shared<QSignalSpy>(button, &QPushButton::clicked));
  const auto clickCounts = [&clicks] {
    QList<qsizetype> counts;
    for (const auto& spy : clicks) counts.append(spy->count());
    return counts;
  };

  // In a dialog, Return could press a default button and Escape could close the window. Here
  // Return is an ordinary line break in the text and Escape does nothing.
  QTest::keyClick(form_->Text, Qt::Key_Return);
  QTest::keyClick(form_->Text, Qt::Key_Escape);
  QCOMPARE(clickCounts(), (QList<qsizetype>{0, 0, 0, 0}));
  QCOMPARE(form_->Text->toPlainText(), "\n");

  form_->Relay->setFocus();
  QTest::keyClick(form_->Relay, Qt::Key_Return);
  QTest::keyClick(form_->Relay, Qt::Key_Escape);
  form_->Create->setFocus();
  QTest::keyClick(form_->Create, Qt::Key_Space);
  QTest::keyClick(form_->Create, Qt::Key_Enter);
  // Relay counts Return but not Escape, which makes 1; Create counts Space and the keypad's Enter,
  // which makes 2. The buttons without the focus stay at 0.
  QCOMPARE(clickCounts(), (QList<qsizetype>{1, 2, 0, 0}));
}

// The lists are expected in order of first appearance and without repeats. A fault in a line
// leaves all three tables empty, while an undefined name is reported and the tables are still
// filled.
void MainWindowTest::checksTheGrammar_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QStringList>("errors");
  QTest::addColumn<QStringList>("terminals");
  QTest::addColumn<QStringList>("nonterminals");
  QTest::addColumn<QStringList>("serviceWords");
  const auto utf8 = [](const char* text) { return QString::fromUtf8(text); };

  QTest::newRow("empty text") << "" << QStringList{} << QStringList{} << QStringList{} << QStringList{};
  QTest::newRow("every used name defined")
      << "Expr = Term { \"+\" Term } .\nTerm = Factor { \"*\" Factor } .\nFactor = \"x\" | \"(\" Expr \")\" .\n"
      << QStringList{} << QStringList{"+", "*", "x", "(", ")"} << QStringList{"Expr", "Term", "Factor"}
      << QStringList{};
  // A and B are used but never defined, so they appear as errors and not among the nonterminals,
  // which hold just S.
  QTest::newRow("undefined names, tables shown all the same")
      << "S = A \"if\" B ." << QStringList{utf8("Нетерминал \"A\" не определен"), utf8("Нетерминал \"B\" не определен")}
      << QStringList{"if"} << QStringList{"S"} << QStringList{"if"};
  QTest::newRow("a skipped line is counted")
      << "A = B .\n\nC = \"x ." << QStringList{utf8("Строка (3): Лишние или отсутствующие кавычки.")} << QStringList{}
      << QStringList{} << QStringList{};
  // The rule has over 300 characters and wraps in an area 249 pixels wide. Its terminal occurs 30
  // times and is listed once.
  QTest::newRow("a rule wider than the area is one line")
      << "Rule = " + QString("\"terminal\" ").repeated(30) + "." << QStringList{} << QStringList{"terminal"}
      << QStringList{"Rule"} << QStringList{"terminal"};
  QTest::newRow("a line after a rule that wraps keeps its number")
      << "Rule = " + QString("\"terminal\" ").repeated(30) + ".\nS = 1 ."
      << QStringList{utf8("Строка (2): Некорректный символ в правой части.")} << QStringList{} << QStringList{}
      << QStringList{};
  // The text is read as the document holds it: a no-break space stays one,
  // a line separator stays inside its line.
  QTest::newRow("a no-break space is no blank")
      << utf8("S = \u00A0\"x\" .") << QStringList{utf8("Строка (1): Некорректный символ в правой части.")}
      << QStringList{} << QStringList{} << QStringList{};
  QTest::newRow("a line separator ends no line") << utf8("S = \"x\"\u2028 .\nA = 1 .")
                                                 << QStringList{utf8("Строка (1): Некорректный символ в правой части."),
                                                                utf8("Строка (2): Некорректный символ в правой части.")}
                                                 << QStringList{} << QStringList{} << QStringList{};
  QTest::newRow("empty lines at the end") << "S = \"x\" .\n\n\n"
                                          << QStringList{} << QStringList{"x"} << QStringList{"S"} << QStringList{};
}

void MainWindowTest::checksTheGrammar() {
  QFETCH(QString, text);
  QFETCH(QStringList, errors);
  QFETCH(QStringList, terminals);
  QFETCH(QStringList, nonterminals);
  QFETCH(QStringList, serviceWords);
  form_->Text->setPlainText(text);

  // The second run must give the same result, which shows that a check replaces the earlier errors
  // and tables and does not add to them.
  for (int run = 1; run <= 2; ++run) {
    QTest::mouseClick(form_->Relay, Qt::LeftButton);
    // toPlainText() would not do here: it turns a no-break space into a blank and a line separator
    // into a line break, and two of the rows are about just these characters.
    QCOMPARE(form_->Text->lineText(), text);
    QCOMPARE(linesOf(*form_->Error), errors);
    QCOMPARE(listBoxRows(), (QList<QStringList>{terminals, nonterminals, serviceWords}));
  }
  // Faults in the grammar belong in the error area; the failure report is for commands that could
  // not be carried out.
  QCOMPARE(failures_, QStringList{});
}

void MainWindowTest::checksOnItsKeys_data() {
  QTest::addColumn<QKeySequence>("keys");
  QTest::addColumn<bool>("fromErrors");
  for (const bool fromErrors : {false, true}) {
    const QString where = fromErrors ? " in Error" : " in Text";
    QTest::newRow(qPrintable("F5" + where)) << QKeySequence(Qt::Key_F5) << fromErrors;
    // Qt tells the main Return key from the Enter key of the keypad, so each needs a row of its
    // own.
    QTest::newRow(qPrintable("Ctrl+Return" + where)) << QKeySequence(Qt::CTRL | Qt::Key_Return) << fromErrors;
    QTest::newRow(qPrintable("Ctrl+Enter" + where)) << QKeySequence(Qt::CTRL | Qt::Key_Enter) << fromErrors;
  }
}

// The keys check as "Распознать" does, wherever the focus is, and type
// nothing.
void MainWindowTest::checksOnItsKeys() {
  QFETCH(QKeySequence, keys);
  QFETCH(bool, fromErrors);
  form_->Text->setPlainText("S = 1 .");
  form_->Text->moveCursor(QTextCursor::End);
  QWidget* focused = fromErrors ? static_cast<QWidget*>(form_->Error) : form_->Text;
  focused->setFocus();
  QTest::keySequence(focused, keys);
  QCOMPARE(linesOf(*form_->Error), QStringList{QString::fromUtf8("Строка (1): Некорректный символ в правой части.")});
  QCOMPARE(form_->Text->toPlainText(), "S = 1 .");
}

void MainWindowTest::namesTheKeysOfItsCommands() {
  QCOMPARE(form_->Relay->toolTip(), QString::fromUtf8("Распознать: F5, Ctrl+Enter"));
  const std::unique_ptr<QMenu> menu = form_->newTextMenu({});
  QStringList commands;
  // Leaves out separators and entries with neither a shortcut nor a check mark. The checkable
  // entry has no shortcut, so its expected string ends in a blank.
  for (const QAction* action : menu->actions())
    if (!action->shortcut().isEmpty() || action->isCheckable())
      commands.append(action->text().section(u'\t', 0, 0) + " " + action->shortcut().toString());
  // Drops the entries ahead of "Открыть…", which are not compared here. If that entry is missing,
  // the comparison fails.
  QCOMPARE(commands.mid(commands.indexOf(QString::fromUtf8("Открыть… Ctrl+O"))),
           (QStringList{QString::fromUtf8("Открыть… Ctrl+O"), QString::fromUtf8("Сохранить Ctrl+S"),
                        QString::fromUtf8("Сохранить как… Ctrl+Shift+S"), QString::fromUtf8("Распознать F5"),
                        QString::fromUtf8("Проверять при вводе ")}));
}

// The text's menu and the standard buttons come from Qt, in Russian once
// its translations are loaded, as the program loads them at start.
void MainWindowTest::speaksRussianInQtsOwnTexts() {
  QVERIFY(gramvik::window::speakRussian(*qApp));
  const std::unique_ptr<QMenu> menu = form_->newTextMenu(QPoint(0, 0));
  for (const QAction* action : menu->actions()) {
    if (action->isSeparator()) continue;
    // A menu text can carry its shortcut after a tab, as in "Ctrl+C"; those Latin letters are cut
    // off before the check.
    const QString words = action->text().section(u'\t', 0, 0);
    // The second condition catches a text without any letters, which the first alone would let
    // through.
    QVERIFY2(!words.contains(QRegularExpression("[A-Za-z]")) && words.contains(QRegularExpression("[а-яА-Я]")),
             qPrintable(action->text()));
  }
  QDialogButtonBox buttons(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
  QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QString::fromUtf8("Отмена"));
  QCOMPARE(buttons.button(QDialogButtonBox::Save)->text(), QString::fromUtf8("Сохранить"));
}

void MainWindowTest::leavesTheTextAsItWas_data() {
  QTest::addColumn<QString>("text");
  QTest::newRow("a clean grammar") << "S = \"if\" A .\nA = \"x\" .";
  QTest::newRow("faults and blank lines") << "\n\n S = .\n.\n \nA = ( .\n\n";
  // The NUL and the lone surrogate are appended as QChars: a C string ends at its first NUL, and
  // half a surrogate pair has no valid UTF-8 form.
  QTest::newRow("characters of class other")
      << QString::fromUtf8("A = \"\t\x01\x1A\x7F\" \u00A0Ё\u2029 .") + QChar(0) + QChar(0xD800) + "\r";
  // Random texts of grammar characters, letters of both scripts, controls,
  // characters outside the first plane and halves of surrogate pairs.
  const QString alphabet = QString::fromUtf8("AZaz_09 =\"|.[]{}()#\tЖжЁё\u2028😀\n\n\n") + QChar(0) + QChar(0xDC00);
  // A fixed start value gives the same 40 texts on each run, so a row that fails can be repeated
  // by its name.
  quint32 seed = 20261222;
  for (int t = 0; t < 40; ++t) {
    QString text;
    for (int i = 0; i < 200; ++i) {
      seed = seed * 1664525u + 1013904223u;
      // The product wraps at 32 bits as unsigned numbers do. The low bits of such a generator
      // repeat after short periods, so they are shifted out before the remainder is taken.
      text += alphabet[static_cast<qsizetype>((seed >> 8) % static_cast<quint32>(alphabet.size()))];
    }
    QTest::newRow(qPrintable(QString("random text %1").arg(t))) << text;
  }
}

// A check reads the text and nothing more: not a character, not the undo
// history, not the document's revision changes.
void MainWindowTest::leavesTheTextAsItWas() {
  QFETCH(QString, text);
  form_->Text->setPlainText(text);
  // The reference is what the area returns, not the row's text, since setPlainText() and
  // toPlainText() convert some characters, U+2029 among them.
  const QString before = form_->Text->toPlainText();
  const int revision = form_->Text->document()->revision();
  const int undoSteps = form_->Text->document()->availableUndoSteps();
  for (int run = 0; run < 2; ++run) QTest::mouseClick(form_->Relay, Qt::LeftButton);
  QCOMPARE(form_->Text->toPlainText(), before);
  QCOMPARE(form_->Text->document()->revision(), revision);
  QCOMPARE(form_->Text->document()->availableUndoSteps(), undoSteps);
  QCOMPARE(failures_, QStringList{});
}

// Memory runs out inside a check: the tables of a grammar with a terminal of
// 100,000 characters find no block large enough. The report says so, the
// text stays as it was, and once memory is back the next check gives the
// full result.
void MainWindowTest::reportsMemoryRunningOutInACheck() {
  // 100,000 characters need 200,000 bytes as UTF-16 and 100,000 as UTF-8. Both lie above the limit
  // of 64 << 10, or 65,536 bytes, at which allocations are made to fail below.
  const QString terminal(100'000, QChar('x'));
  form_->Text->setPlainText("S = A \"if\" .\n\nA = \"" + terminal + "\" | \"Бэ\" .");
  const QString text = form_->Text->toPlainText();
  const int revision = form_->Text->document()->revision();

  // The check runs on a thread of its own, where allocations are made to
  // fail, and where the next check tells whether one did.
  bool failNext = true;
  bool failed = false;
  // Before the first check failNext is true: the limit becomes 65,536 and the flag turns false.
  // Before the second, the hook's answer about the first is noted, and then a limit of 0 lets
  // large blocks through again.
  form_->liveCheck()->setBeforeCheck([&] {
    if (!failNext) failed = gramvik::test::allocationFailed();
    gramvik::test::failAllocationsOfAtLeast(std::exchange(failNext, false) ? 64 << 10 : 0);
  });
  form_->relayClick();
  QCOMPARE(failures_, QStringList{QString::fromUtf8("Недостаточно памяти")});
  QCOMPARE(form_->Text->toPlainText(), text);
  QCOMPARE(form_->Text->document()->revision(), revision);

  failures_.clear();
  form_->relayClick();
  // Shows that an allocation really was refused, so that the report above did not come from some
  // other cause.
  QVERIFY(failed);
  QCOMPARE(failures_, QStringList{});
  QCOMPARE(form_->Error->toPlainText(), "");
  // A is both used and defined but listed once. "Бэ" stands among the service words too, so
  // Cyrillic letters count there like Latin ones.
  QCOMPARE(listBoxRows(), (QList<QStringList>{{"if", terminal, "Бэ"}, {"S", "A"}, {"if", terminal, "Бэ"}}));
}

void MainWindowTest::forgetsWhatWasTypedIntoErrors() {
  fillAllFiveAreas();
  // A faulty line after a clean grammar: its error must take the place of the typed words, and the
  // tables of the earlier check must go.
  form_->Text->setPlainText("S = 1 .");
  QTest::mouseClick(form_->Relay, Qt::LeftButton);
  QCOMPARE(linesOf(*form_->Error), QStringList{QString::fromUtf8("Строка (1): Некорректный символ в правой части.")});
  QCOMPARE(listBoxRows(), NoRows);
}

void MainWindowTest::emptiesAllAreasOnNewText() {
  fillAllFiveAreas();
  // The second click finds everything empty already and must do no harm.
  for (int click = 1; click <= 2; ++click) {
    QTest::mouseClick(form_->Create, Qt::LeftButton);
    QCOMPARE(form_->Text->toPlainText(), "");
    QCOMPARE(form_->Error->toPlainText(), "");
    QCOMPARE(listBoxRows(), NoRows);
  }
  // It starts no check: the tables wait for the next "Распознать".
  QTest::keyClicks(form_->Text, "S = \"x\" .");
  QCOMPARE(form_->ListBox1->items(), QStringList{});
  QTest::mouseClick(form_->Relay, Qt::LeftButton);
  QCOMPARE(form_->ListBox1->items(), QStringList{"x"});
  // What "Новый текст" removed from the grammar can be had back.
  form_->Text->undo();
  // The first undo took back the typed rule, this one the removal of the grammar. The second click
  // on Create therefore must not leave an undo step of its own.
  form_->Text->undo();
  QCOMPARE(form_->Text->toPlainText(), "S = \"if\" A .\nA = \"x\" .");
}

void MainWindowTest::endsTheEventLoop_data() {
  QTest::addColumn<bool>("byExitButton");
  QTest::newRow("Exit") << true;
  QTest::newRow("the close box") << false;
}

// The program's own event loop runs, and ends with 0 when the window closes.
void MainWindowTest::endsTheEventLoop() {
  QFETCH(bool, byExitButton);
  // A delay of 0 runs the lambda once the event loop below has started; closing the window earlier
  // would leave that loop nothing to react to.
  QTimer::singleShot(0, form_.get(), [this, byExitButton] {
    if (byExitButton)
      QTest::mouseClick(form_->Button1, Qt::LeftButton);
    else
      form_->windowHandle()->close();  // as the window system's close command does
  });
  // If the window fails to end the loop, this does so after ten seconds with 99, and the
  // comparison with 0 fails where the test would otherwise hang.
  QTimer::singleShot(10'000, qApp, [] { QCoreApplication::exit(99); });
  QCOMPARE(QApplication::exec(), 0);
  QVERIFY(!form_->isVisible());
}

void MainWindowTest::appendsTheExample() {
  InFreshFolder folder;
  QVERIFY(InFreshFolder::write("example.txt", "A = \"a\" .\r\nB = A .\r\n"));
  form_->Text->setPlainText("typed");
  // These two entries have no part in the example; they show that loading it leaves the errors and
  // tables alone and starts no check.
  form_->Error->setPlainText("kept");
  form_->ListBox1->setItems({"kept"});

  QTest::mouseClick(form_->Button2, Qt::LeftButton);
  // "typed" has no line break after it, yet the example begins on a line of its own, and the \r of
  // the file's line ends does not reach the text.
  QCOMPARE(linesOf(*form_->Text), (QStringList{"typed", "A = \"a\" .", "B = A ."}));
  QTest::mouseClick(form_->Button2, Qt::LeftButton);
  QCOMPARE(linesOf(*form_->Text), (QStringList{"typed", "A = \"a\" .", "B = A .", "A = \"a\" .", "B = A ."}));
  QCOMPARE(form_->Error->toPlainText(), "kept");
  QCOMPARE(form_->ListBox1->items(), QStringList{"kept"});
  QCOMPARE(failures_, QStringList{});
  // Each load is one step to undo.
  form_->Text->undo();
  QCOMPARE(linesOf(*form_->Text), (QStringList{"typed", "A = \"a\" .", "B = A ."}));
}

void MainWindowTest::reportsALoaderFailure_data() {
  QTest::addColumn<QString>("setup");
  QTest::addColumn<QString>("failure");
  QTest::addColumn<QStringList>("linesRead");
  // Both places are named because the second is tried when the first has no file. In the rows
  // below example.txt exists but cannot be read, and the report names it alone.
  QTest::newRow("no file") << "none"
                           << "example.txt, nowhere/example.txt: File not found" << QStringList{};
  QTest::newRow("a folder") << "folder"
                            << "example.txt: File access denied" << QStringList{};
  QTest::newRow("a file without read permission") << "unreadable"
                                                  << "example.txt: File access denied" << QStringList{};
  // The first line takes 11 bytes with its \r\n, so a read that breaks after 16 stops inside the
  // second line. The whole first line is kept and the fragment is not.
  QTest::newRow("a read failing half way") << "failing"
                                           << "example.txt: I/O error 5" << QStringList{"A = \"a\" ."};
}

// The report names the failure, the lines read before it stay below what was
// typed, the file is closed, and the window goes on.
void MainWindowTest::reportsALoaderFailure() {
  QFETCH(QString, setup);
  QFETCH(QString, failure);
  QFETCH(QStringList, linesRead);
  InFreshFolder folder;
  QVERIFY(placeExample(setup, "A = \"a\" .\r\nB = \"b\" .\r\n"));
  if (setup == "failing") form_->setExampleRead(readFailingAfter16Bytes);
  // The second place to look leads nowhere, so an example installed on the machine cannot stand in
  // for the missing one.
  form_->setInstalledExample("nowhere/example.txt");
  form_->Text->setPlainText("typed\n");
  {
    // A user such as root reads files whatever their permission bits say, and the "unreadable" row
    // would then not fail. The block limits the override to the click.
    const WithoutFileOverride asAnyUser;
    QTest::mouseClick(form_->Button2, Qt::LeftButton);
  }
  QCOMPARE(failures_, QStringList{failure});
  QCOMPARE(linesOf(*form_->Text), QStringList{"typed"} + linesRead);
  // A read that breaks off must still close the file, or each failed attempt would use up a
  // descriptor.
  QCOMPARE(openDescriptorsTo("example.txt"), 0);
  QTest::mouseClick(form_->Create, Qt::LeftButton);
  QCOMPARE(form_->Text->toPlainText(), "");
}

// A full stop is added after a letter, a digit or a question mark, so "why?" becomes "why?.".
// After other endings, and for an empty message, the text stays as it is.
void MainWindowTest::addsAFullStopToAFailure_data() {
  QTest::addColumn<QString>("message");
  QTest::addColumn<QString>("shown");
  QTest::newRow("ends in a letter") << "abc"
                                    << "abc.";
  QTest::newRow("ends in a digit") << "I/O error 5"
                                   << "I/O error 5.";
  QTest::newRow("ends in a question mark") << "why?"
                                           << "why?.";
  QTest::newRow("ends in a full stop") << "done."
                                       << "done.";
  QTest::newRow("ends in a parenthesis") << "(x)"
                                         << "(x)";
  QTest::newRow("ends in a blank") << "x "
                                   << "x ";
  QTest::newRow("ends in a comma") << "x,"
                                   << "x,";
  QTest::newRow("ends in a Cyrillic letter") << QString::fromUtf8("ошибка") << QString::fromUtf8("ошибка.");
  QTest::newRow("empty") << ""
                         << "";
}

void MainWindowTest::addsAFullStopToAFailure() {
  QFETCH(QString, message);
  QFETCH(QString, shown);
  QCOMPARE(gramvik::window::withClosingFullStop(message), shown);
}

void MainWindowTest::showsAFailureInTheErrorBox_data() {
  QTest::addColumn<QString>("message");
  QTest::addColumn<QString>("shown");
  QTest::newRow("abc") << "abc"
                       << "abc.";
  QTest::newRow("empty") << ""
                         << "";
}

// The window's own report, not the test's: the real box, closed with OK.
void MainWindowTest::showsAFailureInTheErrorBox() {
  QFETCH(QString, message);
  QFETCH(QString, shown);
  // A window of its own, because init() has replaced the failure report of form_ and no box would
  // open there.
  TForm1 form;
  form.show();
  QVERIFY(QTest::qWaitForWindowActive(&form));
  const BoxCloser closer;
  // runCommand() has to catch the exception and show its text; the call comes back after the
  // closer has pressed OK.
  form.runCommand([&message] { throw std::runtime_error(message.toStdString()); });
  QVERIFY(closer.seen().seen);
  QCOMPARE(closer.seen().title, "Gramvik");
  QCOMPARE(closer.seen().text, shown);
  QCOMPARE(closer.seen().icon, QMessageBox::Critical);
  QCOMPARE(closer.seen().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
  QTRY_COMPARE(QApplication::activeModalWidget(), nullptr);
  // A check after the failure shows that the window still works once the box is gone.
  form.Text->setPlainText("S = \"x\" .");
  QTest::mouseClick(form.Relay, Qt::LeftButton);
  QCOMPARE(form.ListBox1->items(), QStringList{"x"});
}

// Memory running out gets a fixed Russian text in place of the exception's own. It arrives without
// a full stop, since the report receives the bare message.
void MainWindowTest::reportsMemoryRunningOut() {
  form_->runCommand([] { throw std::bad_alloc(); });
  QCOMPARE(failures_, QStringList{QString::fromUtf8("Недостаточно памяти")});
}

// Creates the QApplication that widgets need before running the slots. The class is declared in a
// .cpp file, so the code that moc generates for it has to be included below.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
