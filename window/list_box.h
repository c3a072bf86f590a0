// A list box of text rows, one selectable at a time, rows 13 pixels high.
// The rows are copies: the list box keeps no link to the table they came
// from. Rows are a model with uniform sizes, so a table of any length shows
// at once.
#pragma once

#include <QListView>
#include <QStringListModel>

#include "checker/check_result.h"

namespace gramvik::window {

class ListBox : public QListView {
  Q_OBJECT

 public:
  static constexpr int ItemHeight = 13;

  explicit ListBox(QWidget* parent);

  void clear();
  // The rows become copies of the texts, in their order.
  void setItems(QStringList rows);
  QStringList items() const { return rows_->stringList(); }

 private:
  QStringListModel* rows_;
};

}  // namespace gramvik::window
