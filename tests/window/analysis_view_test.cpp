// The analysis view driven as a user drives it: opened by F6 and from the
// text's menu, the findings and the rules of a grammar, the way from a
// finding to its place, the start symbol chosen, the diagram following the
// caret and the name boxes, the tokens of a conflict, the saved diagram, a
// grammar that fails the check, and analyses overtaken by edits.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QSemaphore>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QToolTip>
#include <QTreeView>
#include <QXmlStreamReader>

#include <memory>
#include <thread>

#include "tests/window/window_test_support.h"
#include "window/analysis_view.h"
#include "window/main_window.h"
#include "window/rule_diagram.h"
#include "window/rules_model.h"
#include "window/settings.h"

using gramvik::window::AnalysisView;
using gramvik::window::RuleDiagram;
using gramvik::window::TForm1;
using gramvik::window::test::linesOf;
using gramvik::window::test::typeText;

namespace {

// An inner Stmt may be followed by the "else" of an outer one, so the option's "else" is also a
// token that can come after the option. That makes one LL(1) conflict, at the bracket in column
// 30.
const char* const DanglingElse = "Stmt = \"if\" Cond \"then\" Stmt [ \"else\" Stmt ] | \"go\" .\nCond = \"c\" .";

QString u8(const char* text) { return QString::fromUtf8(text); }

// Each row of a view's model, its columns joined by " | ".
QStringList rowsOf(const QAbstractItemModel& model) {
  QStringList rows;
  // Counting rows without a parent index reads the top level alone; the children of a tree model
  // would not be listed.
  for (int row = 0; row < model.rowCount(); ++row) {
    QStringList columns;
    for (int column = 0; column < model.columnCount(); ++column)
      columns.append(model.index(row, column).data().toString());
    rows.append(columns.join(" | "));
  }
  return rows;
}

}  // namespace

// Qt Test calls init and cleanup around each test function and each of its data rows, so every row
// gets a new window. The helpers that look into the view go through view_, which openOn sets, or
// the test itself; they cannot be used before that.
class AnalysisViewTest : public QObject {
  Q_OBJECT

 private slots:
  // In test mode QStandardPaths gives separate locations for writable files, apart from the user's
  // own.
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
  void init();
  void cleanup();

  void opensByF6AndFromTheTextMenu();
  void showsTheFindingsAndTheRules_data();
  void showsTheFindingsAndTheRules();
  void leadsFromAFindingOrARuleToItsPlace();
  void analysesFromTheStartSymbolChosen();
  void showsTheDiagramOfTheCaretsRule();
  void leadsFromANameBoxToItsRule();
  void showsTheTokensOfAConflict_data();
  void showsTheTokensOfAConflict();
  void savesTheDiagram_data();
  void savesTheDiagram();
  void reportsADiagramThatCannotBeSaved();
  void showsTheFaultyLinesOfAGrammarThatFailsTheCheck();
  void dropsAnAnalysisOvertakenByAnEdit();
  void followsTheCheckAsYouType();
  void sizesTheColumnsToTheirContent();
  void wrapsASetsTipAtItsCommas_data();
  void wrapsASetsTipAtItsCommas();
  void enablesSavingOnlyWithADiagram();
  void followsTheTextsLinesAfterEachEdit();
  void runsOnOnePoolOfThreads();

 private:
  // Opens the view with F6 on `text` checked by "Распознать", and waits for
  // its analysis.
  AnalysisView* openOn(const QString& text);
  // QTRY_VERIFY keeps events running while it polls, which lets a finished analysis be delivered.
  // On a timeout it marks the test failed and returns from this helper alone, so the caller goes
  // on to its next line.
  void waitForAnalysis() { QTRY_VERIFY(!view_->run()->busy()); }
  // With the check as you type off, this click is what makes new text reach the view, so tests
  // call it after setPlainText and then wait.
  void check() { QTest::mouseClick(form_->Relay, Qt::LeftButton); }
  template <class Widget>
  Widget* part(const char* name) const {
    // findChild gives null unless a child has both this object name and this type, so the names
    // used below must match those the view sets.
    return view_->findChild<Widget*>(name);
  }
  QTreeView* findings() const { return part<QTreeView>("Findings"); }
  QTableView* rules() const { return part<QTableView>("Rules"); }
  RuleDiagram* diagram() const { return part<RuleDiagram>("Diagram"); }
  QString verdict() const { return part<QLabel>("Verdict")->text(); }
  // The row is -1 when no rule is current.
  int currentRule() const { return rules()->currentIndex().row(); }
  void clickFinding(int row, bool twice);
  // Double clicks a rule in the view, and tells whether the text then has
  // the focus.
  bool doubleClickRule(int row);
  std::optional<std::size_t> boxLabelled(const QString& label) const;
  QStringList highlightedLabels() const;

  std::unique_ptr<TForm1> form_;
  // Not owned: the view is a child of form_ and is deleted with it.
  AnalysisView* view_ = nullptr;
  // Messages passed to the report that openOn installs, in place of whatever the view would show
  // the user.
  QStringList failures_;
};

// The setting is turned off before the window is made, so that an analysis comes from a check the
// test asks for. Tests of the live check turn it on through form_->liveCheck().
void AnalysisViewTest::init() {
  gramvik::window::settings::setCheckAsYouType(false);
  failures_.clear();
  form_ = std::make_unique<TForm1>();
  form_->show();
  // Key events and focus need an active window, and the window system activates it some time after
  // show().
  QVERIFY(QTest::qWaitForWindowActive(form_.get()));
}

