/*
 * Shows what the latest analysis found: findings, a table of rules and the diagram of the rule
 * selected there. A check of the text, reported by the live check or asked for by refresh(), goes
 * through analyse() to run_, whose result comes back to showAnalysis() and becomes shown_, which
 * the verdict and the diagram read. Findings, diagram boxes and the caret choose a rule by way of
 * selectRule(), and the table's row change then draws the diagram. Rule numbers hold within one
 * tree, so what outlives an analysis is kept by name.
 */
#include "window/analysis_view.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListView>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QTableView>
#include <QTextBlock>
#include <QToolTip>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <new>

#include "analysis/finding_text.h"
#include "checker/character_class.h"
#include "diagram/rule_expression.h"
#include "window/analysis_captions.h"
#include "window/captions.h"
#include "window/conflict_boxes.h"
#include "window/diagram_file.h"
#include "window/failure_box.h"
#include "window/findings_model.h"
#include "window/font_layout.h"
#include "window/grammar_text.h"
#include "window/qt_text.h"
#include "window/rule_diagram.h"
#include "window/rules_model.h"
#include "window/set_columns.h"
#include "window/window_placement.h"

namespace gramvik::window {
namespace {

using analysis::Finding;
using analysis::RuleId;

constexpr int InitialWidth = 1000;
constexpr int InitialHeight = 680;
// Narrower or lower than this, beside the main window, the view would
// show too little to be of use there.
constexpr int LeastWidth = 560;
constexpr int LeastHeight = 400;
// A set column, cut short, still shows this many characters.
constexpr int LeastSetCharacters = 12;
// An analysis that takes longer than this shows that it is under way.
constexpr int ProgressDelayMilliseconds = 250;

// The name a rule line starts with: its letters and digits up to the first
// other character.
std::string leadingName(const QString& line) {
  qsizetype end = 0;
  while (end < line.size() && isNameCharacter(line[end].unicode())) ++end;
  return line.left(end).toStdString();
}

// The standard chooser; a name typed without a suffix gets that of the
// kind of file chosen.
QString chooseDiagramFile(QWidget* parent, const QString& suggested) {
  const QString svg = captions::SvgFilter.toString(), png = captions::PngFilter.toString();
  QString chosenFilter = svg;
  QString path = QFileDialog::getSaveFileName(parent, captions::SaveDiagramTitle.toString(), suggested,
                                              svg + ";;" + png, &chosenFilter);
  // A cancelled chooser returns an empty path, which must stay empty for saveDiagram() to give up.
  // Typed as "sum" under the PNG filter, a path ends in "sum.png"; "sum.v2" already has a suffix
  // and is left as typed.
  if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty()) path += chosenFilter == png ? ".png" : ".svg";
  return path;
}

}  // namespace

// The order of the steps matters: connectParts() connects to the selection models of both views,
// which setModel() puts in place, so the models are set first, and newDiagramPane() and
// newTopRow() must have made the widgets it names. Given an owner, the view still is a window of
// its own because of Qt::Window.
AnalysisView::AnalysisView(const GrammarText& text, LiveCheck& check, ThreadPool& pool, QThreadPool& background,
                           QWidget* owner)
    : QWidget(owner, Qt::Window),
      text_(text),
      check_(check),
      run_(new AnalysisRun(pool, background, this)),
      findings_(new FindingsModel(this)),
      rules_(new RulesModel(this)),
      saveFolder_(QDir::currentPath()),
      failureReport_([this](const QString& message) { showFailureBox(this, message); }),
      fileToSave_(chooseDiagramFile) {
  setObjectName("AnalysisView");
  setWindowTitle(captions::Analysis.toString());
  resize(InitialWidth, InitialHeight);

  findingsView_ = new QTreeView;
  findingsView_->setObjectName("Findings");
  findingsView_->setRootIsDecorated(false);
  findingsView_->setUniformRowHeights(true);
  findingsView_->setAllColumnsShowFocus(true);
  findingsView_->setModel(findings_);
  findingsView_->header()->setStretchLastSection(true);
  findingsView_->setColumnWidth(FindingsModel::PlaceColumn, 10 * findingsView_->fontMetrics().averageCharWidth() + 24);
  rulesView_ = new QTableView;
  rulesView_->setObjectName("Rules");
  rulesView_->setSelectionBehavior(QAbstractItemView::SelectRows);
  rulesView_->setSelectionMode(QAbstractItemView::SingleSelection);
  rulesView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  rulesView_->setWordWrap(false);
  rulesView_->verticalHeader()->hide();
  rulesView_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  rulesView_->setModel(rules_);
  rulesView_->verticalHeader()->setDefaultSectionSize(rulesView_->fontMetrics().height() + 6);
  rulesView_->horizontalHeader()->setStretchLastSection(false);
  rulesView_->horizontalHeader()->setResizeContentsPrecision(500);
  rulesView_->viewport()->installEventFilter(this);
  setRuleColumnWidths();
  auto* parts = new QSplitter(Qt::Vertical);
  parts->setObjectName("Parts");
  parts->addWidget(findingsView_);
  parts->addWidget(rulesView_);
  parts->addWidget(newDiagramPane());
  parts->setChildrenCollapsible(false);
  parts->setSizes({110, 200, 330});

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(newTopRow());
  layout->addWidget(parts, 1);

  // Escape closes the view; F6, which opens it, brings it up to date.
  auto* close = new QAction(this);
  close->setShortcut(Qt::Key_Escape);
  connect(close, &QAction::triggered, this, &QWidget::close);
  auto* again = new QAction(this);
  again->setShortcut(Qt::Key_F6);
  connect(again, &QAction::triggered, this, &AnalysisView::refresh);
  addActions({close, again});

  progressDelay_.setSingleShot(true);
  progressDelay_.setInterval(ProgressDelayMilliseconds);
  connectParts();
  showVerdict();
}

