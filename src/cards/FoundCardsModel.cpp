#include "cards/FoundCardsModel.h"

namespace {

// Rows read at a time: a few screens of the picker.
constexpr int kBatch = 100;

} // namespace

FoundCardsModel::FoundCardsModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void FoundCardsModel::setColumns(const QStringList &captions, bool fifthIsAddress)
{
    beginResetModel();
    m_captions = captions;
    m_fifthIsAddress = fifthIsAddress;
    endResetModel();
}

bool FoundCardsModel::search(const QSqlDatabase &db, const QString &text, QString *error)
{
    beginResetModel();
    m_rows.clear();
    m_db = db;
    m_text = text;
    m_complete = true;
    const auto walk = FindCards::walkFor(db, text);
    bool ok = walk.ok();
    if (!ok) {
        *error = walk.error;
    } else {
        m_walk = *walk.value;
        m_complete = false;
        ok = readBatch(error);
    }
    endResetModel();
    return ok;
}

bool FoundCardsModel::readBatch(QString *error)
{
    const auto read = FindCards::batch(m_db, m_text, m_walk,
                                       m_rows.isEmpty() ? nullptr : &m_rows.constLast(), kBatch);
    if (!read.ok()) {
        m_complete = true;
        *error = read.error;
        return false;
    }
    m_complete = read.value->size() < kBatch;
    m_rows.append(*read.value);
    return true;
}

int FoundCardsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int FoundCardsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_captions.size());
}

QVariant FoundCardsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const FindCards::Row &r = m_rows.at(index.row());
    if (role == Qt::UserRole && index.column() == 0)
        return r.code;
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case 0:
        return r.surname;
    case 1:
        return r.firstName;
    case 2:
        return r.company;
    case 3:
        return r.phone1;
    case 4:
        return m_fifthIsAddress ? r.address : r.email;
    default:
        return {};
    }
}

QVariant FoundCardsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < m_captions.size())
        return m_captions.at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool FoundCardsModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && !m_complete;
}

void FoundCardsModel::fetchMore(const QModelIndex &parent)
{
    if (parent.isValid() || m_complete)
        return;
    const auto read = FindCards::batch(m_db, m_text, m_walk, &m_rows.constLast(), kBatch);
    if (!read.ok()) {
        m_complete = true;
        emit failed(read.error);
        return;
    }
    m_complete = read.value->size() < kBatch;
    if (read.value->isEmpty())
        return;
    const int first = static_cast<int>(m_rows.size());
    beginInsertRows({}, first, first + static_cast<int>(read.value->size()) - 1);
    m_rows.append(*read.value);
    endInsertRows();
}
