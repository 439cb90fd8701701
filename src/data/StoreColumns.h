#pragma once

#include "data/SqlValue.h"
#include "data/Store.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>
#include <concepts>
#include <functional>
#include <optional>
#include <utility>

// A read described once: each column a statement selects beside the member of the row record
// it fills, so the SELECT list and the row reader are made from one list and a new column
// cannot miss the reader (the contacts list's ListKit columns do the same, with their captions).
// Example: JournalStore (src/history/JournalStore.cpp).
namespace Store {

template<typename Row> struct Column
{
    QString source; // what the SELECT names: a column ("h.\"date\""), an expression
    std::function<void(Row &, const QVariant &)> read;
};

template<typename Row> using Columns = QList<Column<Row>>;

// A column whose value `convert` turns into the member's type.
template<typename Row, typename T, typename Convert>
[[nodiscard]] Column<Row> converted(QString source, T Row::*member, Convert convert)
{
    return {std::move(source),
            [member, convert](Row &r, const QVariant &v) { r.*member = T(convert(v)); }};
}

template<typename Row> [[nodiscard]] Column<Row> text(QString source, QString Row::*member)
{
    return converted(std::move(source), member, SqlValue::toText);
}

template<typename Row, std::integral N>
[[nodiscard]] Column<Row> integer(QString source, N Row::*member)
{
    return converted(std::move(source), member, SqlValue::toInt);
}

template<typename Row> [[nodiscard]] Column<Row> real(QString source, double Row::*member)
{
    return converted(std::move(source), member, SqlValue::toDouble);
}

template<typename Row> [[nodiscard]] Column<Row> date(QString source, QDate Row::*member)
{
    return converted(std::move(source), member, SqlValue::toDate);
}

template<typename Row> [[nodiscard]] Column<Row> time(QString source, QTime Row::*member)
{
    return converted(std::move(source), member, SqlValue::toTime);
}

template<typename Row> [[nodiscard]] Column<Row> bytes(QString source, QByteArray Row::*member)
{
    return converted(std::move(source), member, SqlValue::toBytes);
}

// The SELECT list: the columns' sources in order.
template<typename Row> [[nodiscard]] QString selectList(const Columns<Row> &columns)
{
    QStringList sources;
    for (const Column<Row> &c : columns)
        sources << c.source;
    return sources.join(QStringLiteral(", "));
}

// One row of a statement whose SELECT list is selectList(columns), from its first column on:
// from Cells (a read by position) or the driver's query.
template<typename Row, typename Source>
[[nodiscard]] Row readRow(const Source &source, const Columns<Row> &columns)
{
    Row row;
    for (qsizetype i = 0; i < columns.size(); ++i)
        columns.at(i).read(row, source.value(int(i)));
    return row;
}

// A list made at run time whose row is each column's value as the driver gives it, in the
// list's order (a card's every column): the SELECT list is selectList of it, its reader readRow.
[[nodiscard]] inline Columns<QVariantList> valueList(const QStringList &sources)
{
    Columns<QVariantList> columns;
    columns.reserve(sources.size());
    for (const QString &s : sources)
        columns.append({s, [](QVariantList &row, const QVariant &v) { row.append(v); }});
    return columns;
}

// A column the row keeps as the driver gives it (a key compared as stored, a Null told apart).
template<typename Row> [[nodiscard]] Column<Row> variant(QString source, QVariant Row::*member)
{
    return {std::move(source), [member](Row &r, const QVariant &v) { r.*member = v; }};
}

// A write described once: each column a save writes beside the value it binds from the record,
// so the INSERT or UPDATE (Database::insertSql, updateSql over writtenNames) and the values
// bound (writtenValues) are made from one list and cannot drift apart. Example:
// HistoryStore::written (src/history/HistoryStore.cpp).
template<typename Row> struct Written
{
    QString column;
    std::function<QVariant(const Row &)> value;
};

template<typename Row> using WrittenColumns = QList<Written<Row>>;

// A column bound as `bind` makes the member's value (SqlValue::text, date, time).
template<typename Row, typename T, typename Bind>
[[nodiscard]] Written<Row> bound(QString column, T Row::*member, Bind bind)
{
    return {std::move(column), [member, bind](const Row &r) { return QVariant(bind(r.*member)); }};
}

// A column bound as the member is (a number, a key).
template<typename Row, typename T> [[nodiscard]] Written<Row> bound(QString column, T Row::*member)
{
    return {std::move(column), [member](const Row &r) { return QVariant::fromValue(r.*member); }};
}

template<typename Row> [[nodiscard]] QStringList writtenNames(const WrittenColumns<Row> &columns)
{
    QStringList names;
    for (const Written<Row> &c : columns)
        names << c.column;
    return names;
}

template<typename Row>
[[nodiscard]] QVariantList writtenValues(const WrittenColumns<Row> &columns, const Row &row)
{
    QVariantList values;
    for (const Written<Row> &c : columns)
        values << c.value(row);
    return values;
}

// The reader of a statement that selects one column (a list of names, a count): its value
// made by convert, e.g. Store::rows<QString>(db, sql, values, Store::oneColumn(SqlValue::toText)).
template<typename Convert> [[nodiscard]] auto oneColumn(Convert convert)
{
    // By position through the kept statement (each), or on a query of its own (eachRow).
    return [convert](const auto &source) { return convert(source.value(0)); };
}

// The first row of sql, made by read (Store::readRow with a store's columns): none when the
// statement gives no row.
template<typename T, typename Read>
[[nodiscard]] Result<T> firstRow(const QSqlDatabase &db, const QString &sql,
                                 const QVariantList &values, Read read)
{
    std::optional<T> first;
    const Result<Done> r = each(db, sql, values, read, [&first](T &&row) {
        first = std::move(row);
        return false;
    });
    if (!r.ok())
        return failure<T>(r.error);
    return first ? success(std::move(*first)) : none<T>();
}

// One value (a count, a key, a setting): the first column of the first row, made by convert;
// none when the statement gives no row.
template<typename T, typename Convert>
[[nodiscard]] Result<T> oneValue(const QSqlDatabase &db, const QString &sql,
                                 const QVariantList &values, Convert convert)
{
    return firstRow<T>(db, sql, values, oneColumn(convert));
}

} // namespace Store
