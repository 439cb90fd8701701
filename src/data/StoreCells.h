#pragma once

#include "data/Store.h"

#include <QByteArrayView>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <functional>

namespace Store {

// A row of eachCells by column position: a text as the file holds it (UTF-8) in place of
// the driver's value a column, for a long list read into compact records. Valid only inside
// the call that hands it over.
class Cells
{
public:
    explicit Cells(void *statement)
        : m_statement(statement)
    {
    }
    [[nodiscard]] QByteArrayView text(int column) const;
    [[nodiscard]] qint64 integer(int column) const;
    // A number as SqlValue::toDouble takes it: 0 for Null.
    [[nodiscard]] double real(int column) const;

private:
    void *m_statement;
};

// Runs sql with values bound (whole numbers, real numbers, texts, Null; a QByteArray as a text
// of those bytes, as Cells::text gives one) and hands each row to
// each by position; each returns false to stop the read.
[[nodiscard]] Result<Done> eachCells(const QSqlDatabase &db, const QString &sql,
                                     const QVariantList &values,
                                     const std::function<bool(const Cells &)> &each);

} // namespace Store
