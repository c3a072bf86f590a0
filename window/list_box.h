// A list box of text rows, one selectable at a time, rows 13 pixels high.
// The rows are read from the texts they show as they come into view, not
// copied first, and are all the same height: a table of any length is put
// in place and shown at once.
#pragma once

#include <QListView>
#include <QStringList>

#include <memory>
#include <string_view>
#include <vector>

namespace gramvik::window {

class ListBox : public QListView {
  Q_OBJECT

 public:
  static constexpr int ItemHeight = 13;

  explicit ListBox(QWidget* parent);

  void clear();
  // The rows become the UTF-8 texts, in their order; `owner` holds them,
  // unchanged, for as long as they are the rows.
  void setItems(std::shared_ptr<const void> owner, std::vector<std::string_view> rows);
  void setItems(const QStringList& rows);
  QStringList items() const;

 private:
  class Rows;
  Rows* rows_;
};

}  // namespace gramvik::window
