#include "printing/RecordsModel.h"

#include <mutex>
#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void RecordsModel::giveBackFreed()
{
    // glibc's heap only; under the address checker the heap is the checker's own, and glibc's,
    // never used, would be set up by several threads at once.
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
    // One trim at a time: lists closed together would otherwise trim side by side.
    static std::mutex trimming;
    const std::lock_guard lock(trimming);
    malloc_trim(0);
#endif
}

RecordsModel::RecordsModel(const QList<Column> &columns, Text text, Code code, QObject *parent)
    : QAbstractTableModel(parent)
    , m_columns(columns)
    , m_text(std::move(text))
    , m_code(std::move(code))
{
}

void RecordsModel::reset(int rows)
{
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

void RecordsModel::grow(int rows)
{
    if (rows <= m_rows)
        return;
    beginInsertRows({}, m_rows, rows - 1);
    m_rows = rows;
    endInsertRows();
}

int RecordsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int RecordsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant RecordsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows || index.column() >= m_columns.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return m_text(index.row(), index.column());
    case Qt::TextAlignmentRole:
        if (m_columns.at(index.column()).right)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    case CodeRole:
        return m_code(index.row());
    default:
        return {};
    }
}

QVariant RecordsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_columns.at(section).caption;
    if (role == Qt::TextAlignmentRole && m_columns.at(section).right)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}
