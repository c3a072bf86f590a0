#include "window/main_window.h"

#include <QFont>
#include <QMoveEvent>
#include <QStringList>

#include <memory>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

#include "checker/error_lines.h"
#include "window/analysis_captions.h"
#include "window/captions.h"
#include "window/failure_box.h"
#include "window/qt_text.h"
#include "window/settings.h"

namespace gramvik::window {

namespace {

constexpr int ButtonWidth = 137;
constexpr int ButtonHeight = 25;
constexpr int LabelHeight = 13;

// "MS Sans Serif" 8 pt at 96 pixels per inch, or the closest sans-serif
// face there is, at the same 11 pixels.
QFont windowFont() {
  QFont font;
  font.setFamilies({"MS Sans Serif", "Microsoft Sans Serif", "Liberation Sans", "Arimo", "DejaVu Sans"});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(11);
  return font;
}

}  // namespace

TForm1::TForm1() : failureReport_([this](const QString& message) { showFailureBox(this, message); }) {
  background_.setMaxThreadCount(1);
  setObjectName("Form1");
  setWindowTitle(captions::Window.toString());
  setFont(windowFont());
  move(Left, Top);
  resize(Width, Height);

  Label1 = label("Label1", 88, 24, captions::Program);
  Label2 = label("Label2", 336, 24, captions::Terminals);
  Label3 = label("Label3", 512, 24, captions::Nonterminals);
  Label4 = label("Label4", 408, 176, captions::ServiceWords);
  Label5 = label("Label5", 40, 304, captions::Errors);
  Text = control<GrammarText>("Text", 24, 48, 249, 241);
  Relay = button("Relay", 392, 320, captions::Check, &TForm1::relayClick);
  Create = button("Create", 392, 360, captions::NewText, &TForm1::createClick);
  Error = control<ErrorArea>("Error", 24, 320, 361, 73);
  ListBox1 = control<ListBox>("ListBox1", 288, 48, 201, 121);
  ListBox2 = control<ListBox>("ListBox2", 496, 48, 185, 121);
  ListBox3 = control<ListBox>("ListBox3", 296, 192, 385, 97);
  Button1 = button("Button1", 544, 360, captions::Exit, &TForm1::Button1Click);
  Button2 = button("Button2", 544, 320, captions::Example, &TForm1::Button2Click);

  chainTabOrder({Text, Relay, Create, Error, ListBox1, ListBox2, ListBox3, Button1, Button2});
  Text->setFocus();

  addCommands();
  followTheText();
}

// The check and the view run on the window's threads, which end with the
// window: what runs or waits there is done or dropped, then they go.
TForm1::~TForm1() {
  delete analysisView_;
  delete liveCheck_;
  background_.waitForDone();
}

// The keys work wherever the focus is in the window; the text's menu shows
// the same commands with their keys.
QAction* TForm1::action(const char* name, QStringView text, const QList<QKeySequence>& keys,
                        void (TForm1::*onTrigger)()) {
  auto* action = new QAction(text.toString(), this);
  action->setObjectName(name);
  action->setShortcuts(keys);
  action->setShortcutContext(Qt::WindowShortcut);
  addAction(action);
  connect(action, &QAction::triggered, this, onTrigger);
  return action;
}

void TForm1::addCommands() {
  openAction_ = action("Open", captions::Open, {QKeySequence(Qt::CTRL | Qt::Key_O)}, &TForm1::openClick);
  saveAction_ = action("Save", captions::Save, {QKeySequence(Qt::CTRL | Qt::Key_S)}, &TForm1::saveCommand);
  saveAsAction_ =
      action("SaveAs", captions::SaveAs, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}, &TForm1::saveAsCommand);
  checkAction_ = action(
      "Check", captions::Check,
      {QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)},
      &TForm1::relayClick);
  Relay->setToolTip(captions::CheckKeys.toString());
  analysisAction_ = action("Analysis", captions::Analysis, {QKeySequence(Qt::Key_F6)}, &TForm1::analysisClick);

  checkAsYouTypeAction_ = new QAction(captions::CheckAsYouType.toString(), this);
  checkAsYouTypeAction_->setObjectName("CheckAsYouType");
  checkAsYouTypeAction_->setCheckable(true);
  checkAsYouTypeAction_->setChecked(settings::checkAsYouType());
  connect(checkAsYouTypeAction_, &QAction::toggled, this, &TForm1::setCheckAsYouType);

  Text->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(Text, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& position) { newTextMenu(position)->exec(Text->viewport()->mapToGlobal(position)); });
}