// view_ is cleared before the form that owns the view is destroyed, so no pointer to a deleted
// view is left for the next test.
void AnalysisViewTest::cleanup() {
  view_ = nullptr;
  form_.reset();
  gramvik::window::settings::setCheckAsYouType(true);
}

// The text is checked first and the view opened after, so its first analysis is of this text. Null
// means that no view was made, that it did not become active, or that it has no analysis; callers
// wrap the call in QVERIFY. A grammar that fails the check still gives a view, with its faulty
// lines as findings.
AnalysisView* AnalysisViewTest::openOn(const QString& text) {
  form_->Text->setPlainText(text);
  check();
  form_->Text->setFocus();
  QTest::keyClick(form_->Text, Qt::Key_F6);
  view_ = form_->analysisView();
  if (!view_) return nullptr;
  // The report captures this, and is set before any test can save a diagram.
  view_->setFailureReport([this](const QString& message) { failures_.append(message); });
  if (!QTest::qWaitForWindowActive(view_)) return nullptr;
  [&] { waitForAnalysis(); }();
  return view_->analysis() ? view_ : nullptr;
}

void AnalysisViewTest::clickFinding(int row, bool twice) {
  QTreeView* view = findings();
  // visualRect is in the coordinates of the viewport, so the mouse events are sent there and not
  // to the view itself.
  const QPoint at = view->visualRect(view->model()->index(row, 1)).center();
  // The press of a double click is that of a click before it, which the
  // item views of Qt Test's double click want sent apart.
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
  if (twice) QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
}

bool AnalysisViewTest::doubleClickRule(int row) {
  // An earlier jump may have left the main window active, so the view is brought back before it is
  // clicked.
  view_->activateWindow();
  if (!QTest::qWaitForWindowActive(view_)) return false;
  const QPoint rule = rules()->visualRect(rules()->model()->index(row, 0)).center();
  QTest::mouseClick(rules()->viewport(), Qt::LeftButton, {}, rule);
  QTest::mouseDClick(rules()->viewport(), Qt::LeftButton, {}, rule);
  // Focus changes windows asynchronously, so it is awaited with events running; the result is
  // false if it does not arrive in time.
  return QTest::qWaitFor([this] { return QApplication::focusWidget() == form_->Text; });
}

// Gives the index of the first box with the label, the index that boxRect takes. Labels may
// repeat, as Stmt does in its own rule, and nullopt means that no box has it. Terminals are
// labelled without their quotes.
std::optional<std::size_t> AnalysisViewTest::boxLabelled(const QString& label) const {
  const auto& boxes = diagram()->diagram().boxes;
  for (std::size_t i = 0; i < boxes.size(); ++i)
    if (QString::fromStdString(boxes[i].label) == label) return i;
  return std::nullopt;
}

// The highlighted flags run parallel to the boxes, index for index. Labels come out in box order
// with repeats kept, so two marked boxes "x" give two entries.
QStringList AnalysisViewTest::highlightedLabels() const {
  QStringList labels;
  const auto& boxes = diagram()->diagram().boxes;
  const auto& highlighted = diagram()->highlighted();
  for (std::size_t i = 0; i < highlighted.size(); ++i)
    if (highlighted[i]) labels.append(QString::fromStdString(boxes[i].label));
  return labels;
}

void AnalysisViewTest::opensByF6AndFromTheTextMenu() {
  // The view is made on demand: it does not exist after the window is shown, nor, further down,
  // after the menu is merely built.
  QVERIFY(!form_->analysisView());
  const std::unique_ptr<QMenu> menu = form_->newTextMenu({});
  QAction* entry = nullptr;
  for (QAction* action : menu->actions())
    if (action->text() == u8("Анализ грамматики")) entry = action;
  QVERIFY(entry);
  QCOMPARE(entry->shortcut(), QKeySequence(Qt::Key_F6));
  QVERIFY(!form_->analysisView());

  entry->trigger();
  view_ = form_->analysisView();
  QVERIFY(view_);
  QVERIFY(QTest::qWaitForWindowActive(view_));
  QCOMPARE(view_->windowTitle(), u8("Анализ грамматики"));
  // The view has a parent and yet is a window of its own: it stands apart on screen but goes away
  // with the form.
  QVERIFY(view_->isWindow());
  QCOMPARE(view_->parent(), form_.get());
  view_->close();

  QTest::keyClick(form_->Text, Qt::Key_F6);
  // Closing hides the view and does not delete it, so F6 brings back the same object and view_
  // stays valid.
  QCOMPARE(form_->analysisView(), view_);
  QVERIFY(QTest::qWaitForWindowActive(view_));
  waitForAnalysis();
  QCOMPARE(verdict(), u8("Грамматика удовлетворяет условиям LL(1)."));
}

