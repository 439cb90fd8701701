#pragma once

#include <QString>
#include <QVariant>
#include <optional>

// What an imported value becomes in its destination column.
namespace ImportConvert {

enum class Kind { Text, Date, Number, YesNo, Binary };

struct Column
{
    QString name;
    Kind kind = Kind::Text;
    // A text column's declared length; 0 for none.
    int length = 0;
};

// The kind and length a declared column type ("VARCHAR(30)", "DATE", "DOUBLE", ...) stands for.
[[nodiscard]] Column column(const QString &name, const QString &declaredType);

// A date, or a text that reads as one (dd/mm/yyyy as the program shows dates, or the ISO form),
// with any time of day dropped; no value otherwise.
[[nodiscard]] std::optional<QDate> readDate(const QVariant &value);

struct Value
{
    QVariant value;
    // Set when the column cannot take the value (a text in a number column).
    QString error;
};

// The value to bind for the source value: a date as 'YYYY-MM-DD' or Null when it reads as no
// date; a text cut to the column's length; a number as a number, never cut; Null stays Null.
[[nodiscard]] Value convert(const Column &column, const QVariant &source);

} // namespace ImportConvert