// The flags as wide as their headings, the name wider, and the sets
// widest.
void AnalysisView::setRuleColumnWidths() {
  const QFontMetrics metrics = rulesView_->horizontalHeader()->fontMetrics();
  const int average = metrics.averageCharWidth();
  for (int column = 0; column < RulesModel::ColumnCount; ++column) {
    const QString heading = rules_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    int width = metrics.horizontalAdvance(heading) + 4 * average;
    if (column == RulesModel::NameColumn) width = std::max(width, 16 * average);
    if (column == RulesModel::FirstColumn || column == RulesModel::FollowColumn) width = std::max(width, 40 * average);
    rulesView_->setColumnWidth(column, width);
  }
}

QWidget* AnalysisView::newTopRow() {
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* label = new QLabel(captions::StartSymbol.toString());
  start_ = new QComboBox;
  start_->setObjectName("StartSymbol");
  // The chooser reads the same model as the rules table, so an index in it is a row there and a
  // RuleId, which startChosen() and showAnalysis() rely on.
  start_->setModel(rules_);
  start_->setModelColumn(RulesModel::NameColumn);
  start_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  start_->setMinimumContentsLength(16);
  if (auto* list = qobject_cast<QListView*>(start_->view())) list->setUniformItemSizes(true);
  label->setBuddy(start_);
  verdict_ = new QLabel;
  verdict_->setObjectName("Verdict");
  verdict_->setWordWrap(true);
  verdict_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  QFont bold = verdict_->font();
  bold.setBold(true);
  verdict_->setFont(bold);
  progress_ = new QLabel(captions::Analysing.toString());
  progress_->setObjectName("Progress");
  progress_->hide();
  layout->addWidget(label);
  layout->addWidget(start_);
  layout->addSpacing(12);
  layout->addWidget(verdict_, 1);
  layout->addWidget(progress_);
  return row;
}

QWidget* AnalysisView::newDiagramPane() {
  auto* pane = new QWidget;
  auto* layout = new QVBoxLayout(pane);
  layout->setContentsMargins(0, 0, 0, 0);
  diagram_ = new RuleDiagram(nullptr);
  diagram_->setObjectName("Diagram");
  diagramArea_ = new QScrollArea;
  diagramArea_->setObjectName("DiagramArea");
  diagramArea_->setBackgroundRole(QPalette::Base);
  diagramArea_->setWidget(diagram_);
  saveButton_ = new QPushButton(captions::SaveDiagram.toString());
  saveButton_->setObjectName("SaveDiagram");
  saveButton_->setEnabled(false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(saveButton_);
  layout->addWidget(diagramArea_, 1);
  layout->addLayout(buttons);
  return pane;
}

void AnalysisView::connectParts() {
  connect(run_, &AnalysisRun::analysed, this, &AnalysisView::showAnalysis);
  // The progress note waits for the delay timer. A job done in 100 of its 250 milliseconds stops
  // the timer before it fires, so that short analyses do not make the note flicker.
  connect(run_, &AnalysisRun::busyChanged, this, [this](bool busy) {
    if (busy) {
      progressDelay_.start();
    } else {
      progressDelay_.stop();
      progress_->hide();
    }
  });
  connect(&progressDelay_, &QTimer::timeout, progress_, &QWidget::show);
  // An edit makes a pending result outdated before its own check arrives; run_ then drops that
  // result instead of passing it to showAnalysis().
  connect(&text_, &GrammarText::spliced, run_, &AnalysisRun::textChanged);
  connect(&text_, &GrammarText::spliced, this, &AnalysisView::followTheText);
  connect(&check_, &LiveCheck::checked, this, &AnalysisView::analyse);
  connect(&text_, &QPlainTextEdit::cursorPositionChanged, this, &AnalysisView::followCaret);
  // activated comes from a choice of the user, not from setCurrentIndex(). With
  // currentIndexChanged here, showAnalysis() setting the start symbol would ask for another
  // analysis.
  connect(start_, &QComboBox::activated, this, &AnalysisView::startChosen);
  connect(findingsView_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &AnalysisView::findingChosen);
  connect(findingsView_, &QAbstractItemView::activated, this, &AnalysisView::findingActivated);
  // Selecting a row is what draws a diagram. The rows are in the order of the tree's rules, so a
  // row number serves as the RuleId.
  connect(rulesView_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            showDiagram(current.isValid() ? static_cast<RuleId>(current.row()) : analysis::None);
          });
  connect(rulesView_, &QAbstractItemView::activated, this, &AnalysisView::ruleActivated);
  connect(diagram_, &RuleDiagram::boxClicked, this, &AnalysisView::boxClicked);
  connect(saveButton_, &QPushButton::clicked, this, &AnalysisView::saveDiagram);
}