std::unique_ptr<QMenu> TForm1::newTextMenu(const QPoint& position) {
  std::unique_ptr<QMenu> menu(Text->createStandardContextMenu(position));
  menu->addSeparator();
  menu->addAction(analysisAction_);
  menu->addSeparator();
  menu->addActions({openAction_, saveAction_, saveAsAction_});
  menu->addSeparator();
  menu->addActions({checkAction_, checkAsYouTypeAction_});
  return menu;
}

// What follows each edit of the text: its marks and the error area's
// places follow its lines, the check as you type waits for a pause, and
// the caption tells whether the file has unsaved changes.
void TForm1::followTheText() {
  liveCheck_ = new LiveCheck(*Text->document(), pool_, background_, this);
  liveCheck_->setEnabled(checkAsYouTypeAction_->isChecked());
  connect(Text, &GrammarText::spliced, liveCheck_, &LiveCheck::follow);
  connect(Text, &GrammarText::spliced, Error, &ErrorArea::follow);
  // After each check, in the background or that of "Распознать", which
  // waits for it.
  connect(liveCheck_, &LiveCheck::checked, this,
          [this](const LiveCheck::Checked& checked) { Text->setMarks(checked->marks); });
  connect(Error, &ErrorArea::placeChosen, this, [this](const Position& place) { showPlace(place.line, place.column); });
  connect(Text, &GrammarText::fileDropped, this, &TForm1::openFile);
  connect(Text->document(), &QTextDocument::modificationChanged, this, &TForm1::showCaption);
  connect(Text, &GrammarText::spliced, this, [this](const LineSplice& splice) { fileFormat_.lineEnds.follow(splice); });
}

void TForm1::setCheckAsYouType(bool on) {
  liveCheck_->setEnabled(on);
  settings::setCheckAsYouType(on);
}

void TForm1::showPlace(std::size_t line, std::size_t column) {
  Text->placeCaret(line, column);
  Text->setFocus();
}

template <class Control>
Control* TForm1::control(const char* name, int left, int top, int width, int height) {
  auto* control = new Control(this);
  control->setObjectName(name);
  control->setGeometry(left, top, width, height);
  return control;
}

// A label sizes itself to its caption.
QLabel* TForm1::label(const char* name, int left, int top, QStringView caption) {
  auto* label = control<QLabel>(name, left, top, 0, LabelHeight);
  label->setText(caption.toString());
  label->resize(label->sizeHint().width(), LabelHeight);
  return label;
}

// Enter clicks the button that has the focus, as Space does; no button is
// a default button, so Enter elsewhere and Escape click none.
QPushButton* TForm1::button(const char* name, int left, int top, QStringView caption, void (TForm1::*onClick)()) {
  auto* button = control<QPushButton>(name, left, top, ButtonWidth, ButtonHeight);
  button->setText(caption.toString());
  button->setAutoDefault(true);
  connect(button, &QPushButton::clicked, this, onClick);
  return button;
}

void TForm1::chainTabOrder(std::initializer_list<QWidget*> order) {
  QWidget* previous = nullptr;
  for (QWidget* widget : order) {
    if (previous) setTabOrder(previous, widget);
    previous = widget;
  }
}

// The size was given to the client area. The window system puts its frame
// around it after the window is shown, moving the client into the frame;
// then, once, the frame is taken off so that the outer size is the
// window's. The controls keep their places, so the client never shrinks
// below what they cover.
void TForm1::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  fitOuterSize();
}

