#include "cards/CardEditor.h"

#include "data/CardKategory.h"
#include "data/Database.h"
#include "data/SqlValue.h"
#include "data/ToBeDeleted.h"
#include "platform/DateBox.h"
#include "platform/GreekLocale.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>

namespace CardEditor {

namespace {

QString errorOf(const QSqlQuery &q)
{
    const QString e = q.lastError().text();
    return e.trimmed().isEmpty() ? QStringLiteral("SQL error") : e;
}

bool prepared(QSqlQuery &q, const QString &sql, const QVariantList &values)
{
    if (!q.prepare(sql))
        return false;
    for (const QVariant &v : values)
        q.addBindValue(v);
    return q.exec();
}

bool hasDigit(const QString &s)
{
    for (const QChar c : s) {
        if (c.isDigit())
            return true;
    }
    return false;
}

// A number typed with the decimal comma ("1234,5", also with grouping).
bool number(const QString &text, double *value)
{
    const auto v = GreekLocale::parseAmount(text);
    if (!v)
        return false;
    *value = *v;
    return true;
}

// "name   dd/mm" in the year given; 29/02 is the 28th in a year without it.
QDate nameDay(const QString &entry, int year)
{
    const QString dm = entry.right(5);
    if (dm.size() != 5 || dm.at(2) != QLatin1Char('/'))
        return {};
    bool okDay = false, okMonth = false;
    const int day = dm.left(2).toInt(&okDay);
    const int month = dm.mid(3).toInt(&okMonth);
    if (!okDay || !okMonth)
        return {};
    if (month == 2 && day == 29 && !QDate::isLeapYear(year))
        return QDate(year, 2, 28);
    return QDate(year, month, day);
}

// A transaction that rolls back unless committed.
class Transaction
{
public:
    explicit Transaction(QSqlDatabase db)
        : m_db(std::move(db))
    {
        m_open = m_db.transaction();
    }
    ~Transaction()
    {
        if (m_open)
            m_db.rollback();
    }
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    [[nodiscard]] bool open() const { return m_open; }
    [[nodiscard]] QString error() const { return m_db.lastError().text(); }
    bool commit()
    {
        m_open = !m_db.commit();
        return !m_open;
    }

private:
    QSqlDatabase m_db;
    bool m_open = false;
};

Written failed(const QString &error)
{
    Written w;
    w.error = error.trimmed().isEmpty() ? QStringLiteral("SQL error") : error;
    return w;
}

} // namespace

Missing validate(const Form &form)
{
    if (form.category.isEmpty())
        return Missing::Category;
    if (form.card.surname.isEmpty())
        return Missing::Surname;
    if (form.card.firstName.isEmpty())
        return Missing::FirstName;
    return Missing::Nothing;
}

QString message(Missing missing)
{
    switch (missing) {
    case Missing::Category:
        return QStringLiteral("Δεν έχετε συμπληρώσει την Κατηγορία!");
    case Missing::Surname:
        return QStringLiteral("Δεν έχετε συμπληρώσει το Επώνυμο!");
    case Missing::FirstName:
        return QStringLiteral("Δεν έχετε συμπληρώσει το Όνομα!");
    case Missing::Nothing:
        break;
    }
    return {};
}

Converted convert(const Form &form, const QDate &today)
{
    Converted c;
    c.card = form.card;
    auto fail = [&c](const QString &what, const QString &text) {
        c.error = QStringLiteral("%1: \"%2\"").arg(what, text);
        return c;
    };

    if (hasDigit(form.birthDate)) {
        c.card.birthDate = DateBox::parse(form.birthDate);
        if (!c.card.birthDate.isValid())
            return fail(QStringLiteral("no date"), form.birthDate);
    } else {
        c.card.birthDate = QDate();
    }
    c.nameDayChosen = !form.nameDayEntry.isEmpty();
    if (c.nameDayChosen) {
        c.card.nameDayEntry = form.nameDayEntry;
        c.card.nameDayDate = nameDay(form.nameDayEntry, today.year());
        if (!c.card.nameDayDate.isValid())
            return fail(QStringLiteral("no name day"), form.nameDayEntry);
    }
    for (size_t i = 0; i < form.numbers.size(); ++i) {
        if (!number(form.numbers[i], &c.card.fieldNum[i]))
            return fail(QStringLiteral("no number"), form.numbers[i]);
    }
    for (size_t i = 0; i < form.customDates.size(); ++i) {
        c.card.fieldDate[i] = DateBox::parse(form.customDates[i]);
        if (!c.card.fieldDate[i].isValid())
            return fail(QStringLiteral("no date"), form.customDates[i]);
    }
    c.card.lastMovement = DateBox::parse(form.lastMovement);
    if (!c.card.lastMovement.isValid())
        return fail(QStringLiteral("no date"), form.lastMovement);
    double frequency = 0;
    if (!number(form.frequency, &frequency) || std::abs(frequency) > 1e15)
        return fail(QStringLiteral("no number"), form.frequency);
    c.card.frequency = std::llround(frequency);
    if (!number(form.amount, &c.card.movementAmount))
        return fail(QStringLiteral("no number"), form.amount);
    c.card.movementAmount = GreekLocale::round2(c.card.movementAmount);
    return c;
}

QStringList savedColumns(bool withNameDay)
{
    QStringList c{Cards::Surname,  Cards::FirstName, Cards::FatherName,
                  Cards::Category, Cards::BirthDate, Cards::BirthPlace};
    if (withNameDay)
        c << Cards::NameDayDate << Cards::NameDayEntry;
    c << Cards::Profession << Cards::Address << Cards::Area << Cards::PostCode << Cards::City
      << Cards::Phone1 << Cards::Phone2 << Cards::Phone3 << Cards::Phone4 << Cards::Mobile
      << Cards::Fax << Cards::Email << Cards::Url << Cards::IsMan << Cards::Notes << Cards::Company
      << Cards::WorkAddress << Cards::RecommendedBy << Cards::Comment;
    for (int n = 1; n <= 10; ++n)
        c << Cards::fieldChar(n);
    for (int n = 1; n <= 6; ++n)
        c << Cards::fieldNum(n);
    for (int n = 1; n <= 4; ++n)
        c << Cards::fieldDate(n);
    c << Cards::LastMovement << Cards::Frequency << Cards::MovementAmount;
    for (int n = 1; n <= 6; ++n)
        c << Cards::text(n);
    for (int n = 1; n <= 8; ++n)
        c << Cards::fieldYes(n);
    for (int n = 1; n <= 4; ++n)
        c << Cards::fieldCombo(n);
    c << Cards::Photo;
    return c;
}

QVariantList savedValues(const Cards::Record &r, bool withNameDay)
{
    using SqlValue::text;
    QVariantList v{text(r.surname), text(r.firstName),           text(r.fatherName),
                   r.category,      SqlValue::date(r.birthDate), text(r.birthPlace)};
    if (withNameDay)
        v << SqlValue::date(r.nameDayDate) << text(r.nameDayEntry);
    v << text(r.profession) << text(r.address) << text(r.area) << text(r.postCode) << text(r.city)
      << text(r.phone1) << text(r.phone2) << text(r.phone3) << text(r.phone4) << text(r.mobile)
      << text(r.fax) << text(r.email) << text(r.url) << SqlValue::yesNo(r.isMan) << text(r.notes)
      << text(r.company) << text(r.workAddress) << text(r.recommendedBy) << text(r.comment);
    for (const QString &s : r.fieldChar)
        v << text(s);
    for (double d : r.fieldNum)
        v << d;
    for (const QDate &d : r.fieldDate)
        v << SqlValue::date(d);
    v << SqlValue::date(r.lastMovement) << r.frequency << r.movementAmount;
    for (const QString &s : r.texts)
        v << text(s);
    for (bool b : r.fieldYes)
        v << SqlValue::yesNo(b);
    for (const QString &s : r.fieldCombo)
        v << text(s);
    // An empty picture is stored as an empty value, never as Null.
    v << (r.photo.isNull() ? QByteArray("") : r.photo);
    return v;
}

CardStore::Read<qint64> categoryCode(const QSqlDatabase &db, const QString &description)
{
    CardStore::Read<qint64> r;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!prepared(q,
                  QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %1 LIMIT 1")
                      .arg(CardKategory::Code, CardKategory::Table, CardKategory::Description),
                  {description})) {
        r.error = errorOf(q);
        return r;
    }
    if (q.next())
        r.value = SqlValue::toInt(q.value(0));
    return r;
}

