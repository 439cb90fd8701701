#pragma once

#include "data/Cards.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

// Every column of Cards described once: where it lives in Cards::Record, which control of the
// card window shows it, its caption and length, its kind, whether a save writes it and whether
// the query builder and the import offer it. The
// store's column lists, the read, the save and the card window's binding all come from here,
// so a new column means the schema and one line below.
namespace CardFields {

enum class Kind { Text, Date, YesNo, Amount, Number, List, Photo };

enum class Saved {
    Never,
    Always,
    // Only when a name day was chosen in the list (an empty choice keeps the stored one).
    WithNameDay
};

struct Field
{
    QString column;
    // The Cards::Record member, as written in the source ("fieldChar[2]").
    QString member;
    Kind kind = Kind::Text;
    Saved saved = Saved::Never;
    // The card window's control; empty when no control shows the column.
    QString control;
    // The window's caption; empty where the user names the field (CustomFields) or none shows.
    QString caption;
    // A text's length as the schema declares it (VARCHAR(n)): what the card's box takes and
    // what an import or a sync cuts to; 0 for no limit (TEXT). For a number, the characters its
    // box takes.
    int maxLength = 0;
    // The card printout's main line: its label and place among the main lines (-1: not there).
    QString printLabel;
    int printLine = -1;
    // The query builder offers the column, as a field to show and to select by.
    bool inQueries = true;
    // The ODBC import offers the column as a destination of a source field.
    bool inImports = true;
    // The member's value as bound into SQL (never Null text, yes/no as 0/1, dates as text,
    // an empty photo as empty bytes), and the member set from a stored value.
    QVariant (*value)(const Cards::Record &) = nullptr;
    void (*assign)(Cards::Record &, const QVariant &) = nullptr;

    [[nodiscard]] bool savedWith(bool withNameDay) const
    {
        return saved == Saved::Always || (saved == Saved::WithNameDay && withNameDay);
    }
};

// Every column in stored order.
[[nodiscard]] const std::vector<Field> &all();
// The field of that column; nullptr when there is none.
[[nodiscard]] const Field *byColumn(const QString &column);
// The field a control of the card window shows; nullptr when there is none.
[[nodiscard]] const Field *byControl(const QString &control);
// The columns a save writes, in stored order.
[[nodiscard]] QStringList savedColumns(bool withNameDay);
// The printout's main lines, in their order.
[[nodiscard]] std::vector<const Field *> printed();

} // namespace CardFields
