#include "window/list_box.h"

#include <QStyledItemDelegate>

namespace gramvik::window {

namespace {

class FixedHeightRows : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width(), ListBox::ItemHeight};
  }
};

}  // namespace

ListBox::ListBox(QWidget* parent) : QListView(parent), rows_(new QStringListModel(this)) {
  setModel(rows_);
  setItemDelegate(new FixedHeightRows(this));
  setUniformItemSizes(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void ListBox::clear() { rows_->setStringList({}); }

void ListBox::setItems(QStringList rows) { rows_->setStringList(rows); }

}  // namespace gramvik::window