void AnalysisViewTest::showsTheFindingsAndTheRules_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("verdict");
  QTest::addColumn<QStringList>("findings");  // place | text, and the severity
  // Columns: the name, whether the rule can be empty, the tokens it can begin with, the tokens
  // that can follow it, and two yes or no columns.
  QTest::addColumn<QStringList>("rules");
  // "else" is in the follow set of Stmt because an option beginning with it comes straight after a
  // Stmt. Cond is followed by "then" alone.
  QTest::newRow("an option in conflict with what follows it")
      << u8(DanglingElse) << u8("Грамматика не удовлетворяет условиям LL(1): конфликтов: 1.")
      << QStringList{u8("1:30 | Конфликт LL(1) в [ ]: содержимое может начинаться с того, что идет за скобками: "
                        "\"else\". | предупреждение")}
      << QStringList{u8("Stmt | нет | \"if\", \"go\" | \"else\", «конец текста» | да | да"),
                     u8("Cond | нет | \"c\" | \"then\" | да | да")};
  // Neither name shows "x" in the rule S itself; the clash is found through the sets of A and B.
  // It is placed at the later alternative, B in column 9, and its text points back to A in column
  // 5.
  QTest::newRow("alternatives in conflict through their names")
      << u8("S = A | B .\nA = \"x\" .\nB = \"x\" \"y\" .")
      << u8("Грамматика не удовлетворяет условиям LL(1): конфликтов: 1.")
      << QStringList{u8("1:9 | Конфликт LL(1) с альтернативой в строке 1, столбце 5: общие направляющие символы \"x\". "
                        "| предупреждение")}
      << QStringList{u8("S | нет | \"x\" | «конец текста» | да | да"), u8("A | нет | \"x\" | «конец текста» | да | да"),
                     u8("B | нет | \"x\" | «конец текста» | да | да")};
  // T can be empty, but what follows it is the end of the text and not "b", so one token still
  // decides between its alternatives.
  QTest::newRow("no conflict") << u8("S = \"a\" T .\nT = \"b\" | .") << u8("Грамматика удовлетворяет условиям LL(1).")
                               << QStringList{}
                               << QStringList{u8("S | нет | \"a\" | «конец текста» | да | да"),
                                              u8("T | да | \"b\" | «конец текста» | да | да")};
  // Three findings share the place 2:1, but the verdict counts the two errors and not the warning.
  // T yields no finite string, so both its sets are empty.
  QTest::newRow("errors: no conditions checked")
      << u8("S = \"a\" .\nT = T \"b\" .") << u8("Условия LL(1) не проверены: найдены ошибки (2).")
      << QStringList{u8("2:1 | Нетерминал «T» недостижим из начального символа «S». | предупреждение"),
                     u8("2:1 | Из нетерминала «T» не выводится ни одна цепочка терминалов. | ошибка"),
                     u8("2:1 | Левая рекурсия: «T» может начинаться с самого себя. | ошибка")}
      << QStringList{u8("S | нет | \"a\" | «конец текста» | да | да"), u8("T | нет |  |  | нет | нет")};
}

void AnalysisViewTest::showsTheFindingsAndTheRules() {
  QFETCH(QString, text);
  QFETCH(QString, verdict);
  QFETCH(QStringList, findings);
  QFETCH(QStringList, rules);
  QVERIFY(openOn(text));
  // The fetched locals hide the member functions of the same names, hence this-> here and below.
  QCOMPARE(this->verdict(), verdict);
  QStringList shown = rowsOf(*this->findings()->model());
  // The severity is not a column of the model but the tooltip of column 0, so it is joined on by
  // hand before comparing.
  for (int row = 0; row < shown.size(); ++row)
    shown[row] += " | " + this->findings()->model()->index(row, 0).data(Qt::ToolTipRole).toString();
  QCOMPARE(shown, findings);
  QCOMPARE(rowsOf(*this->rules()->model()), rules);
  // The start symbol, and the diagram of the first rule.
  QCOMPARE(part<QComboBox>("StartSymbol")->currentText(), rules.front().section(" | ", 0, 0));
  QCOMPARE(currentRule(), 0);
  QCOMPARE(diagram()->caption(), rules.front().section(" | ", 0, 0));
}

// A double click or Enter on a finding puts the caret at its place in the
// main window's text, with the focus; a double click on a rule, at its
// first definition.
void AnalysisViewTest::leadsFromAFindingOrARuleToItsPlace() {
  // The name defined on the third line of the grammar is a Cyrillic Т, a different name from the
  // Latin T that S uses and the fourth line defines. It is therefore unreachable, and the grammar
  // has three rules.
  QVERIFY(openOn(u8("S = \"a\" | T .\n\nТ = T \"b\" .\nT = \"x\" | \"x\" \"y\" .")));
  QCOMPARE(rowsOf(*findings()->model()).mid(0, 1),
           QStringList{u8("3:1 | Нетерминал «Т» недостижим из начального символа «S».")});
  clickFinding(0, true);
  QTRY_COMPARE(QApplication::focusWidget(), form_->Text);
  // Places are shown counting from 1, while blocks and positions count from 0: 3:1 is block 2,
  // position 0.
  QCOMPARE(form_->Text->textCursor().blockNumber(), 2);
  QCOMPARE(form_->Text->textCursor().positionInBlock(), 0);

  // The conflict is expected in the last row; the next line makes sure of it before Enter is
  // pressed there.
  const int last = findings()->model()->rowCount() - 1;
  QVERIFY(findings()->model()->index(last, 1).data().toString().startsWith(u8("Конфликт LL(1)")));
  // The double click moved the focus to the main window, so the view must be active again to
  // receive keys.
  view_->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(view_));
  findings()->setFocus();
  findings()->setCurrentIndex(findings()->model()->index(last, 0));
  QTest::keyClick(findings(), Qt::Key_Return);
  QTRY_COMPARE(QApplication::focusWidget(), form_->Text);
  QCOMPARE(form_->Text->textCursor().blockNumber(), 3);
  // Position 10 is the second "x", the start of the later of the two clashing alternatives.
  QCOMPARE(form_->Text->textCursor().positionInBlock(), 10);

  // A rule leads to its first definition.
  QVERIFY(doubleClickRule(2));
  // Row 2 is the Latin T, whose definition is on the fourth line, after the empty one.
  QCOMPARE(form_->Text->textCursor().blockNumber(), 3);
  QCOMPARE(form_->Text->textCursor().positionInBlock(), 0);
}

