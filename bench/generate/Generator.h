#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

// Fills an open main data file with cards and everything that hangs on them: movements,
// appointments, links and calls, plus to-dos, categories, value lists and the captions of
// the custom fields they use. Per card it makes about 10 movements, 2 appointments and
// 5 calls; one to-do per 20 cards and one link per 5 cards. Everything is written in one
// transaction with prepared statements; a failure rolls it all back.
class Generator
{
public:
    struct Counts
    {
        qint64 cards = 0;
        qint64 movements = 0;
        qint64 appointments = 0;
        qint64 links = 0;
        qint64 calls = 0;
        qint64 todos = 0;
        qint64 photos = 0;
    };

    // now anchors every date: movements and calls lie before it, appointments around it.
    Generator(QSqlDatabase db, int cards, QDateTime now, quint32 seed = 20260101);

    [[nodiscard]] bool run(QString *error);
    [[nodiscard]] const Counts &counts() const { return m_counts; }

private:
    QSqlDatabase m_db;
    int m_cards;
    QDateTime m_now;
    quint32 m_seed;
    Counts m_counts;
};
