// The findings of an analysis as rows of a view: a severity icon with the
// place (line:column), and the text. A grammar that failed the check has
// its faulty lines' messages for rows instead. The verdict, shown apart,
// is no row. Texts are rendered as rows come into view.
#pragma once

#include <QAbstractTableModel>
#include <QIcon>

#include <memory>
#include <vector>

#include "window/analysis_run.h"
#include "window/error_area.h"
#include "window/line_splice.h"

namespace gramvik::window {

class FindingsModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { PlaceColumn, TextColumn, ColumnCount };

  explicit FindingsModel(QObject* parent);

  void show(AnalysisRun::Result analysis);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // The text changed: each row's place follows its line.
  void follow(const LineSplice& splice);

  Position place(int row) const;
  // The finding of a row, or none for a faulty line's.
  const analysis::Finding* finding(int row) const;

 private:
  struct Row {
    analysis::Severity severity;
    Position place;
    const analysis::Finding* finding;  // or none, for a fault
    const Fault* fault;
  };

  QString textOf(const Row& row) const;

  AnalysisRun::Result analysis_;
  std::vector<Row> rows_;
  QIcon icons_[3];  // by severity
};

}  // namespace gramvik::window
