#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <array>

class QSqlRecord;

// Contact cards (main file). Greek names have one spelling: use these constants, or copy
// them letter for letter into SQL text. Dates are TEXT 'YYYY-MM-DD' (see SqlValue.h).
namespace Cards {

inline const QString Table = QStringLiteral("Cards");

// key, assigned on insert
inline const QString Code = QStringLiteral("code");
// CardKategory.Code
inline const QString Category = QStringLiteral("category");
inline const QString Surname = QStringLiteral("επωνυμο");
inline const QString FirstName = QStringLiteral("ονομα");
inline const QString FatherName = QStringLiteral("πατρονυμο");
// yes/no
inline const QString IsMan = QStringLiteral("ΑΝΔΡΑΣ");
// date
inline const QString BirthDate = QStringLiteral("ΗΜ_ΓΕΝΗΣΗΣ");
inline const QString BirthPlace = QStringLiteral("ΤΟΠΟΣ_ΓΕΝΗΣΗΣ");
// date
inline const QString NameDayDate = QStringLiteral("ΗΜ_ΕΟΡΤΗΣ");
// the first four letters are Latin K, E, I, M
inline const QString NameDayEntry = QStringLiteral("KEIM_ΕΟΡΤΗΣ");
inline const QString Profession = QStringLiteral("επαγγελμα");
inline const QString Company = QStringLiteral("εταιρια");
inline const QString RecommendedBy = QStringLiteral("ΣΥΣΤΑΣΗ");
// home address
inline const QString Address = QStringLiteral("διευθυνση");
inline const QString Area = QStringLiteral("περιοχη");
inline const QString PostCode = QStringLiteral("ταχ_κωδ");
inline const QString City = QStringLiteral("πολη");
inline const QString WorkAddress = QStringLiteral("ΔΙΕΥΘΥΝΣΗ_ΕΡΓΑΣΙΑΣ");
// home telephone 1
inline const QString Phone1 = QStringLiteral("τηλεφωνο1");
// work telephone 1
inline const QString Phone2 = QStringLiteral("τηλεφωνο2");
// home telephone 2
inline const QString Phone3 = QStringLiteral("τηλεφωνο3");
// work telephone 2
inline const QString Phone4 = QStringLiteral("τηλεφωνο4");
inline const QString Mobile = QStringLiteral("ΚΙΝΗΤΟ");
inline const QString Fax = QStringLiteral("FAX");
inline const QString Email = QStringLiteral("email");
inline const QString Url = QStringLiteral("URL");
// date
inline const QString LastMovement = QStringLiteral("ΤΕΛΕΥΤΑΙΑ_ΚΙΝΗΣΗ");
// days, 0 = none
inline const QString Frequency = QStringLiteral("ΣΥΧΝΟΤΗΤΑ_ΚΙΝΗΣΗΣ");
inline const QString MovementAmount = QStringLiteral("ΠΟΣΟ_ΚΙΝΗΣΗΣ");
// balance
inline const QString Total = QStringLiteral("total");
// one-line comment
inline const QString Comment = QStringLiteral("ΣΧΟΛΙΑ1");
// long text
inline const QString Notes = QStringLiteral("σχολια");
// picture file bytes
inline const QString Photo = QStringLiteral("photo");
inline const QString OutlookEntryId = QStringLiteral("outlookEntryId");
// unused
inline const QString CodeFull = QStringLiteral("codefull");
// unused
inline const QString Afm = QStringLiteral("afm");
// unused
inline const QString Doy = QStringLiteral("doy");

// FieldChar1..FieldChar10 (1..10)
[[nodiscard]] inline QString fieldChar(int n)
{
    return QStringLiteral("FieldChar") + QString::number(n);
}

// FieldNum1..FieldNum6 (double) (1..6)
[[nodiscard]] inline QString fieldNum(int n)
{
    return QStringLiteral("FieldNum") + QString::number(n);
}

// FieldDate1..FieldDate4 (1..4)
[[nodiscard]] inline QString fieldDate(int n)
{
    return QStringLiteral("FieldDate") + QString::number(n);
}

// FieldYes1..FieldYes8 (yes/no) (1..8)
[[nodiscard]] inline QString fieldYes(int n)
{
    return QStringLiteral("FieldYes") + QString::number(n);
}

// FieldCombo1..FieldCombo4 (the chosen Combo<n> description) (1..4)
[[nodiscard]] inline QString fieldCombo(int n)
{
    return QStringLiteral("FieldCombo") + QString::number(n);
}

// free texts ΚΕΙΜΕΝΟ1..ΚΕΙΜΕΝΟ6 (1..6)
[[nodiscard]] inline QString text(int n)
{
    return QStringLiteral("ΚΕΙΜΕΝΟ") + QString::number(n);
}

// n when column is family(n) for n in 1..count (fieldChar and "FieldChar3" give 3), else 0.
[[nodiscard]] inline int familyNumber(const QString &column, QString (*family)(int), int count)
{
    for (int n = 1; n <= count; ++n) {
        if (family(n) == column)
            return n;
    }
    return 0;
}

// Every column in stored order (from the field table, CardFields).
[[nodiscard]] QStringList columns();

// The five telephones that caller identification compares exactly.
[[nodiscard]] inline QStringList phoneColumns()
{
    return {Phone1, Phone2, Phone3, Phone4, Mobile};
}

// One card as the card window and the imports see it.
struct Record
{
    qint64 code = 0;
    qint64 category = 0;
    QString surname, firstName, fatherName;
    bool isMan = false;
    QDate birthDate; // invalid = Null
    QString birthPlace;
    QDate nameDayDate; // invalid = Null
    QString nameDayEntry;
    QString profession, company, recommendedBy;
    QString address, area, postCode, city, workAddress;
    QString phone1, phone2, phone3, phone4, mobile, fax, email, url;
    QDate lastMovement;
    qint64 frequency = 0;
    double movementAmount = 0;
    double total = 0;
    // Index n - 1 holds field n.
    std::array<QString, 10> fieldChar;
    std::array<double, 6> fieldNum{};
    std::array<QDate, 4> fieldDate;
    std::array<bool, 8> fieldYes{};
    std::array<QString, 4> fieldCombo;
    QString comment, notes;
    std::array<QString, 6> texts;
    QByteArray photo;
    QString outlookEntryId, codeFull, afm, doy;
};

// The row's values; Nulls, and columns the query did not select, read as "", 0, no and
// no date.
[[nodiscard]] Record read(const QSqlRecord &row);

} // namespace Cards
