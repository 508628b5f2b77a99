/*
 * Shows a QuestionlogList as a flat Qt table whose row and column counts come straight from the
 * list. Display text and the check icon are read through ListCellReads, keyed by question id,
 * column and role, so a cell keeps its last value while another program holds the database. Other
 * roles are answered directly by ReadCell. ListChanged resets the whole model after a reload or
 * sort, and RowsChanged marks every cell as changed; ListCellReads' RetryDue signal also runs
 * RowsChanged, so that retried reads get repainted.
 */
#include "planning/questionlog/QuestionlogListModel.h"

#include "db/ListCellReads.h"

#include "planning/questionlog/QuestionlogList.h"

#include <QPainter>

namespace {

// Draws a 16x16 grey-framed white box, with a green tick when checked is true.
QPixmap DrawCheckIcon(bool checked)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(64, 64, 64), 1));
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(1.5, 1.5, 12, 12));
    if (checked) {
        painter.setPen(QPen(QColor(0, 128, 0), 2.2));
        painter.drawPolyline(QPolygonF({QPointF(4, 8), QPointF(7, 11), QPointF(12, 4)}));
    }
    return pixmap;
}

} // namespace

QuestionlogListModel::QuestionlogListModel(QuestionlogList &list, std::function<qint64()> clock, QObject *parent)
    : QAbstractTableModel(parent), list_(list), clock_(std::move(clock)),
      cells_(new ListCellReads(list.Connection(), this))
{
    connect(cells_, &ListCellReads::RetryDue, this, &QuestionlogListModel::RowsChanged);
}

const QPixmap &QuestionlogListModel::CheckIcon(bool checked)
{
    // Function-local statics are drawn once, at the first call, and then shared by every row; by
    // then a QGuiApplication, which QPixmap needs, already exists.
    static const QPixmap unchecked = DrawCheckIcon(false);
    static const QPixmap checkedIcon = DrawCheckIcon(true);
    return checked ? checkedIcon : unchecked;
}

int QuestionlogListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : list_.Count();
}

int QuestionlogListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : QuestionlogList::kColumnCount;
}

QVariant QuestionlogListModel::data(const QModelIndex &index, int role) const
{
    // An index beyond the list's end gets nothing, so a stale row never reaches QidAt, which would
    // throw through vector::at.
    if (!index.isValid() || index.row() >= list_.Count())
        return {};
    // Only text and icon go through the cell reads; alignment and other roles need no database
    // read.
    if (role != Qt::DisplayRole && role != Qt::DecorationRole)
        return ReadCell(index, role);
    // The key holds the question id, not the row, so a remembered cell stays with its question
    // after a sort.
    return cells_->Read(ListCellReads::Key(list_.QidAt(index.row()), index.column(), role),
                        [this, &index, role] { return ReadCell(index, role); });
}

QVariant QuestionlogListModel::ReadCell(const QModelIndex &index, int role) const
{
    if (role == Qt::DisplayRole)
        return list_.Text(index.row(), index.column(), clock_());
    // Rows whose question is empty get no icon, just as CheckedCount counts only questions that
    // hold text.
    if (role == Qt::DecorationRole && index.column() == 0 && !list_.IsEmptyRow(index.row()))
        return CheckIcon(list_.IsChecked(index.row()));
    // The counts, the ratio and the study time are right-aligned.
    if (role == Qt::TextAlignmentRole && index.column() >= QuestionlogList::kCorrect)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant QuestionlogListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const char *const names[] = {"問題", "解答", "正解", "不正解", "正解率", "学習日"};
    return section >= 0 && section < QuestionlogList::kColumnCount ? QString::fromUtf8(names[section]) : QVariant();
}

void QuestionlogListModel::ListChanged()
{
    beginResetModel();
    endResetModel();
}

void QuestionlogListModel::RowsChanged()
{
    // On an empty list, index(-1, ...) would be invalid, so nothing is emitted.
    if (list_.Count() > 0)
        emit dataChanged(index(0, 0), index(list_.Count() - 1, QuestionlogList::kColumnCount - 1));
}
