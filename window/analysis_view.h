// The analysis view, "Анализ грамматики": one window beside the main one
// that shows the analysis of the grammar text. At the top the start symbol,
// a choice of the defined names, and the verdict; below, the findings, one
// a row, whose double click leads to their place in the text; the table of
// the rules with their flags and sets; and the syntax diagram of the rule
// chosen in the table or holding the caret, whose name boxes lead to their
// rules and which shows the tokens of a chosen LL(1) conflict. The diagram
// can be saved as SVG or PNG. The view is brought up to date when asked,
// off the user-interface thread, and only while it is open.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QLabel>
#include <QTimer>
#include <QWidget>

#include "window/analysis_run.h"
#include "window/error_area.h"
#include "window/line_splice.h"
#include "window/live_check.h"

class QComboBox;
class QPushButton;
class QScrollArea;
class QTableView;
class QTreeView;

namespace gramvik::window {

class FindingsModel;
class GrammarText;
class RuleDiagram;
class RulesModel;

class AnalysisView : public QWidget {
  Q_OBJECT

 public:
  using FailureReport = std::function<void(const QString& message)>;
  // The file a diagram is to be saved to, from the user; empty for none.
  using FileToSave = std::function<QString(QWidget* parent, const QString& suggested)>;

  // A window of its own, owned by `owner`, that shows the analysis of
  // `text` from the check that `check` makes of it; the analyses run on
  // `background`, on `pool`.
  AnalysisView(const GrammarText& text, LiveCheck& check, ThreadPool& pool, QThreadPool& background, QWidget* owner);

  void setFailureReport(FailureReport report) { failureReport_ = std::move(report); }
  void setFileToSave(FileToSave chooser) { fileToSave_ = std::move(chooser); }

  // Shows the view beside its owner, in front, and brings it up to date.
  void open();
  // Analyses the text as it is now, in the background, once its check is
  // there (asked for if it is not). A hidden view does nothing: it is
  // brought up to date when it is shown.
  void refresh();

  AnalysisRun* run() const noexcept { return run_; }
  // What the view shows, or nothing yet.
  const AnalysisRun::Result& analysis() const noexcept { return shown_; }
  // The rule whose diagram is shown, or analysis::None.
  analysis::RuleId diagramRule() const noexcept { return diagramRule_; }

 signals:
  void placeChosen(const gramvik::Position& place);
  // A new analysis is shown.
  void analysisShown();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* newTopRow();
  QWidget* newDiagramPane();
  void setRuleColumnWidths();
  void fitRuleColumns();
  void connectParts();
  void placeBesideOwner();
  void followTheText(const LineSplice& splice);

  void analyse(const LiveCheck::Checked& checked);
  void showAnalysis(const AnalysisRun::Result& analysis);
  void showVerdict();
  void startChosen(int index);
  void findingChosen(const QModelIndex& current);
  void findingActivated(const QModelIndex& index);
  void ruleActivated(const QModelIndex& index);
  void boxClicked(std::size_t box);
  void followCaret();
  void selectRule(analysis::RuleId rule);
  void showDiagram(analysis::RuleId rule);
  void highlightTokensOf(const analysis::Finding& finding);
  void saveDiagram();

  const GrammarText& text_;
  LiveCheck& check_;
  AnalysisRun* run_;
  FindingsModel* findings_;
  RulesModel* rules_;

  QComboBox* start_;
  QLabel* verdict_;
  QLabel* progress_;
  QTreeView* findingsView_;
  QTableView* rulesView_;
  QScrollArea* diagramArea_;
  RuleDiagram* diagram_;
  QPushButton* saveButton_;

  AnalysisRun::Result shown_;
  std::vector<Position> rulePlaces_;        // of the rules shown, following their lines
  std::optional<std::string> chosenStart_;  // the start symbol the user chose
  analysis::RuleId diagramRule_ = analysis::None;
  QTimer progressDelay_;
  bool placed_ = false;
  QString saveFolder_;
  FailureReport failureReport_;
  FileToSave fileToSave_;
};

}  // namespace gramvik::window
