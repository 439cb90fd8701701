#pragma once

#include <QDate>
#include <QString>
#include <QTime>
#include <QVariant>

// How values are stored: dates as TEXT 'YYYY-MM-DD', times as 'HH:MM' (or 'HH:MM:SS'), yes/no
// as 0/1, amounts as REAL. Reading, a Null gives "", 0, no and the null date, so a Null never
// aborts a list, a total or a report.
namespace SqlValue {

// For binding. An invalid date or time binds Null.
[[nodiscard]] QVariant date(const QDate &d);
[[nodiscard]] QVariant time(const QTime &t);            // 'HH:MM'
[[nodiscard]] QVariant timeWithSeconds(const QTime &t); // 'HH:MM:SS'
// Text that is never Null: a null QString binds as the empty text.
[[nodiscard]] QVariant text(const QString &s);
[[nodiscard]] QVariant yesNo(bool b);

// For reading.
[[nodiscard]] QDate toDate(const QVariant &v); // 'YYYY-MM-DD' (a time part is ignored)
[[nodiscard]] QTime toTime(const QVariant &v); // 'HH:MM' or 'HH:MM:SS'
[[nodiscard]] QString toText(const QVariant &v);
[[nodiscard]] double toDouble(const QVariant &v);
[[nodiscard]] qint64 toInt(const QVariant &v);
[[nodiscard]] bool toBool(const QVariant &v); // any non-zero number is yes
[[nodiscard]] QByteArray toBytes(const QVariant &v);

} // namespace SqlValue