void AnalysisViewTest::analysesFromTheStartSymbolChosen() {
  // No rule uses T, so from S it is both unreachable and a likely start symbol, which gives two
  // findings at one place.
  QVERIFY(openOn(u8("S = \"a\" .\nT = S \"b\" .")));
  QCOMPARE(
      rowsOf(*findings()->model()),
      (QStringList{u8("2:1 | Нетерминал «T» недостижим из начального символа «S»."),
                   u8("2:1 | Нетерминал «T» не используется в других правилах: возможно, начальный символ — он.")}));
  QComboBox* start = part<QComboBox>("StartSymbol");
  QCOMPARE(start->count(), 2);
  start->setFocus();
  // Down in a closed combo box selects the next entry, here T, without opening the list.
  QTest::keyClick(start, Qt::Key_Down);
  waitForAnalysis();
  QCOMPARE(start->currentText(), u8("T"));
  // From T both rules are reachable, so both findings go. S is now followed by "b", and the end of
  // the text follows T instead.
  QCOMPARE(rowsOf(*findings()->model()), QStringList{});
  QCOMPARE(rowsOf(*rules()->model()),
           (QStringList{u8("S | нет | \"a\" | \"b\" | да | да"), u8("T | нет | \"a\" | «конец текста» | да | да")}));

  // The choice holds through later checks while its rule stands, also
  // through a check that fails; it falls back to the first rule when its
  // rule is gone, and is forgotten then.
  check();
  waitForAnalysis();
  QCOMPARE(start->currentText(), u8("T"));
  // The stray 1 makes the check fail, so at this point there are no analysed rules to match the
  // choice against.
  form_->Text->setPlainText(u8("S = \"a\" .\nT = S \"b\" 1 ."));
  check();
  waitForAnalysis();
  // The name now differs in case only, so the choice still finds its rule, and the box takes the
  // new spelling.
  form_->Text->setPlainText(u8("S = \"a\" .\nt = S \"b\" ."));
  check();
  waitForAnalysis();
  QCOMPARE(start->currentText(), u8("t"));
  QCOMPARE(rowsOf(*findings()->model()), QStringList{});
  // Neither rule is called T, so the start falls back to S. U is then unreachable and unused,
  // which accounts for the two findings.
  form_->Text->setPlainText(u8("S = \"a\" .\nU = S .\n"));
  check();
  waitForAnalysis();
  QCOMPARE(start->currentText(), u8("S"));
  QCOMPARE(rowsOf(*findings()->model()).size(), 2);
  // T is back, but the choice was dropped when its rule went, so S stays the start.
  form_->Text->setPlainText(u8("S = \"a\" .\nT = S \"b\" ."));
  check();
  waitForAnalysis();
  QCOMPARE(start->currentText(), u8("S"));
}

void AnalysisViewTest::showsTheDiagramOfTheCaretsRule() {
  // Blocks 0, 1, 3 and 4 define rules and block 2 is empty, so each press of Down below tries a
  // different case.
  QVERIFY(openOn(u8("S = A \"x\" .\nA = \"a\" .\n\nb = { A } .\nB = \"b\" .")));
  QCOMPARE(diagram()->caption(), u8("S"));
  form_->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(form_.get()));
  form_->Text->setFocus();
  form_->Text->moveCursor(QTextCursor::Start);
  QTest::keyClick(form_->Text, Qt::Key_Down);
  QCOMPARE(diagram()->caption(), u8("A"));
  QCOMPARE(currentRule(), 1);
  // diagramRule counts rules in the order of the table's rows.
  QCOMPARE(view_->diagramRule(), 1u);
  QVERIFY(boxLabelled(u8("a")));
  // A line of no rule leaves the diagram as it was; names are compared
  // ignoring case, and a rule defined twice is one rule.
  QTest::keyClick(form_->Text, Qt::Key_Down);
  QCOMPARE(diagram()->caption(), u8("A"));
  QTest::keyClick(form_->Text, Qt::Key_Down);
  QCOMPARE(diagram()->caption(), u8("b"));
  QTest::keyClick(form_->Text, Qt::Key_Down);
  QCOMPARE(diagram()->caption(), u8("b"));
  // Four definitions make three rows, because b and B are one rule, shown in the spelling of the
  // first definition.
  QCOMPARE(rules()->model()->rowCount(), 3);
  // The box A comes from the first definition and the box b from the second, so the diagram joins
  // both.
  QVERIFY(boxLabelled(u8("A")) && boxLabelled(u8("b")));
}

