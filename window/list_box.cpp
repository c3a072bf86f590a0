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

void ListBox::setItems(const SymbolTable& table) {
  QStringList rows;
  rows.reserve(static_cast<qsizetype>(table.size()));
  for (std::size_t i = 0; i < table.size(); ++i) {
    const std::string_view entry = table[i];
    rows.append(QString::fromUtf8(entry.data(), static_cast<qsizetype>(entry.size())));
  }
  rows_->setStringList(rows);
}

}  // namespace gramvik::window
