#pragma once

#include <QByteArrayView>
#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <concepts>
#include <functional>
#include <optional>

// The one way a store talks to the database: a read hands each row to its reader, exec() runs
// one statement with its values bound in order, Transaction keeps several statements together,
// and every read or write hands back a Result: a value, or the database's error text.
namespace Store {

// The query's last error text, never empty.
[[nodiscard]] QString errorText(const QSqlQuery &q);

template<typename T> struct Result
{
    // None: no such row (a read), or a failure when error is set.
    std::optional<T> value;
    QString error;
    [[nodiscard]] bool ok() const { return error.isEmpty(); }
};

// The outcome of a write that hands back nothing but success.
struct Done
{
};

template<typename T> [[nodiscard]] Result<T> success(T value)
{
    Result<T> r;
    r.value = std::move(value);
    return r;
}
// "No such row": ok, without a value.
template<typename T> [[nodiscard]] Result<T> none()
{
    return {};
}
template<typename T> [[nodiscard]] Result<T> failure(const QString &error)
{
    Result<T> r;
    r.error = error.trimmed().isEmpty() ? QStringLiteral("SQL error") : error;
    return r;
}
// The query's error text as a failed result.
template<typename T> [[nodiscard]] Result<T> failure(const QSqlQuery &q)
{
    return failure<T>(errorText(q));
}

// Prepares sql on q (forward only), binds values in order and runs it; false with the error in
// q (errorText(q)) on failure.
[[nodiscard]] bool exec(QSqlQuery &q, const QString &sql, const QVariantList &values = {});

// Hands each row of a query that has run, made by read(query), to each(row) as it is read;
// each returns false to stop the read. A failure while stepping through the rows is the
// query's error (q.lastError() keeps the engine's code for a caller that needs it).
template<typename Read, typename Each>
[[nodiscard]] Result<Done> eachRow(QSqlQuery &q, Read read, Each each)
{
    while (q.next()) {
        if (!each(read(q)))
            return success(Done{});
    }
    if (q.lastError().isValid())
        return failure<Done>(q);
    return success(Done{});
}

// A row read by column position from the connection's kept statement (eachCells). value() is
// the column as the driver gives it (a whole number, a real number, a text, a blob's bytes, a
// Null); text() a text as the file holds it (UTF-8), for a long list read into compact records.
// Valid only inside the call that hands it over.
class Cells
{
public:
    explicit Cells(void *statement)
        : m_statement(statement)
    {
    }
    // The row a query of another driver stands on (an import's source).
    explicit Cells(const QSqlQuery &query)
        : m_query(&query)
    {
    }
    [[nodiscard]] QVariant value(int column) const;
    [[nodiscard]] QByteArrayView text(int column) const;
    [[nodiscard]] qint64 integer(int column) const;
    // A number as SqlValue::toDouble takes it: 0 for Null.
    [[nodiscard]] double real(int column) const;

private:
    void *m_statement = nullptr;
    const QSqlQuery *m_query = nullptr;
    // The texts a query's row gave as UTF-8, kept while the row is read.
    mutable QList<QByteArray> m_texts;
};

// Runs sql through the connection's kept statement (Database::Prepared) with values bound
// (whole numbers, real numbers, texts, Null as the driver binds them; a QByteArray as a text of
// those bytes, as Cells::text gives one) and hands each row to each by position; each returns
// false to stop the read. As many values as the statement has places, or it is refused. A
// connection of another driver runs sql on a query of its own, its values bound by the driver.
[[nodiscard]] Result<Done> eachCells(const QSqlDatabase &db, const QString &sql,
                                     const QVariantList &values,
                                     const std::function<bool(const Cells &)> &each);

// Runs sql with values bound and hands each row, made by read, to each(row) as it is read; each
// returns false to stop the read. A reader by position (read(const Cells &)) runs through the
// connection's kept statement, prepared once; one that needs the driver's query (its record, by
// column name) runs a query of its own. A failure while running or while stepping through the
// rows is the engine's error.
template<typename Read, typename Each>
[[nodiscard]] Result<Done> each(const QSqlDatabase &db, const QString &sql,
                                const QVariantList &values, Read read, Each each)
{
    if constexpr (std::invocable<Read &, const Cells &>) {
        return eachCells(db, sql, values, [&](const Cells &cells) { return each(read(cells)); });
    } else {
        QSqlQuery q(db);
        if (!exec(q, sql, values))
            return failure<Done>(q);
        return eachRow(q, read, each);
    }
}

// Every row a read hands over one by one, read whole: eachRead(args..., each) is such a read
// (Store::each, or a store's eachFoo), and each row goes into the list.
template<typename T, typename EachRead, typename... Args>
requires std::invocable<EachRead, Args..., std::function<bool(T &&)>>
[[nodiscard]] Result<QList<T>> rows(EachRead &&eachRead, Args &&...args)
{
    QList<T> out;
    const Result<Done> r =
        std::invoke(std::forward<EachRead>(eachRead), std::forward<Args>(args)..., [&out](T &&row) {
            out.append(std::move(row));
            return true;
        });
    if (!r.ok())
        return failure<QList<T>>(r.error);
    return success(std::move(out));
}

// The rows of sql read whole.
template<typename T, typename Read>
[[nodiscard]] Result<QList<T>> rows(const QSqlDatabase &db, const QString &sql,
                                    const QVariantList &values, Read read)
{
    return rows<T>([&](const auto &keep) { return each(db, sql, values, read, keep); });
}

// A read whose statement names an index (`INDEXED BY`): read(true), or, on a file opened
// read-only before it gained that index, read(false) without it. The statement naming a missing
// index is refused as it is prepared, before any row.
template<typename Read> [[nodiscard]] auto throughIndex(Read &&read) -> decltype(read(true))
{
    auto named = read(true);
    if (!named.ok() && named.error.contains(QStringLiteral("no such index")))
        return read(false);
    return named;
}

// A transaction that rolls back unless committed. Immediate takes the write lock at once, so
// that what is read inside cannot be changed by another program before the writes.
class Transaction
{
public:
    enum class Lock { Deferred, Immediate };
    explicit Transaction(const QSqlDatabase &db, Lock lock = Lock::Deferred);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    // False when the transaction could not begin; error() tells why.
    [[nodiscard]] bool open() const { return m_open; }
    // False when the commit failed (the transaction is then rolled back).
    [[nodiscard]] bool commit();
    [[nodiscard]] QString error() const;

private:
    QSqlDatabase m_db;
    bool m_open = false;
    QString m_error;
};

} // namespace Store