void AnalysisViewTest::leadsFromANameBoxToItsRule() {
  QVERIFY(openOn(u8("S = A \"x\" | Undefined .\nA = \"a\" .")));
  // The two clicks that must change nothing come first, while S is still shown: a box index is
  // good only for the diagram it was looked up in.
  const std::optional<std::size_t> undefined = boxLabelled(u8("Undefined"));
  QVERIFY(undefined);
  QTest::mouseClick(diagram(), Qt::LeftButton, {}, diagram()->boxRect(*undefined).center().toPoint());
  QCOMPARE(diagram()->caption(), u8("S"));
  const std::optional<std::size_t> terminal = boxLabelled(u8("x"));
  QTest::mouseClick(diagram(), Qt::LeftButton, {}, diagram()->boxRect(*terminal).center().toPoint());
  QCOMPARE(diagram()->caption(), u8("S"));

  const std::optional<std::size_t> name = boxLabelled(u8("A"));
  QVERIFY(name);
  // A has a rule, so this click changes the diagram and also moves the current row of the rules
  // table.
  QTest::mouseClick(diagram(), Qt::LeftButton, {}, diagram()->boxRect(*name).center().toPoint());
  QCOMPARE(diagram()->caption(), u8("A"));
  QCOMPARE(currentRule(), 1);
}

void AnalysisViewTest::showsTheTokensOfAConflict_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("rule");
  QTest::addColumn<QStringList>("highlighted");
  QTest::newRow("an option") << u8(DanglingElse) << u8("Stmt") << QStringList{u8("else")};
  // "y" begins the third alternative but is not among the tokens in conflict, so it stays plain. A
  // and B are marked because each can begin with the shared "x".
  QTest::newRow("alternatives through their names")
      << u8("S = A | B | \"y\" .\nA = \"x\" .\nB = \"x\" \"y\" .") << u8("S") << QStringList{u8("A"), u8("B")};
  // Two definitions of S act as alternatives of one rule, so the clash spans both, and each has a
  // box "x" of its own.
  QTest::newRow("alternatives on two lines of one rule")
      << u8("S = \"x\" | \"z\" .\nS = \"x\" \"y\" .") << u8("S") << QStringList{u8("x"), u8("x")};
  // Name is followed by "и" in S, and a Letter can be "и", so the repetition cannot tell whether
  // to go on. Of the two boxes labelled Letter, the one inside the braces alone is marked; Digit
  // begins with "0" and is not.
  QTest::newRow("a repetition: its body only, not what stands before it")
      << u8("S = Name \"и\" Name .\nName = Letter { Letter | Digit } .\nLetter = \"а\" | \"и\" .\nDigit = \"0\" .")
      << u8("Name") << QStringList{u8("Letter")};
  // "a" both begins the body of the repetition and follows T in S. The rule is in row 1, so a
  // conflict looked up in row 0 would show the wrong diagram.
  QTest::newRow("a repetition in the rule after the first")
      << u8("S = T \"a\" .\nT = { \"a\" \"b\" } .") << u8("T") << QStringList{u8("a")};
}

// Choosing a conflict shows the diagram of its rule with the parts in
// conflict standing out: their terminals among its tokens and their names
// that can begin with one. Another finding shows none.
void AnalysisViewTest::showsTheTokensOfAConflict() {
  QFETCH(QString, text);
  QFETCH(QString, rule);
  QFETCH(QStringList, highlighted);
  // The added rule is unreachable from the first one, which gives every row a finding that is not
  // a conflict.
  QVERIFY(openOn(text + u8("\nLast = \"l\" .")));
  const int last = rules()->model()->rowCount() - 1;
  // Last is shown first, so that the change of diagram on choosing the conflict can be seen, also
  // where the conflict is in the first rule.
  QTest::mouseClick(rules()->viewport(), Qt::LeftButton, {},
                    rules()->visualRect(rules()->model()->index(last, 0)).center());
  QCOMPARE(diagram()->caption(), u8("Last"));
  const QStringList rows = rowsOf(*findings()->model());
  // indexOf matches the expression against the whole string, hence the .* at both ends.
  const auto conflict = rows.indexOf(QRegularExpression(u8(".*Конфликт LL\\(1\\).*")));
  QVERIFY(conflict >= 0);
  // A single click is enough for the diagram; the jump into the text takes a double click or
  // Enter.
  clickFinding(static_cast<int>(conflict), false);
  QCOMPARE(diagram()->caption(), rule);
  QCOMPARE(highlightedLabels(), highlighted);

  const auto unreachable = rows.indexOf(QRegularExpression(u8(".*«Last» недостижим.*")));
  QVERIFY(unreachable >= 0);
  // Moving on to a finding without a conflict must clear the marks left by the one before.
  clickFinding(static_cast<int>(unreachable), false);
  QCOMPARE(diagram()->caption(), u8("Last"));
  QCOMPARE(highlightedLabels(), QStringList{});
}

void AnalysisViewTest::savesTheDiagram_data() {
  QTest::addColumn<QString>("fileName");
  QTest::newRow("SVG") << "Stmt.svg";
  QTest::newRow("PNG") << "Stmt.png";
  // The format is taken from the suffix ignoring case; the test reads this file back as PNG.
  QTest::newRow("PNG, the suffix in capitals") << "Stmt.PNG";
}

