// A list box of text rows, one selectable at a time, rows 13 pixels high.
// The rows are copies: the list box keeps no link to the table they came
// from. Rows are a model with uniform sizes, so a table of any length shows
// at once.
#pragma once

#include <QListView>
#include <QStringListModel>

#include "checker/symbol_table.h"

namespace gramvik::window {

class ListBox : public QListView {
  Q_OBJECT

 public:
  static constexpr int ItemHeight = 13;

  explicit ListBox(QWidget* parent);

  void clear();
  // The rows become copies of the table's entries, in the table's order.
  void setItems(const SymbolTable& table);
  QStringList items() const { return rows_->stringList(); }

 private:
  QStringListModel* rows_;
};

}  // namespace gramvik::window
