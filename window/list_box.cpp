/*
 * Shows rows through a model that holds only views into texts owned elsewhere, and makes a string
 * when a row is asked for. Both ways of setting items, and clearing, end in one model reset that
 * swaps the views and their owner together.
 */
#include "window/list_box.h"

#include <QAbstractListModel>
#include <QStyledItemDelegate>

#include <string>
#include <utility>

#include "window/qt_text.h"

namespace gramvik::window {

class ListBox::Rows : public QAbstractListModel {
 public:
  using QAbstractListModel::QAbstractListModel;

  void reset(std::shared_ptr<const void> owner, std::vector<std::string_view> rows) {
    beginResetModel();
    // The old views go before the old owner is released, so no row outlives its text.
    rows_ = std::move(rows);
    owner_ = std::move(owner);
    endResetModel();
  }

  int rowCount(const QModelIndex& parent) const override {
    // A flat list: rows have no children.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    return qString(rows_[static_cast<std::size_t>(index.row())]);
  }

  QStringList texts() const {
    QStringList out;
    out.reserve(static_cast<qsizetype>(rows_.size()));
    for (std::string_view row : rows_) out.append(qString(row));
    return out;
  }

 private:
  std::vector<std::string_view> rows_;
  std::shared_ptr<const void> owner_;
};

namespace {

class FixedHeightRows : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width(), ListBox::ItemHeight};
  }
};

}  // namespace

// The model is a child of the list box, which deletes it; setModel takes no ownership.
ListBox::ListBox(QWidget* parent) : QListView(parent), rows_(new Rows(this)) {
  setModel(rows_);
  setItemDelegate(new FixedHeightRows(this));
  // Lets the view measure one row instead of each, which holds because the delegate fixes the
  // height.
  setUniformItemSizes(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void ListBox::clear() { rows_->reset(nullptr, {}); }

void ListBox::setItems(std::shared_ptr<const void> owner, std::vector<std::string_view> rows) {
  rows_->reset(std::move(owner), std::move(rows));
}

void ListBox::setItems(const QStringList& rows) {
  auto texts = std::make_shared<std::vector<std::string>>();
  texts->reserve(static_cast<std::size_t>(rows.size()));
  for (const QString& row : rows) texts->push_back(row.toStdString());
  // Views are taken once all the strings are in place, as a growing vector would move them.
  // Passing on the shared pointer leaves the strings where they are, so the views stay valid.
  std::vector<std::string_view> views(texts->begin(), texts->end());
  rows_->reset(std::move(texts), std::move(views));
}

QStringList ListBox::items() const { return rows_->texts(); }

}  // namespace gramvik::window