void AnalysisViewTest::savesTheDiagram() {
  QFETCH(QString, fileName);
  QVERIFY(openOn(u8(DanglingElse)));
  // The folder is removed with its contents when the function ends, so the file has to be read
  // back before that.
  QTemporaryDir folder;
  const QString path = folder.filePath(fileName);
  QString suggested;
  // Stands in for the file dialog: it notes the name the view suggests and answers with the path
  // of this row. It holds references to locals, so no save may be started after this function
  // returns.
  view_->setFileToSave([&](QWidget*, const QString& name) {
    suggested = name;
    return path;
  });
  QTest::mouseClick(part<QPushButton>("SaveDiagram"), Qt::LeftButton);
  // The suggestion ends in .svg in every row, while the file written follows the suffix of the
  // name chosen.
  QCOMPARE(QFileInfo(suggested).fileName(), u8("Stmt.svg"));
  QCOMPARE(failures_, QStringList{});

  QFile file(path);
  QVERIFY(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  if (fileName.endsWith(".svg")) {
    QXmlStreamReader svg(bytes);
    QStringList texts;
    int rects = 0;
    while (!svg.atEnd()) {
      if (svg.readNext() != QXmlStreamReader::StartElement) continue;
      if (svg.name() == u"rect") ++rects;
      // readElementText moves the reader on to the end of the element, so each text is taken once.
      if (svg.name() == u"text" || svg.name() == u"title") texts.append(svg.readElementText());
    }
    QVERIFY2(!svg.hasError(), qPrintable(svg.errorString()));
    // One rectangle for each box: if, Cond, then, Stmt, else, Stmt and go.
    QCOMPARE(rects, 7);
    // The first two texts both give the name of the rule; the other seven are the labels of the
    // boxes.
    QCOMPARE(texts, (QStringList{"Stmt", "Stmt", "if", "Cond", "then", "Stmt", "else", "Stmt", "go"}));
    // Qt's own SVG reader takes the file too.
    QSvgRenderer renderer(bytes);
    QVERIFY(renderer.isValid());
    QVERIFY(!renderer.defaultSize().isEmpty());
  } else {
    QImage image;
    QVERIFY(image.loadFromData(bytes, "PNG"));
    // Twice the size on screen.
    QCOMPARE(image.size(), diagram()->size() * 2);
    // The comparison includes the alpha channel, so a transparent background would fail here.
    QCOMPARE(image.pixelColor(0, 0), QColor(Qt::white));
  }

  // The next save suggests the folder of the last.
  rules()->setCurrentIndex(rules()->model()->index(1, 0));
  QTest::mouseClick(part<QPushButton>("SaveDiagram"), Qt::LeftButton);
  QCOMPARE(suggested, folder.filePath("Cond.svg"));
}

void AnalysisViewTest::reportsADiagramThatCannotBeSaved() {
  QVERIFY(openOn(u8(DanglingElse)));
  QTemporaryDir folder;
  // The subfolder is not created, so the file cannot be opened for writing.
  const QString path = folder.filePath("missing/Stmt.svg");
  view_->setFileToSave([&](QWidget*, const QString&) { return path; });
  QTest::mouseClick(part<QPushButton>("SaveDiagram"), Qt::LeftButton);
  QCOMPARE(failures_.size(), 1);
  QVERIFY2(failures_.front().startsWith(path + ": "), qPrintable(failures_.front()));
  QVERIFY(!QFile::exists(path));

  // An empty name means that the user cancelled, which is no failure, so the count stays at one.
  view_->setFileToSave([](QWidget*, const QString&) { return QString(); });
  QTest::mouseClick(part<QPushButton>("SaveDiagram"), Qt::LeftButton);
  QCOMPARE(failures_.size(), 1);
}

void AnalysisViewTest::showsTheFaultyLinesOfAGrammarThatFailsTheCheck() {
  QVERIFY(openOn(u8("S = \"x\" .\nT = 1 .\nU = { .")));
  QCOMPARE(verdict(), u8("Грамматика не проанализирована: ошибки в строках 2, 3."));
  // The first finding points at the 1 itself, in column 5, and the bracket error at the start of
  // its line.
  QCOMPARE(rowsOf(*findings()->model()), (QStringList{u8("2:5 | Некорректный символ в правой части."),
                                                      u8("3:1 | Лишние или отсутсвующие {} скобки.")}));
  QCOMPARE(findings()->model()->index(0, 0).data(Qt::ToolTipRole).toString(), u8("ошибка"));
  // Without an analysis there are no rules, and so no diagram and nothing to save.
  QCOMPARE(rules()->model()->rowCount(), 0);
  QVERIFY(diagram()->isEmpty());
  QVERIFY(!part<QPushButton>("SaveDiagram")->isEnabled());
  clickFinding(0, true);
  QTRY_COMPARE(QApplication::focusWidget(), form_->Text);
  QCOMPARE(form_->Text->textCursor().blockNumber(), 1);
  // Column 5 is position 4, counted from 0.
  QCOMPARE(form_->Text->textCursor().positionInBlock(), 4);

  // Put right, it is analysed at the next check.
  form_->Text->setPlainText(u8("S = \"x\" .\nT = \"1\" .\nU = { S } ."));
  check();
  waitForAnalysis();
  QCOMPARE(rules()->model()->rowCount(), 3);
  QVERIFY(part<QPushButton>("SaveDiagram")->isEnabled());
}

// An analysis that the text has overtaken is never shown, and the window
// goes on while one runs.
void AnalysisViewTest::dropsAnAnalysisOvertakenByAnEdit() {
  QVERIFY(openOn(u8("S = \"a\" .")));
  // The job releases started when it begins and then blocks on release, so the test can edit the
  // text while the analysis is surely unfinished. Both are captured by reference and must outlive
  // every job that uses the hook.
  QSemaphore started, release;
  view_->run()->setBeforeJob([&] {
    started.release();
    release.acquire();
  });
  QSignalSpy shown(view_, &AnalysisView::analysisShown);
  form_->Text->setPlainText(u8("S = \"a\" .\nT = \"b\" ."));
  check();
  // tryAcquire blocks this thread without running its events, so it succeeds only if the job runs
  // on another thread.
  QVERIFY(started.tryAcquire(1, 5000));
  form_->Text->moveCursor(QTextCursor::End);
  typeText(form_->Text, u8("\nU = \"c\" ."));
  // The edit goes through although the analysis is held. The text has three lines now, while the
  // job was started for two.
  QCOMPARE(form_->Text->lineCount(), 3);
  // A long analysis says that it is under way.
  QTRY_VERIFY(part<QLabel>("Progress")->isVisible());
  QCOMPARE(part<QLabel>("Progress")->text(), u8("Идет анализ…"));
  release.release();
  waitForAnalysis();
  QVERIFY(!part<QLabel>("Progress")->isVisible());
  // The spy was made after the first analysis, so it counts only later ones. The one table row is
  // still that of the first text, not the two rules of the analysis dropped.
  QCOMPARE(shown.count(), 0);
  QCOMPARE(rules()->model()->rowCount(), 1);

  // The hook is taken out before the next check, which would otherwise wait on release again.
  view_->run()->setBeforeJob({});
  check();
  waitForAnalysis();
  QCOMPARE(shown.count(), 1);
  // One more analysis is shown, and it covers the whole text with the typed rule.
  QCOMPARE(rules()->model()->rowCount(), 3);
}

void AnalysisViewTest::followsTheCheckAsYouType() {
  QVERIFY(openOn(u8("S = \"a\" .")));
  // No check button is pressed after this, so the signal awaited below can come only from the live
  // check.
  form_->liveCheck()->setEnabled(true);
  QSignalSpy shown(view_, &AnalysisView::analysisShown);
  form_->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(form_.get()));
  form_->Text->moveCursor(QTextCursor::End);
  typeText(form_->Text, u8("\nT = \"b\" ."));
  QVERIFY(shown.wait(5000));
  QCOMPARE(rowsOf(*rules()->model()).size(), 2);
  QCOMPARE(diagram()->caption(), u8("S"));
  QCOMPARE(linesOf(*form_->Error), QStringList{});

  // A hidden view is left alone.
  view_->close();
  shown.clear();
  // Waiting for the mark of a finished live check gives the negative result its meaning: the text
  // was checked, and still no analysis was started for the hidden view.
  QSignalSpy marks(form_->liveCheck(), &gramvik::window::LiveCheck::checked);
  typeText(form_->Text, u8("\nU = \"c\" ."));
  QVERIFY(marks.wait(5000));
  QVERIFY(!view_->run()->busy());
  QCOMPARE(shown.count(), 0);
}

