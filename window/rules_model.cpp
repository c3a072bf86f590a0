/*
 * Serves one analysis to a table view, the row number being the RuleId. show() swaps the analysis
 * inside a model reset, after which the view asks data() for cells one by one, and each text is
 * built anew when asked for. Without an analysis there are no rows, and data() checks the row
 * against rowCount() before it touches the analysis.
 */
#include "window/rules_model.h"

#include <QBrush>
#include <QColor>

#include "window/analysis_captions.h"
#include "window/qt_text.h"

namespace gramvik::window {
namespace {

using analysis::AnalysisResult;
using analysis::RuleAnalysis;
using analysis::RuleId;

// Tokens in double quotes, as the findings write them.
QString tokensText(const AnalysisResult& result, analysis::TokenSet set, bool endOfInput) {
  QString text;
  for (const analysis::TokenId t : result.tokens(set)) {
    if (!text.isEmpty()) text += u", ";
    text += u'"';
    text += qString(result.tree.tokens[t]);
    text += u'"';
  }
  // The end of input is not a member of the token set but a flag of its own, so it is added last,
  // with no quotes put round it.
  if (endOfInput) {
    if (!text.isEmpty()) text += u", ";
    text += captions::EndOfInput;
  }
  return text;
}

QString yesOrNo(bool yes) { return (yes ? captions::Yes : captions::No).toString(); }

bool isFlag(int column) {
  return column == RulesModel::NullableColumn || column == RulesModel::ReachableColumn ||
         column == RulesModel::ProductiveColumn;
}

}  // namespace

RulesModel::RulesModel(QObject* parent) : QAbstractTableModel(parent) {}

void RulesModel::show(AnalysisRun::Result analysis) {
  // The swap has to stand between the two reset calls, so that views drop their indexes into the
  // old rows.
  beginResetModel();
  analysis_ = std::move(analysis);
  endResetModel();
}

int RulesModel::rowCount(const QModelIndex& parent) const {
  // A valid parent is a cell, and the cells of a flat table have no children.
  if (parent.isValid() || !analysis_) return 0;
  return static_cast<int>(analysis_->result.rules.size());
}

int RulesModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant RulesModel::text(RuleId rule, int column) const {
  const AnalysisResult& result = analysis_->result;
  const RuleAnalysis& r = result.rules[rule];
  switch (column) {
    case NameColumn: return qString(result.tree.nameOf(rule));
    case NullableColumn: return yesOrNo(r.nullable);
    case FirstColumn: return tokensText(result, r.first, false);
    case FollowColumn: return tokensText(result, r.follow, r.followEndOfInput);
    case ReachableColumn: return yesOrNo(r.reachable);
    case ProductiveColumn: return yesOrNo(r.productive);
    default: return {};
  }
}

QVariant RulesModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const auto rule = static_cast<RuleId>(index.row());
  const RuleAnalysis& r = analysis_->result.rules[rule];
  switch (role) {
    case Qt::DisplayRole: return text(rule, index.column());
    // The tooltip gives the same text as the cell, but whole and broken into lines, for when the
    // column is too narrow.
    case Qt::ToolTipRole: return wrappedAtCommas(text(rule, index.column()).toString(), tipWidth_);
    case Qt::TextAlignmentRole:
      if (isFlag(index.column())) return QVariant::fromValue(Qt::AlignCenter);
      return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::ForegroundRole:
      // A rule that is never reached or derives nothing is a fault of the grammar.
      if ((index.column() == ReachableColumn && !r.reachable) || (index.column() == ProductiveColumn && !r.productive))
        return QBrush(QColor(0xc6, 0x28, 0x28));
      // No brush leaves the cell in the view's own colour.
      return {};
    default: return {};
  }
}

// Takes the text piece by piece, each piece ending after its ", ". With 10 characters, "a", "b",
// "c" has pieces of 5, 5 and 3: the first two fill a line, and the third would make 13, so it
// starts the next.
QString wrappedAtCommas(const QString& text, int characters) {
  QString wrapped;
  qsizetype lineStart = 0;
  for (qsizetype from = 0; from < text.size();) {
    qsizetype next = text.indexOf(u", ", from);
    next = next < 0 ? text.size() : next + 2;
    // The first piece of a line is taken whatever its length, so a token longer than the limit
    // gets no empty line before it. The blank after the comma counts towards the length.
    if (from > lineStart && next - lineStart > characters) {
      wrapped.chop(1);  // the blank after the comma
      wrapped += u'\n';
      lineStart = from;
    }
    wrapped += QStringView(text).mid(from, next - from);
    from = next;
  }
  return wrapped;
}

QVariant RulesModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) return {};
  struct Header {
    QStringView text, tip;
  };
  // The section is the index here, so the order must be that of the Column enum.
  static constexpr Header Headers[ColumnCount] = {
      {captions::Rule, {}},
      {captions::Nullable, captions::NullableTip},
      {captions::First, captions::FirstTip},
      {captions::Follow, captions::FollowTip},
      {captions::Reachable, captions::ReachableTip},
      {captions::Productive, captions::ProductiveTip},
  };
  if (section < 0 || section >= ColumnCount) return {};
  if (role == Qt::DisplayRole) return Headers[section].text.toString();
  // A header without a tip falls through to the empty answer, and no tooltip is shown.
  if (role == Qt::ToolTipRole && !Headers[section].tip.isEmpty()) return Headers[section].tip.toString();
  return {};
}

}  // namespace gramvik::window
