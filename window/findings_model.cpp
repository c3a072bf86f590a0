/*
 * Turns one analysis result into table rows and renders their cells when a view asks. show() keeps
 * the result and builds a row for each finding but the verdict, or, when the grammar was not
 * analysed, for each fault. The rows point into that result, so the two must be replaced together.
 * After an edit, follow() moves the rows' places while their texts stay as they were.
 */
#include "window/findings_model.h"

#include <QApplication>
#include <QStyle>

#include "analysis/finding_text.h"
#include "checker/error_lines.h"
#include "window/analysis_captions.h"
#include "window/qt_text.h"

namespace gramvik::window {
namespace {

using analysis::Finding;
using analysis::FindingCode;
using analysis::Severity;

}  // namespace

FindingsModel::FindingsModel(QObject* parent) : QAbstractTableModel(parent) {
  QStyle* style = QApplication::style();
  // The severity's value is the index here and in data(), so the three severities must stay within
  // 0 to 2.
  icons_[static_cast<int>(Severity::Error)] = style->standardIcon(QStyle::SP_MessageBoxCritical);
  icons_[static_cast<int>(Severity::Warning)] = style->standardIcon(QStyle::SP_MessageBoxWarning);
  icons_[static_cast<int>(Severity::Note)] = style->standardIcon(QStyle::SP_MessageBoxInformation);
}

void FindingsModel::show(AnalysisRun::Result analysis) {
  beginResetModel();
  // From here until the rows are cleared they may point into a result that is gone, so nothing may
  // read them in between.
  analysis_ = std::move(analysis);
  rows_.clear();
  if (analysis_ && analysis_->result.analysed()) {
    rows_.reserve(analysis_->result.findings.size());
    for (const Finding& f : analysis_->result.findings)
      if (f.code != FindingCode::Verdict)
        rows_.push_back({f.severity(), {f.position.line, f.position.column}, &f, nullptr});
  } else if (analysis_) {
    rows_.reserve(analysis_->check->faults.size());
    // A fault without a span concerns the whole line and is placed at column 1.
    for (const Fault& fault : analysis_->check->faults)
      rows_.push_back({Severity::Error, {fault.line, fault.span ? fault.span->begin : 1}, nullptr, &fault});
  }
  endResetModel();
}

int FindingsModel::rowCount(const QModelIndex& parent) const {
  // A table's cells have no children, so a valid parent has no rows.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int FindingsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QString FindingsModel::textOf(const Row& row) const {
  // Each row has just one of its two pointers set, so a row without a finding has a fault.
  if (row.finding) return qString(analysis::findingText(*row.finding, analysis_->result));
  return qString(faultMessage(row.fault->code));
}

QVariant FindingsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= static_cast<int>(rows_.size())) return {};
  const Row& row = rows_[static_cast<std::size_t>(index.row())];
  switch (role) {
    case Qt::DisplayRole:
      if (index.column() == PlaceColumn) return QString("%1:%2").arg(row.place.line).arg(row.place.column);
      return textOf(row);
    case Qt::ToolTipRole:
      if (index.column() == TextColumn) return textOf(row);
      return qString(analysis::severityWord(row.severity));
    case Qt::DecorationRole:
      if (index.column() == PlaceColumn) return icons_[static_cast<int>(row.severity)];
      return {};
    default: return {};
  }
}

QVariant FindingsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  return (section == PlaceColumn ? captions::Place : captions::Finding).toString();
}

void FindingsModel::follow(const LineSplice& splice) {
  // Without rows there would be no last index to name in the signal below.
  if (splice.shift() == 0 || rows_.empty()) return;
  for (Row& row : rows_) followSplice(row.place, splice);
  emit dataChanged(index(0, PlaceColumn), index(static_cast<int>(rows_.size()) - 1, PlaceColumn), {Qt::DisplayRole});
}

// A row outside the table throws std::out_of_range, here and in finding().
Position FindingsModel::place(int row) const { return rows_.at(static_cast<std::size_t>(row)).place; }

const analysis::Finding* FindingsModel::finding(int row) const {
  return rows_.at(static_cast<std::size_t>(row)).finding;
}

}  // namespace gramvik::window
