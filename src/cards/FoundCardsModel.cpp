/*
 * Lists the cards a search text matches and reads them in batches as the view asks for more.
 * search() resets the list and builds its parts. There is always a surnames' part, and either one
 * part for the others or, for a text of at least StartLength letters, one part per start column.
 * Each Part keeps its last batch and a cursor. nextRows() refills any part whose batch is used up,
 * reading after that batch's last row, then takes the head row that FindCards::before() puts
 * first, skipping a repeat of the card just taken. fetchMore() appends kBatch rows at a time until
 * every part is drained and ended; a failed read stops the list and emits failed().
 */
#include "cards/FoundCardsModel.h"

#include <algorithm>

namespace {

// Rows read at a time: a few screens of the picker; the first read fills the first screen
// and a little more, as quickly as it can.
constexpr int kFirst = 40;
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
    // A longer text reads each column in order, so no walk is chosen.
    const auto walk = FindCards::readByColumns(text) ? Store::success(FindCards::Walk::InOrder)
                                                     : FindCards::walkFor(db, text, kFirst);
    // With no walk chosen, the list is emptied and marked complete, so canFetchMore() asks for
    // nothing more.
    if (!walk.ok()) {
        beginResetModel();
        m_rows.clear();
        m_complete = true;
        endResetModel();
        *error = walk.error;
        return false;
    }
    return search(db, text, *walk.value, error);
}

bool FoundCardsModel::search(const QSqlDatabase &db, const QString &text, FindCards::Walk walk,
                             QString *error)
{
    beginResetModel();
    m_rows.clear();
    m_db = db;
    m_text = text;
    m_walk = walk;
    // The surnames' part comes first, so when before() puts neither of two heads first, the
    // surnames' row wins.
    m_parts = {Part{FindCards::Part::Surnames, {}, {}, 0, false}};
    if (FindCards::readByColumns(text)) {
        for (const QString &c : FindCards::startColumns())
            m_parts.append(Part{FindCards::Part::Others, c, {}, 0, false});
    } else {
        m_parts.append(Part{FindCards::Part::Others, {}, {}, 0, false});
    }
    // Reset so that the previous search's last card cannot hide this search's first row.
    m_lastCode = 0;
    m_complete = false;
    QList<FindCards::Row> first;
    const bool ok = nextRows(first, kFirst, error);
    // A failed first read lists nothing, not the rows merged before the failure.
    m_rows = ok ? first : QList<FindCards::Row>{};
    if (!ok)
        m_complete = true;
    endResetModel();
    return ok;
}

bool FoundCardsModel::refill(Part &p, int limit, QString *error)
{
    // A part reads again only once its cursor has passed its batch, and never after a short batch
    // has ended it.
    if (!p.empty() || p.ended)
        return true;
    // The previous batch's last row is where the read resumes; p.read is replaced only after the
    // read, so this pointer stays valid for the call.
    const FindCards::Row *after = p.read.isEmpty() ? nullptr : &p.read.constLast();
    const auto read = p.column.isEmpty()
                          ? FindCards::batch(m_db, m_text, p.part, m_walk, after, limit)
                          : FindCards::columnBatch(m_db, m_text, p.column, after, limit);
    if (!read.ok()) {
        *error = read.error;
        return false;
    }
    // A short batch is the part's last: with a limit of 40 and 25 rows returned, no further read
    // is made.
    p.ended = read.value->size() < limit;
    // The last row stays as where the next read starts.
    if (!read.value->isEmpty()) {
        // An empty read leaves the old batch in place, with its cursor still at its end; the part
        // is already ended by then.
        p.read = *read.value;
        p.next = 0;
    }
    return true;
}

bool FoundCardsModel::nextRows(QList<FindCards::Row> &rows, int count, QString *error)
{
    while (rows.size() < count) {
        Part *from = nullptr;
        for (Part &p : m_parts) {
            // Every part is refilled before the heads are compared, so each part that has not
            // ended offers a candidate.
            if (!refill(p, count, error))
                return false;
            if (!p.empty() &&
                (!from || FindCards::before(p.read.at(p.next), from->read.at(from->next))))
                from = &p;
        }
        if (!from)
            break;
        const FindCards::Row &next = from->read.at(from->next++);
        // The duplicate is still consumed (next was advanced), so the loop moves on past it.
        if (next.code == m_lastCode)
            continue;
        m_lastCode = next.code;
        rows.append(next);
    }
    // Complete only when every part has both run out of rows and ended; a part with an unread
    // batch keeps fetching open.
    m_complete = std::all_of(m_parts.cbegin(), m_parts.cend(),
                             [](const Part &p) { return p.empty() && p.ended; });
    // The columns' parts read only the sort keys: the rows listed get the rest.
    const auto shown = FindCards::readShown(m_db, rows);
    if (!shown.ok())
        *error = shown.error;
    return shown.ok();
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
    // The card code is kept on column 0 under Qt::UserRole, apart from what the column displays.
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
    QList<FindCards::Row> more;
    QString error;
    const bool ok = nextRows(more, kBatch, &error);
    // Rows merged before a failed read are still appended; the list then ends there.
    if (!more.isEmpty()) {
        const int first = static_cast<int>(m_rows.size());
        beginInsertRows({}, first, first + static_cast<int>(more.size()) - 1);
        m_rows.append(more);
        endInsertRows();
    }
    if (!ok) {
        m_complete = true;
        emit failed(error);
    }
}
