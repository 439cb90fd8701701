#pragma once

#include "cards/FindCards.h"

#include <QAbstractTableModel>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The search picker's list: every card the text matches, read a batch at a time as the list
// is scrolled towards its end, so a common beginning shows its first cards at once. Columns:
// surname, first name, company, telephone 1, and e-mail or (for orders) the address; the
// card's code is the first column's Qt::UserRole.
class FoundCardsModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit FoundCardsModel(QObject *parent = nullptr);

    // The five captions; the fifth column shows the address when fifthIsAddress.
    void setColumns(const QStringList &captions, bool fifthIsAddress);
    // Drops the rows and reads the first batch for text; false (with the error) when the read
    // failed, and the list is then empty.
    bool search(const QSqlDatabase &db, const QString &text, QString *error);
    // The same, with the cards found by other columns than the surname read by walk.
    bool search(const QSqlDatabase &db, const QString &text, FindCards::Walk walk, QString *error);
    // The card of a row.
    [[nodiscard]] FindCards::Row row(int r) const { return m_rows.at(r); }

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role) const override;
    [[nodiscard]] bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

signals:
    // A later batch could not be read; the list ends where it was.
    void failed(const QString &error);

private:
    // One part of the matches, read a batch at a time: the surnames, the others, or (for a
    // longer text) one other column.
    struct Part
    {
        FindCards::Part part = FindCards::Part::Surnames;
        QString column;
        QList<FindCards::Row> read;
        qsizetype next = 0;
        bool ended = false;
        [[nodiscard]] bool empty() const { return next >= read.size(); }
    };
    // The next count rows of the two parts merged; false (with the error) when a read failed.
    [[nodiscard]] bool nextRows(QList<FindCards::Row> &rows, int count, QString *error);
    // Reads up to limit more rows of the part once it has none left.
    [[nodiscard]] bool refill(Part &p, int limit, QString *error);

    QStringList m_captions;
    bool m_fifthIsAddress = false;
    QSqlDatabase m_db;
    QString m_text;
    FindCards::Walk m_walk = FindCards::Walk::Sorted;
    QList<Part> m_parts;
    QList<FindCards::Row> m_rows;
    // The card last listed: a card found by two columns comes from both, one after the other.
    qint64 m_lastCode = 0;
    bool m_complete = true;
};