// Sets as wide as they are when there is room, the room left shared
// between them; cut short when there is not, with the whole set in the
// tooltip, wrapped to the screen.
void AnalysisViewTest::sizesTheColumnsToTheirContent() {
  QVERIFY(openOn(u8("S = A | \"x\" .\nA = \"y\" .")));
  const auto widthsAndRoom = [this] {
    int widths = 0;
    for (int column = 0; column < rules()->model()->columnCount(); ++column) widths += rules()->columnWidth(column);
    return std::pair{widths, rules()->viewport()->width()};
  };
  const auto [widths, room] = widthsAndRoom();
  // The column widths add up to the viewport exactly, with no gap and no horizontal scrolling.
  QCOMPARE(widths, room);
  // sizeHintForColumn is public in QAbstractItemView but protected in QTableView, hence the
  // pointer to the base class.
  const QAbstractItemView* view = rules();
  QVERIFY(rules()->columnWidth(2) >= view->sizeHintForColumn(2));
  QVERIFY(rules()->columnWidth(3) >= view->sizeHintForColumn(3));

  QString many;
  // Sixty more tokens make the first set of A far too wide for the window.
  for (int t = 0; t < 60; ++t) many += QString(" | \"token%1\"").arg(t);
  form_->Text->setPlainText("S = A | \"x\" .\nA = \"y\"" + many + " .");
  check();
  waitForAnalysis();
  QCOMPARE(widthsAndRoom().first, widthsAndRoom().second);
  QVERIFY(rules()->columnWidth(2) < view->sizeHintForColumn(2));
  const QString first = rules()->model()->index(1, 2).data().toString();
  const QString tip = rules()->model()->index(1, 2).data(Qt::ToolTipRole).toString();
  QVERIFY(tip.count(u'\n') > 0);
  // Putting spaces back for the line breaks restores the text of the cell, so wrapping loses and
  // adds nothing.
  QCOMPARE(QString(tip).replace(u'\n', u' '), first);
  // The limit is an estimate in characters: the available screen width divided by the average
  // width of a character in the tooltip font.
  const int screenCharacters =
      view_->screen()->availableGeometry().width() / QFontMetrics(QToolTip::font()).averageCharWidth();
  for (const QString& line : tip.split(u'\n')) QVERIFY2(line.size() <= screenCharacters, qPrintable(line));

  view_->resize(8000, view_->height());
  // The columns are fitted again when the resize is handled, so the widths are polled and not read
  // at once.
  QTRY_COMPARE(widthsAndRoom().first, widthsAndRoom().second);
  QVERIFY(rules()->columnWidth(2) >= view->sizeHintForColumn(2));
}

