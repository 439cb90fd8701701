#pragma once

#include "cards/CardStore.h"

#include <QSqlQuery>
#include <QString>
#include <optional>

// Reads whole cards for the card window, which reads one at every step through the file, with
// its statement prepared once. The statement is reset after every card, so it holds no lock on
// the file between steps.
class CardReader
{
public:
    // As CardStore::card: the card, no value when the code names none, or the error.
    [[nodiscard]] Store::Result<CardStore::Card> read(const QSqlDatabase &db, qint64 code);

private:
    [[nodiscard]] bool run(const QSqlDatabase &db, qint64 code);

    std::optional<QSqlQuery> m_query;
    QString m_connection;
};
