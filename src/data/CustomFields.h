#pragma once

#include "data/Store.h"

#include <QHash>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <array>

// The one row (id 1, main file) of user-defined field captions and shown flags, and the entry
// password's hash. 84 columns in a fixed stored order.
namespace CustomFields {

inline const QString Table = QStringLiteral("CustomFields");

// always 1
inline const QString Id = QStringLiteral("id");
// entry password hash; empty = none
inline const QString EntryPassword = QStringLiteral("fnph5");
inline constexpr int EntryPasswordLength = 128;

// caption of Cards.FieldChar<n> (1..10)
[[nodiscard]] inline QString fieldChar(int n)
{
    return QStringLiteral("FIELdchar") + QString::number(n);
}

// caption of Cards.FieldNum<n> (1..6)
[[nodiscard]] inline QString fieldNum(int n)
{
    return QStringLiteral("FIELdnum") + QString::number(n);
}

// caption of Cards.FieldDate<n> (1..4)
[[nodiscard]] inline QString fieldDate(int n)
{
    return QStringLiteral("FIELddate") + QString::number(n);
}

// shown flag of Cards.FieldChar<n> (1..10)
[[nodiscard]] inline QString fc(int n)
{
    return QStringLiteral("fc") + QString::number(n);
}

// shown flag of Cards.FieldNum<n> (1..6)
[[nodiscard]] inline QString fn(int n)
{
    return QStringLiteral("fn") + QString::number(n);
}

// shown flag of Cards.FieldDate<n> (1..4)
[[nodiscard]] inline QString fd(int n)
{
    return QStringLiteral("fd") + QString::number(n);
}

// caption of History.s<n> (1..2)
[[nodiscard]] inline QString fieldCharH(int n)
{
    return QStringLiteral("FIELdcharh") + QString::number(n);
}

// shown flag of History.s<n> (1..2)
[[nodiscard]] inline QString fch(int n)
{
    return QStringLiteral("fch") + QString::number(n);
}

// caption of History.n<n> (1..4)
[[nodiscard]] inline QString fieldNumH(int n)
{
    return QStringLiteral("FieldNumh") + QString::number(n);
}

// shown flag of History.n<n> (1..4)
[[nodiscard]] inline QString fnh(int n)
{
    return QStringLiteral("fnh") + QString::number(n);
}

// caption of Cards.ΚΕΙΜΕΝΟ<n> (1..6)
[[nodiscard]] inline QString memo(int n)
{
    return QStringLiteral("Memo") + QString::number(n);
}

// caption of Cards.FieldYes<n> (1..8)
[[nodiscard]] inline QString fieldYes(int n)
{
    return QStringLiteral("FieldYes") + QString::number(n);
}

// shown flag of Cards.FieldYes<n> (1..8)
[[nodiscard]] inline QString fy(int n)
{
    return QStringLiteral("fy") + QString::number(n);
}

// caption of Cards.FieldCombo<n> (1..4)
[[nodiscard]] inline QString fieldCombo(int n)
{
    return QStringLiteral("FieldCombo") + QString::number(n);
}

// shown flag of Cards.FieldCombo<n> (1..4)
[[nodiscard]] inline QString fcb(int n)
{
    return QStringLiteral("fcb") + QString::number(n);
}

// Every column in stored order.
[[nodiscard]] inline QStringList columns()
{
    QStringList c{Id};
    for (int n = 1; n <= 10; ++n)
        c << fieldChar(n);
    for (int n = 1; n <= 6; ++n)
        c << fieldNum(n);
    for (int n = 1; n <= 4; ++n)
        c << fieldDate(n);
    c << EntryPassword;
    for (int n = 1; n <= 10; ++n)
        c << fc(n);
    for (int n = 1; n <= 6; ++n)
        c << fn(n);
    for (int n = 1; n <= 4; ++n)
        c << fd(n);
    c << fieldCharH(1) << fieldCharH(2) << fch(1) << fch(2);
    for (int n = 1; n <= 4; ++n)
        c << fieldNumH(n);
    for (int n = 1; n <= 4; ++n)
        c << fnh(n);
    for (int n = 1; n <= 6; ++n)
        c << memo(n);
    for (int n = 1; n <= 8; ++n)
        c << fieldYes(n);
    for (int n = 1; n <= 8; ++n)
        c << fy(n);
    for (int n = 1; n <= 4; ++n)
        c << fieldCombo(n);
    for (int n = 1; n <= 4; ++n)
        c << fcb(n);
    return c;
}

inline constexpr int RowId = 1;
// The longest caption a column holds (VARCHAR(50)), as the set-up windows let it be typed.
inline constexpr int CaptionLength = 50;
inline constexpr int ColumnCount = 84;

// The length of each text column the schema declares VARCHAR(n): what a box takes when typing
// and what an import cuts to. tst_schema holds it to the file.
[[nodiscard]] inline QHash<QString, int> textLengths()
{
    // Every caption holds CaptionLength.
    static const QStringList captions = [] {
        QStringList c;
        for (int n = 1; n <= 10; ++n)
            c << fieldChar(n);
        for (int n = 1; n <= 6; ++n)
            c << fieldNum(n) << memo(n);
        for (int n = 1; n <= 4; ++n)
            c << fieldDate(n) << fieldNumH(n) << fieldCombo(n);
        for (int n = 1; n <= 2; ++n)
            c << fieldCharH(n);
        for (int n = 1; n <= 8; ++n)
            c << fieldYes(n);
        return c;
    }();
    QHash<QString, int> l{{EntryPassword, EntryPasswordLength}};
    for (const QString &c : captions)
        l.insert(c, CaptionLength);
    return l;
}

// The row id 1: captions and shown flags. Index n - 1 holds field n.
struct Record
{
    std::array<QString, 10> charCaption;
    std::array<QString, 6> numCaption;
    std::array<QString, 4> dateCaption;
    QString entryPassword; // hash; empty = no entry password
    std::array<bool, 10> charShown{};
    std::array<bool, 6> numShown{};
    std::array<bool, 4> dateShown{};
    std::array<QString, 2> historyCharCaption;
    std::array<bool, 2> historyCharShown{};
    std::array<QString, 4> historyNumCaption;
    std::array<bool, 4> historyNumShown{};
    std::array<QString, 6> memoCaption;
    std::array<QString, 8> yesCaption;
    std::array<bool, 8> yesShown{};
    std::array<QString, 4> comboCaption;
    std::array<bool, 4> comboShown{};
};

// The row's values; Nulls, and columns the query did not select, read as "", 0, no and
// no date.
[[nodiscard]] Record read(const QSqlRecord &row);

// The stored row's columns named (a fixed list), in that order; no value when the row is
// missing.
[[nodiscard]] Store::Result<QSqlRecord> readRow(const QSqlDatabase &db,
                                                const QStringList &columns);
// The captions and shown flags: every column but the entry password, which only the log-in
// reads.
[[nodiscard]] Store::Result<Record> stored(const QSqlDatabase &db);

} // namespace CustomFields