void TForm1::fitOuterSize() {
  const QSize frame = frameGeometry().size() - size();
  if (outerSizeFitted_ || frame.isNull()) return;
  outerSizeFitted_ = true;
  const QRect controls = childrenRect();
  const QSize covered(controls.x() + controls.width(), controls.y() + controls.height());
  resize(QSize(Width - frame.width(), Height - frame.height()).expandedTo(covered));
}

void TForm1::runCommand(const std::function<void()>& command) {
  try {
    command();
  } catch (const std::bad_alloc&) {
    failureReport_(captions::OutOfMemory.toString());
  } catch (const std::exception& failure) {
    failureReport_(QString::fromUtf8(failure.what()));
  }
}

// The text of a file goes with the file: the next save asks for a name.
void TForm1::createClick() {
  runCommand([this] {
    Text->removeAllText();
    Text->clearMarks();
    clearCheckResult();
    letGoOfTheFile();
  });
}

// The check of the text as it is, the one its marks and the analysis view
// show: made already while typing, or now.
void TForm1::relayClick() {
  runCommand([this] {
    clearCheckResult();
    const LiveCheck::Checked checked = liveCheck_->checkAndWait();
    showCheckResult(std::shared_ptr<const CheckResult>(checked, &checked->result));
  });
}

void TForm1::Button1Click() { close(); }

void TForm1::analysisClick() {
  if (!analysisView_) {
    analysisView_ = new AnalysisView(*Text, *liveCheck_, pool_, background_, this);
    connect(analysisView_, &AnalysisView::placeChosen, this, [this](const Position& place) {
      activateWindow();
      showPlace(place.line, place.column);
    });
  }
  analysisView_->open();
}

// The example appended to a text of no file that holds nothing of the
// user's is not the user's either: it closes without a question.
void TForm1::Button2Click() {
  const bool onlyExample = filePath_.isEmpty() && !holdsUnsavedChanges();
  runCommand([this] {
    const TextArea::OneEdit oneEdit(*Text);
    loadExample([this](const QString& line) { Text->addLine(line); }, exampleRead_, installedExample_);
  });
  if (onlyExample) Text->document()->setModified(false);
}

void TForm1::clearCheckResult() {
  Error->clearLines();
  ListBox1->clear();
  ListBox2->clear();
  ListBox3->clear();
}

namespace {

std::vector<std::string_view> rowsOf(const SymbolList& table) {
  std::vector<std::string_view> rows;
  rows.reserve(table.size());
  table.forEach([&rows](std::string_view entry) { rows.push_back(entry); });
  return rows;
}

}  // namespace

// The Error area writes its lines from the result as it shows them; each
// leads to the place it speaks of. The lists show the tables of the
// result, which they hold.
void TForm1::showCheckResult(std::shared_ptr<const CheckResult> shown) {
  const CheckResult& result = *shown;
  std::vector<Position> places;
  places.reserve(result.faults.size() + result.undefinedNames.size());
  for (const Fault& fault : result.faults) places.push_back({fault.line, fault.span ? fault.span->begin : 1});
  for (const UndefinedName& name : result.undefinedNames) places.push_back({name.line, name.span.begin});
  Error->showLines(
      [shown](std::size_t line) {
        const std::size_t faults = shown->faults.size();
        return qString(line < faults ? errorLine(shown->faults[line])
                                     : undefinedNameLine(shown->undefinedNames[line - faults].name));
      },
      std::move(places));

  if (!result.gatePassed()) return;
  std::vector<std::string_view> serviceWords;
  result.forEachServiceWord([&serviceWords](std::string_view word) { serviceWords.push_back(word); });
  ListBox1->setItems(shown, rowsOf(result.Terminals));
  ListBox2->setItems(shown, rowsOf(result.LeftNames));
  ListBox3->setItems(std::move(shown), std::move(serviceWords));
}

}  // namespace gramvik::window
