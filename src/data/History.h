#pragma once

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <array>

class QSqlRecord;

// Account movements of the cards (main file).
namespace History {

inline const QString Table = QStringLiteral("History");

// key
inline const QString Aa = QStringLiteral("aa");
inline const QString Reason = QStringLiteral("ΑΙΤΙΟΛΟΓΙΑ");
inline constexpr int ReasonLength = 60;
inline const QString S1 = QStringLiteral("s1");
inline const QString S2 = QStringLiteral("s2");
// s1 and s2
inline constexpr int SLength = 50;
inline const QString N1 = QStringLiteral("n1");
inline const QString N2 = QStringLiteral("n2");
inline const QString N3 = QStringLiteral("n3");
inline const QString N4 = QStringLiteral("n4");
inline const QString Notes = QStringLiteral("notes");
// date
inline const QString Date = QStringLiteral("ΗΜΕΡΟΜΗΝΙΑ");
// Cards.code
inline const QString CodeCards = QStringLiteral("codecards");
inline const QString Debit = QStringLiteral("ΧΡΕΩΣΗ");
inline const QString Credit = QStringLiteral("ΠΙΣΤΩΣΗ");
// picture file bytes
inline const QString Photo = QStringLiteral("Photo");

// Every column in stored order.
[[nodiscard]] inline QStringList columns()
{
    return {Aa, Reason, S1, S2, N1, N2, N3, N4, Notes, Date, CodeCards, Debit, Credit, Photo};
}

// The length of each text column the schema declares VARCHAR(n): what a box takes when typing
// and what an import cuts to. tst_schema holds it to the file.
[[nodiscard]] inline QHash<QString, int> textLengths()
{
    return {{Reason, ReasonLength}, {S1, SLength}, {S2, SLength}};
}

struct Record
{
    qint64 aa = 0;
    QString reason, s1, s2;
    std::array<double, 4> n{}; // n1..n4
    QString notes;
    QDate date;
    qint64 codeCards = 0;
    double debit = 0;
    double credit = 0;
    QByteArray photo;
};

// The row's values; Nulls, and columns the query did not select, read as "", 0, no and
// no date.
[[nodiscard]] Record read(const QSqlRecord &row);

} // namespace History