namespace {

// The stored values of the columns a save may write; empty with *found false when the card
// is gone.
bool readSaved(const QSqlDatabase &db, qint64 code, QVariantList *values, bool *found,
               QString *error)
{
    QStringList cols;
    for (const QString &c : savedColumns(true))
        cols << Database::quoted(c);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!prepared(q,
                  QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                      .arg(cols.join(QStringLiteral(", ")), Cards::Table, Cards::Code),
                  {code})) {
        *error = errorOf(q);
        return false;
    }
    *found = q.next();
    values->clear();
    if (*found) {
        for (int i = 0; i < cols.size(); ++i)
            values->append(q.value(i));
    }
    return true;
}

} // namespace

QVariantList savedOf(const QSqlRecord &row)
{
    QVariantList values;
    for (const QString &c : savedColumns(true))
        values.append(row.value(c));
    return values;
}

CardStore::Read<QVariantList> snapshot(const QSqlDatabase &db, qint64 code)
{
    CardStore::Read<QVariantList> r;
    QVariantList values;
    bool found = false;
    if (!readSaved(db, code, &values, &found, &r.error))
        return r;
    if (found)
        r.value = values;
    return r;
}

Written insertCard(const QSqlDatabase &db, const Cards::Record &card, bool withNameDay)
{
    QSqlQuery q(db);
    if (!prepared(q, Database::insertSql(Cards::Table, savedColumns(withNameDay)),
                  savedValues(card, withNameDay)))
        return failed(errorOf(q));
    Written w;
    w.code = q.lastInsertId().toLongLong();
    return w;
}

