// The rules of an analysis as rows of a table: the name, whether it derives
// the empty sequence, FIRST, FOLLOW, whether the start symbol reaches it and
// whether a sequence of tokens derives from it. In the order of first
// definition; the sets are written out as rows come into view.
#pragma once

#include <QAbstractTableModel>

#include "window/analysis_run.h"

namespace gramvik::window {

class RulesModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { NameColumn, NullableColumn, FirstColumn, FollowColumn, ReachableColumn, ProductiveColumn, ColumnCount };

  explicit RulesModel(QObject* parent);

  void show(AnalysisRun::Result analysis);
  // A set's tooltip is broken into lines of at most this many characters,
  // after the comma between two tokens.
  void setTipWidth(int characters) { tipWidth_ = characters; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  QVariant text(analysis::RuleId rule, int column) const;

  AnalysisRun::Result analysis_;
  int tipWidth_ = 100;
};

// `text` broken into lines of at most `characters` characters (but a
// token longer than that), each after a ", " between tokens.
QString wrappedAtCommas(const QString& text, int characters);

}  // namespace gramvik::window