void AnalysisViewTest::wrapsASetsTipAtItsCommas_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("width");
  QTest::addColumn<QString>("wrapped");
  QTest::newRow("short") << u8("\"a\", \"b\"") << 20 << u8("\"a\", \"b\"");
  // The first line, with its comma, has 11 characters and fits in 12; the next token would bring
  // it to 16.
  QTest::newRow("two lines") << u8("\"aa\", \"bb\", \"cc\"") << 12 << u8("\"aa\", \"bb\",\n\"cc\"");
  // A token is not split even when it is longer than the width, and the space inside its quotes is
  // no place to break.
  QTest::newRow("a token longer than a line") << u8("\"long token\", \"b\"") << 4 << u8("\"long token\",\n\"b\"");
  QTest::newRow("the end of the text") << u8("\"a\", «конец текста»") << 5 << u8("\"a\",\n«конец текста»");
  QTest::newRow("empty") << "" << 5 << "";
}

void AnalysisViewTest::wrapsASetsTipAtItsCommas() {
  QFETCH(QString, text);
  QFETCH(int, width);
  QFETCH(QString, wrapped);
  QCOMPARE(gramvik::window::wrappedAtCommas(text, width), wrapped);
}

void AnalysisViewTest::enablesSavingOnlyWithADiagram() {
  QVERIFY(openOn(u8(DanglingElse)));
  QVERIFY(part<QPushButton>("SaveDiagram")->isEnabled());
  // A grammar that fails the check leaves no diagram, which must turn the button off again after
  // it was on.
  form_->Text->setPlainText(u8("S = 1 ."));
  check();
  waitForAnalysis();
  QVERIFY(diagram()->isEmpty());
  QVERIFY(!part<QPushButton>("SaveDiagram")->isEnabled());
}

// With the check as you type off, edits move the findings and the rules
// with their lines all the same, and each still leads to its place.
void AnalysisViewTest::followsTheTextsLinesAfterEachEdit() {
  QVERIFY(openOn(u8("S = \"a\" .\nT = \"b\" .")));
  // value(0) gives an empty string for an empty list, so a finding that is absent fails the
  // comparison without an out-of-range access.
  QCOMPARE(rowsOf(*findings()->model()).value(0), u8("2:1 | Нетерминал «T» недостижим из начального символа «S»."));
  form_->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(form_.get()));
  form_->Text->moveCursor(QTextCursor::Start);
  typeText(form_->Text, u8("\n\n"));
  QCOMPARE(rowsOf(*findings()->model()).value(0), u8("4:1 | Нетерминал «T» недостижим из начального символа «S»."));
  view_->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(view_));
  clickFinding(0, true);
  QTRY_COMPARE(QApplication::focusWidget(), form_->Text);
  QCOMPARE(form_->Text->textCursor().blockNumber(), 3);

  QVERIFY(doubleClickRule(0));
  // The rule in row 0 has moved from block 0 to block 2 and leads there.
  QCOMPARE(form_->Text->textCursor().blockNumber(), 2);
}

// One pool for every check and analysis, and one thread they are run from,
// however many checks and analyses: the window's threads, named so, are no
// more than the cores and one, and with the program's own thread the
// process has at most the core count and two. (Qt converts large images on
// threads of its own, and the test has its watchdog.)
void AnalysisViewTest::runsOnOnePoolOfThreads() {
  QString grammar;
  // Each rule refers to the next, so the chain is 20,000 names deep; R20000, added below, ends it.
  for (int rule = 0; rule < 20'000; ++rule) grammar += QString("R%1 = \"t%1\" R%2 | \"e\" .\n").arg(rule).arg(rule + 1);
  QVERIFY(openOn(grammar + "R20000 = \"end\" ."));
  form_->Text->moveCursor(QTextCursor::End);
  typeText(form_->Text, "\nX = R0 .");
  // The first check comes from the button and the next from the live check, so the threads are
  // counted after both ways have been used.
  check();
  waitForAnalysis();
  form_->liveCheck()->setEnabled(true);
  typeText(form_->Text, "\nY = X .");
  QSignalSpy shown(view_, &AnalysisView::analysisShown);
  QVERIFY(shown.wait(10'000));

  QMap<QString, int> named;
  // On Linux this folder has one entry for each thread of the process, and its comm file holds the
  // thread's name and a line break, which is trimmed off. The kernel keeps 15 characters of a
  // name, enough for both looked up here.
  const QDir tasks("/proc/self/task");
  for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    QFile name(tasks.filePath(task + "/comm"));
    if (name.open(QIODevice::ReadOnly)) ++named[QString::fromUtf8(name.readAll().trimmed())];
  }
  const auto cores = static_cast<int>(std::thread::hardware_concurrency());
  // Exactly one pool thread for each core; a second pool under the same name would double the
  // count.
  QCOMPARE(named.value("gramvik pool"), cores);
  QCOMPARE(named.value("gramvik check"), 1);
  // The 1 is the program's own thread. With 8 cores the sum is 8 + 1 + 1 = 10, which is the limit
  // of 8 + 2.
  QVERIFY(named.value("gramvik pool") + named.value("gramvik check") + 1 <= cores + 2);
}

// The class uses Q_OBJECT inside a .cpp file, so moc's code for it has to be included at the end,
// after the class is defined.
QTEST_MAIN(AnalysisViewTest)
#include "analysis_view_test.moc"