Written updateCard(const QSqlDatabase &db, qint64 code, const Cards::Record &card, bool withNameDay,
                   const QVariantList &before)
{
    Transaction t(db);
    if (!t.open())
        return failed(t.error());
    QVariantList now;
    bool found = false;
    QString error;
    if (!readSaved(db, code, &now, &found, &error))
        return failed(error);
    if (!found)
        return failed(QStringLiteral("Η καρτέλα δεν υπάρχει πια (διαγράφηκε από άλλο χρήστη)."));
    if (now != before)
        return failed(QStringLiteral("Η καρτέλα άλλαξε από άλλο χρήστη μετά την έναρξη της "
                                     "διόρθωσης."));
    QVariantList values = savedValues(card, withNameDay);
    values << code;
    QSqlQuery q(db);
    if (!prepared(q, Database::updateSql(Cards::Table, savedColumns(withNameDay), Cards::Code),
                  values))
        return failed(errorOf(q));
    if (!t.commit())
        return failed(t.error());
    Written w;
    w.code = code;
    return w;
}

Written deleteCard(const QSqlDatabase &db, qint64 code)
{
    Transaction t(db);
    if (!t.open())
        return failed(t.error());
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!prepared(q,
                  QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                      .arg(Cards::OutlookEntryId, Cards::Table, Cards::Code),
                  {code}))
        return failed(errorOf(q));
    Written w;
    w.code = code;
    if (!q.next())
        return w;
    const QString entryId = SqlValue::toText(q.value(0));
    q.finish();
    QSqlQuery queue(db);
    if (!prepared(queue, Database::insertSql(ToBeDeleted::Table, {ToBeDeleted::EntryId}),
                  {SqlValue::text(entryId)}))
        return failed(errorOf(queue));
    QSqlQuery del(db);
    if (!prepared(del, QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(Cards::Table, Cards::Code),
                  {code}))
        return failed(errorOf(del));
    if (!t.commit())
        return failed(t.error());
    return w;
}

} // namespace CardEditor
