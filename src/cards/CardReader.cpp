#include "cards/CardReader.h"

#include <QVariant>

bool CardReader::run(const QSqlDatabase &db, qint64 code)
{
    if (m_query && m_connection == db.connectionName() && db.isOpen()) {
        m_query->bindValue(0, code);
        if (m_query->exec())
            return true;
    }
    // The first card, another connection, or a statement closed with its file: prepared anew,
    // so a failure here is the one CardStore::card would report.
    m_query.emplace(db);
    m_connection = db.connectionName();
    return Store::exec(*m_query, CardStore::cardSql(), {code});
}

Store::Result<CardStore::Card> CardReader::read(const QSqlDatabase &db, qint64 code)
{
    if (!run(db, code)) {
        auto failed = Store::failure<CardStore::Card>(*m_query);
        m_query.reset();
        return failed;
    }
    std::optional<CardStore::Card> card;
    if (m_query->next())
        card = CardStore::cardOf(*m_query);
    // Reset at once: a statement left on its row would keep the file's read lock.
    m_query->finish();
    if (!card)
        return Store::none<CardStore::Card>();
    return Store::success(std::move(*card));
}
