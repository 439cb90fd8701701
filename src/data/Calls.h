#pragma once

#include <QDate>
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
inline const QString Phone = QStringLiteral("ΤΗΛΕΦΩΝΟ");
// Cards.code, 0 for none
inline const QString CodeCard = QStringLiteral("CODECARD");

// Every column in stored order.
[[nodiscard]] inline QStringList columns()
{
    return {Aa, Date, Time, Name, Phone, CodeCard};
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
