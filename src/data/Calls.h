#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTime>

class QSqlRecord;

// Call log (main file). ΗΜΕΡΟΜΗΝΙΑ is 'YYYY-MM-DD', ΩΡΑ 'HH:MM:SS'.
namespace Calls {

inline const QString Table = QStringLiteral("Calls");

// key
inline const QString Aa = QStringLiteral("aa");
// date
inline const QString Date = QStringLiteral("ΗΜΕΡΟΜΗΝΙΑ");
// time
inline const QString Time = QStringLiteral("ΩΡΑ");
inline const QString Name = QStringLiteral("ΟΝΟΜΑ");
inline constexpr int NameLength = 60;
inline const QString Phone = QStringLiteral("ΤΗΛΕΦΩΝΟ");
inline constexpr int PhoneLength = 30;
// Cards.code, 0 for none
inline const QString CodeCard = QStringLiteral("CODECARD");

// Every column in stored order.
[[nodiscard]] inline QStringList columns()
{
    return {Aa, Date, Time, Name, Phone, CodeCard};
}

// The length of each text column the schema declares VARCHAR(n): what a box takes when typing
// and what an import cuts to. tst_schema holds it to the file.
[[nodiscard]] inline QHash<QString, int> textLengths()
{
    return {{Name, NameLength}, {Phone, PhoneLength}};
}

struct Record
{
    qint64 aa = 0;
    QDate date;
    QTime time;
    QString name, phone;
    qint64 codeCard = 0;
};

// The row's values; Nulls, and columns the query did not select, read as "", 0, no and
// no date.
[[nodiscard]] Record read(const QSqlRecord &row);

} // namespace Calls