void AnalysisView::open() {
  placeBesideOwner();
  // Asked before show(), which on a hidden view runs showEvent() and with it refresh(); asked
  // afterwards it would be true each time and the analysis would be started twice.
  const bool shown = isVisible();
  setWindowState(windowState() & ~Qt::WindowMinimized);
  show();
  raise();
  activateWindow();
  if (shown) refresh();  // else the show has brought it up to date
}

// The view's frame is taken to be as much larger than its client area as
// the owner's is.
void AnalysisView::placeBesideOwner() {
  // Done at the first call; later ones leave the view where the user has put it.
  if (std::exchange(placed_, true) || !parentWidget()) return;
  const QWidget* owner = parentWidget()->window();
  const QScreen* screen = owner->screen();
  if (!screen) return;
  const QSize frame = owner->frameGeometry().size() - owner->size();
  // Placing is reckoned in whole frames. With an owner whose frame adds 2 by 32 pixels, 1002 by
  // 712 is asked for and at least 562 by 432; the frame is taken off again below because resize()
  // sets the client area, while move() places the frame.
  const QRect placed = placeBeside(owner->frameGeometry(), QSize(InitialWidth, InitialHeight) + frame,
                                   QSize(LeastWidth, LeastHeight) + frame, screen->availableGeometry());
  resize(placed.size() - frame);
  move(placed.topLeft());
  const int tipCharacters =
      screen->availableGeometry().width() * 9 / 10 / std::max(1, QFontMetrics(QToolTip::font()).averageCharWidth());
  rules_->setTipWidth(std::max(tipCharacters, 20));
}

// The name and the flags as wide as their widest entry on the rows looked
// at, and the sets sharing the rest of the room.
void AnalysisView::fitRuleColumns() {
  if (rules_->rowCount() == 0) return;
  int others = 0;
  for (int column = 0; column < RulesModel::ColumnCount; ++column) {
    if (column == RulesModel::FirstColumn || column == RulesModel::FollowColumn) continue;
    rulesView_->resizeColumnToContents(column);
    others += rulesView_->columnWidth(column);
  }
  const int least = LeastSetCharacters * rulesView_->fontMetrics().averageCharWidth();
  const QAbstractItemView* view = rulesView_;  // where the hint is public
  // The sets get what the other columns leave: in a viewport of 900 pixels where those take 300,
  // they have 600 to share. That is why the loop above must size the others first.
  const auto [first, follow] = setColumnWidths(view->sizeHintForColumn(RulesModel::FirstColumn),
                                               view->sizeHintForColumn(RulesModel::FollowColumn),
                                               rulesView_->viewport()->width() - others, least);
  rulesView_->setColumnWidth(RulesModel::FirstColumn, first);
  rulesView_->setColumnWidth(RulesModel::FollowColumn, follow);
}

bool AnalysisView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == rulesView_->viewport() && event->type() == QEvent::Resize) {
    const auto* resize = static_cast<QResizeEvent*>(event);
    if (resize->size().width() != resize->oldSize().width()) fitRuleColumns();
  }
  return QWidget::eventFilter(watched, event);
}

