#include "kit/ListKit.h"

#include "kit/FormKit.h"

#include <mutex>
#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace ListKit {

int defaultTwips(const Header &header, const QFont &listFont)
{
    const int twips = header.wholeCaption
                          ? FormKit::columnTwips(listFont, header.twips, header.caption)
                          : header.twips;
    return FormKit::columnTwips(listFont, twips, header.widest);
}

void Model::giveBackFreed()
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

Model::Model(const QList<Header> &columns, Text text, Code code, QObject *parent)
    : QAbstractTableModel(parent)
    , m_columns(columns)
    , m_text(std::move(text))
    , m_code(std::move(code))
{
}

void Model::reset(int rows)
{
    if (rows == m_rows && rows == 0)
        return;
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

void Model::grow(int rows)
{
    if (rows <= m_rows)
        return;
    beginInsertRows({}, m_rows, rows - 1);
    m_rows = rows;
    endInsertRows();
}

int Model::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int Model::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant Model::data(const QModelIndex &index, int role) const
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
        return m_code ? m_code(index.row()) : qint64(0);
    default:
        return {};
    }
}

QVariant Model::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_columns.at(section).caption;
    if (role == Qt::TextAlignmentRole && m_columns.at(section).right)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

} // namespace ListKit
