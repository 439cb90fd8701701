#include "data/Cards.h"

#include "data/SqlValue.h"

#include <QSqlRecord>

namespace Cards {

Record read(const QSqlRecord &row)
{
    Record r;
    r.code = SqlValue::toInt(row.value(Code));
    r.category = SqlValue::toInt(row.value(Category));
    r.surname = SqlValue::toText(row.value(Surname));
    r.firstName = SqlValue::toText(row.value(FirstName));
    r.fatherName = SqlValue::toText(row.value(FatherName));
    r.isMan = SqlValue::toBool(row.value(IsMan));
    r.birthDate = SqlValue::toDate(row.value(BirthDate));
    r.birthPlace = SqlValue::toText(row.value(BirthPlace));
    r.nameDayDate = SqlValue::toDate(row.value(NameDayDate));
    r.nameDayEntry = SqlValue::toText(row.value(NameDayEntry));
    r.profession = SqlValue::toText(row.value(Profession));
    r.company = SqlValue::toText(row.value(Company));
    r.recommendedBy = SqlValue::toText(row.value(RecommendedBy));
    r.address = SqlValue::toText(row.value(Address));
    r.area = SqlValue::toText(row.value(Area));
    r.postCode = SqlValue::toText(row.value(PostCode));
    r.city = SqlValue::toText(row.value(City));
    r.workAddress = SqlValue::toText(row.value(WorkAddress));
    r.phone1 = SqlValue::toText(row.value(Phone1));
    r.phone2 = SqlValue::toText(row.value(Phone2));
    r.phone3 = SqlValue::toText(row.value(Phone3));
    r.phone4 = SqlValue::toText(row.value(Phone4));
    r.mobile = SqlValue::toText(row.value(Mobile));
    r.fax = SqlValue::toText(row.value(Fax));
    r.email = SqlValue::toText(row.value(Email));
    r.url = SqlValue::toText(row.value(Url));
    r.lastMovement = SqlValue::toDate(row.value(LastMovement));
    r.frequency = SqlValue::toInt(row.value(Frequency));
    r.movementAmount = SqlValue::toDouble(row.value(MovementAmount));
    r.total = SqlValue::toDouble(row.value(Total));
    for (int n = 1; n <= 10; ++n)
        r.fieldChar[n - 1] = SqlValue::toText(row.value(fieldChar(n)));
    for (int n = 1; n <= 6; ++n)
        r.fieldNum[n - 1] = SqlValue::toDouble(row.value(fieldNum(n)));
    for (int n = 1; n <= 4; ++n)
        r.fieldDate[n - 1] = SqlValue::toDate(row.value(fieldDate(n)));
    for (int n = 1; n <= 8; ++n)
        r.fieldYes[n - 1] = SqlValue::toBool(row.value(fieldYes(n)));
    for (int n = 1; n <= 4; ++n)
        r.fieldCombo[n - 1] = SqlValue::toText(row.value(fieldCombo(n)));
    r.comment = SqlValue::toText(row.value(Comment));
    r.notes = SqlValue::toText(row.value(Notes));
    for (int n = 1; n <= 6; ++n)
        r.texts[n - 1] = SqlValue::toText(row.value(text(n)));
    r.photo = SqlValue::toBytes(row.value(Photo));
    r.outlookEntryId = SqlValue::toText(row.value(OutlookEntryId));
    r.codeFull = SqlValue::toText(row.value(CodeFull));
    r.afm = SqlValue::toText(row.value(Afm));
    r.doy = SqlValue::toText(row.value(Doy));
    return r;
}

} // namespace Cards