// What the view shows follows the text's lines until the next analysis.
void AnalysisView::followTheText(const LineSplice& splice) {
  findings_->follow(splice);
  if (splice.shift() == 0) return;
  for (Position& place : rulePlaces_) followSplice(place, splice);
}

void AnalysisView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  refresh();
}

// Without a check of the text as it is, one is made now, and analysed when
// it comes.
void AnalysisView::refresh() {
  if (!isVisible()) return;
  if (const LiveCheck::Checked checked = check_.current()) return analyse(checked);
  try {
    check_.checkAndWait();
  } catch (const std::bad_alloc&) {
    failureReport_(captions::OutOfMemory.toString());
  } catch (const std::exception& failure) {
    failureReport_(QString::fromUtf8(failure.what()));
  }
}

// Each check of the text, in the background or of "Распознать", is
// analysed while the view is shown.
void AnalysisView::analyse(const LiveCheck::Checked& checked) {
  // A check that arrives while the view is hidden is let go; showEvent() calls refresh() and makes
  // up for it.
  if (!isVisible()) return;
  // The pointer built here shares ownership with the whole check but points at its result, so both
  // live as long as the job or its analysis holds on to it. The raw text keeps U+2029 between
  // lines, as start() expects.
  run_->start(text_.document()->toRawText(), std::shared_ptr<const CheckResult>(checked, &checked->result),
              chosenStart_);
}

void AnalysisView::showAnalysis(const AnalysisRun::Result& analysis) {
  const RuleId before = diagramRule_;
  // The name has to be read while shown_ still is the old analysis: in the new tree the same
  // number may stand for another rule.
  const std::string shownName =
      shown_ && before != analysis::None ? std::string(shown_->result.tree.nameOf(before)) : "";
  // Without this reset showDiagram() would take rule 3 of the new tree for the rule 3 already
  // drawn and return without drawing it.
  diagramRule_ = analysis::None;
  diagram_->clear();
  saveButton_->setEnabled(false);
  findings_->show(analysis);
  rules_->show(analysis);
  rulePlaces_.clear();
  rulePlaces_.reserve(analysis->result.tree.rules.size());
  for (const auto& rule : analysis->result.tree.rules)
    rulePlaces_.push_back({rule.position.line, rule.position.column});
  fitRuleColumns();
  // The old analysis goes last, once both models have been given the new one, and is handed to
  // run_ so that a large tree is not freed on this thread.
  run_->release(std::exchange(shown_, analysis));
  // A start symbol chosen and since taken out of the grammar is forgotten;
  // a grammar that fails the check keeps it for when it is put right.
  if (chosenStart_ && analysis->result.analysed() && analysis->rules.find(*chosenStart_) == analysis::None)
    chosenStart_.reset();
  if (analysis->result.startRule != analysis::None)
    start_->setCurrentIndex(static_cast<int>(analysis->result.startRule));
  showVerdict();

  // The selection is carried over by name. If "expr" was drawn and is gone, the rule named at the
  // start of the caret's line is tried, then the first rule, and with no rules the diagram stays
  // empty.
  RuleId rule = analysis->rules.find(shownName);
  if (rule == analysis::None) rule = analysis->rules.find(leadingName(text_.textCursor().block().text()));
  if (rule == analysis::None && !analysis->result.rules.empty()) rule = 0;
  if (rule != analysis::None) selectRule(rule);
  emit analysisShown();
}

void AnalysisView::showVerdict() {
  if (!shown_) return verdict_->clear();
  // Must come before the findings are read: a failed job may have left none, and back() needs at
  // least one. The last finding is the one shown as the verdict.
  if (!shown_->failure.isEmpty()) return verdict_->setText(shown_->failure);
  const analysis::AnalysisResult& result = shown_->result;
  verdict_->setText(qString(analysis::findingText(result.findings.back(), result)));
}

void AnalysisView::startChosen(int index) {
  if (!shown_ || index < 0 || static_cast<std::size_t>(index) >= shown_->result.tree.rules.size()) return;
  // Kept as a name because the next tree may number its rules differently; analyse() passes it on
  // with this and later jobs, until showAnalysis() finds it gone.
  chosenStart_ = std::string(shown_->result.tree.nameOf(static_cast<RuleId>(index)));
  refresh();
}

// A finding about a rule shows its diagram; a conflict, its tokens in it.
void AnalysisView::findingChosen(const QModelIndex& current) {
  const Finding* finding = current.isValid() ? findings_->finding(current.row()) : nullptr;
  if (!finding) return;
  const analysis::GrammarTree& tree = shown_->result.tree;
  for (const analysis::NameId name : finding->names) {
    if (tree.names[name].rule == analysis::None) continue;
    selectRule(tree.names[name].rule);
    break;
  }
  // Comes after selectRule(), whose row change has by now put the new rule's boxes in the diagram;
  // the marks are one for each box of the current diagram.
  highlightTokensOf(*finding);
}

void AnalysisView::highlightTokensOf(const Finding& finding) {
  std::vector<std::uint8_t> highlighted =
      conflictBoxes(shown_->result, diagramRule_, finding, diagram_->diagram().boxes);
  const auto first = std::find(highlighted.begin(), highlighted.end(), 1);
  if (first != highlighted.end()) {
    const QRectF box = diagram_->boxRect(static_cast<std::size_t>(first - highlighted.begin()));
    // The margins are measured from the box's centre. A box 80 pixels wide centred at 300 gets 56
    // on both sides, so that 244 to 356 is shown: the whole box and 16 pixels beyond it.
    diagramArea_->ensureVisible(static_cast<int>(box.center().x()), static_cast<int>(box.center().y()),
                                static_cast<int>(box.width() / 2) + 16, static_cast<int>(box.height()));
  }
  // Set even when no box matches, so that marks of the finding chosen before do not stay. The
  // vector is given away last because first points into it.
  diagram_->setHighlighted(std::move(highlighted));
}

void AnalysisView::findingActivated(const QModelIndex& index) {
  if (index.isValid()) emit placeChosen(findings_->place(index.row()));
}

void AnalysisView::ruleActivated(const QModelIndex& index) {
  if (!index.isValid()) return;
  emit placeChosen(rulePlaces_.at(static_cast<std::size_t>(index.row())));
}

void AnalysisView::boxClicked(std::size_t box) {
  const diagram::Box& clicked = diagram_->diagram().boxes[box];
  if (clicked.kind != diagram::BoxKind::Name) return;
  const RuleId rule = shown_->result.tree.names[clicked.symbol].rule;
  if (rule != analysis::None) selectRule(rule);
}

void AnalysisView::followCaret() {
  if (!shown_ || !isVisible()) return;
  const RuleId rule = shown_->rules.find(leadingName(text_.textCursor().block().text()));
  // A line that starts with no rule's name leaves the diagram alone, so the caret may move through
  // the rest of a rule. Moving within the same line changes nothing either, and marks and
  // scrolling are kept.
  if (rule != analysis::None && rule != diagramRule_) selectRule(rule);
}

void AnalysisView::selectRule(RuleId rule) {
  const QModelIndex row = rules_->index(static_cast<int>(rule), RulesModel::NameColumn);
  // Changing the current row draws the diagram, through the connection in connectParts(); callers
  // have no need of showDiagram().
  rulesView_->setCurrentIndex(row);
  rulesView_->scrollTo(row);
}

void AnalysisView::showDiagram(RuleId rule) {
  if (rule == diagramRule_) return;
  diagramRule_ = rule;
  saveButton_->setEnabled(rule != analysis::None);
  if (rule == analysis::None) return diagram_->clear();
  const analysis::GrammarTree& tree = shown_->result.tree;
  // Box sizes depend on the font, so the diagram is laid out in the widget's own; saveDiagram()
  // passes the same font for the file.
  diagram::Diagram laidOut = layOutInFont(diagram::ruleExpression(tree, rule), diagram_->font());
  std::vector<std::uint8_t> linked(laidOut.boxes.size(), 0);
  for (std::size_t i = 0; i < linked.size(); ++i) {
    const diagram::Box& box = laidOut.boxes[i];
    linked[i] = box.kind == diagram::BoxKind::Name && tree.names[box.symbol].rule != analysis::None;
  }
  diagram_->setDiagram(qString(tree.nameOf(rule)), std::move(laidOut), std::move(linked));
  diagramArea_->ensureVisible(0, 0);
}

void AnalysisView::saveDiagram() {
  if (!shown_ || diagramRule_ == analysis::None) return;
  const analysis::GrammarTree& tree = shown_->result.tree;
  const QString path = fileToSave_(this, QDir(saveFolder_).filePath(qString(tree.nameOf(diagramRule_)) + ".svg"));
  if (path.isEmpty()) return;
  try {
    // Qualified because the method of the same name hides the free function.
    window::saveDiagram(path, tree, diagramRule_, diagram_->font());
    // Reached when the save has thrown nothing: a folder where it failed is not offered next time.
    saveFolder_ = QFileInfo(path).absolutePath();
  } catch (const std::bad_alloc&) {
    failureReport_(captions::OutOfMemory.toString());
  } catch (const std::exception& failure) {
    failureReport_(QString::fromUtf8(failure.what()));
  }
}

}  // namespace gramvik::window
