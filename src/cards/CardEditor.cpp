/*
 * Checks and converts what the card window's fields hold, then writes one card. validate() and
 * message() run first, and convert() turns the typed numbers and dates into a Cards::Record. The
 * CardFields table decides which columns savedColumns(), savedValues(), insertCard() and
 * changedColumns() cover. For an edit, snapshot() or savedOf() keeps the stored values as they
 * were shown, and changedColumns() compares two readings of the Form. updateCard() then rereads
 * the row inside a transaction and hands the old, new and current values to RowMerge::save.
 * deleteCard() queues the card's outlookEntryId and deletes the row in one transaction.
 */
#include "cards/CardEditor.h"

#include "data/CardFields.h"
#include "data/CardKategory.h"
#include "data/CategoryStore.h"
#include "data/Database.h"
#include "data/SqlValue.h"
#include "data/StoreColumns.h"
#include "data/ToBeDeleted.h"
#include "platform/DateBox.h"
#include "platform/GreekLocale.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>
#include <tuple>
#include <utility>

namespace CardEditor {

namespace {

bool hasDigit(const QString &s)
{
    // Any digit counts. A date box emptied to "__/__/____" has none, so convert() treats it as no
    // birth date rather than a bad one.
    for (const QChar c : s) {
        if (c.isDigit())
            return true;
    }
    return false;
}

// A number typed with the decimal comma ("1234,5", also with grouping).
bool number(const QString &text, double *value)
{
    // *value is written only when parseAmount gives a value, so on failure the caller's field
    // keeps what it held.
    const auto v = GreekLocale::parseAmount(text);
    if (!v)
        return false;
    *value = *v;
    return true;
}

// "name   dd/mm" in the year given; 29/02 is the 28th in a year without it.
QDate nameDay(const QString &entry, int year)
{
    // The day and month are the last five characters, e.g. "name   06/12" gives "06/12", day 6 and
    // month 12.
    const QString dm = entry.right(5);
    if (dm.size() != 5 || dm.at(2) != QLatin1Char('/'))
        return {};
    bool okDay = false, okMonth = false;
    const int day = dm.left(2).toInt(&okDay);
    const int month = dm.mid(3).toInt(&okMonth);
    if (!okDay || !okMonth)
        return {};
    // QDate(year, 2, 29) is invalid in a year without it, so 2023 gives 28/02/2023 while 2024
    // keeps 29/02/2024. Any other impossible day or month gives an invalid QDate, which convert()
    // reports.
    if (month == 2 && day == 29 && !QDate::isLeapYear(year))
        return QDate(year, 2, 28);
    return QDate(year, month, day);
}

} // namespace

Missing validate(const Form &form)
{
    // The checks run in this order and only the first gap is reported. isEmpty() means a text of
    // blanks passes.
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
    // fail stores the error and returns c as it stands: fields converted before the failure hold
    // their new values, and the rest keep form.card's.
    auto fail = [&c](const QString &what, const QString &text) {
        c.error = QStringLiteral("%1: \"%2\"").arg(what, text);
        return c;
    };

    // A birth date with no digit is cleared, not failed. One with any digit must parse as a past
    // date.
    if (hasDigit(form.birthDate)) {
        c.card.birthDate = DateBox::parse(form.birthDate, GreekLocale::DateKind::Past);
        if (!c.card.birthDate.isValid())
            return fail(QStringLiteral("Δεν είναι ημερομηνία"), form.birthDate);
    } else {
        c.card.birthDate = QDate();
    }
    // With no name day chosen, the name-day fields keep form.card's values, and nameDayChosen
    // tells the caller to leave those columns out.
    c.nameDayChosen = !form.nameDayEntry.isEmpty();
    if (c.nameDayChosen) {
        c.card.nameDayEntry = form.nameDayEntry;
        c.card.nameDayDate = nameDay(form.nameDayEntry, today.year());
        if (!c.card.nameDayDate.isValid())
            return fail(QStringLiteral("Δεν είναι γιορτή του εορτολογίου"), form.nameDayEntry);
    }
    // numbers[i] goes into fieldNum[i]. An empty text fails just like a wrong one.
    for (size_t i = 0; i < form.numbers.size(); ++i) {
        if (!number(form.numbers[i], &c.card.fieldNum[i]))
            return fail(QStringLiteral("Δεν είναι αριθμός"), form.numbers[i]);
    }
    for (size_t i = 0; i < form.customDates.size(); ++i) {
        // Unlike the birth date, an empty custom date is not allowed: it gives an invalid date and
        // fails.
        c.card.fieldDate[i] = DateBox::parse(form.customDates[i], GreekLocale::DateKind::Present);
        if (!c.card.fieldDate[i].isValid())
            return fail(QStringLiteral("Δεν είναι ημερομηνία"), form.customDates[i]);
    }
    c.card.lastMovement = DateBox::parse(form.lastMovement, GreekLocale::DateKind::Past);
    if (!c.card.lastMovement.isValid())
        return fail(QStringLiteral("Δεν είναι ημερομηνία"), form.lastMovement);
    double frequency = 0;
    // The limit keeps llround within a 64-bit integer. Halves round away from zero, e.g. "2,5"
    // becomes 3 and "-2,5" becomes -3.
    if (!number(form.frequency, &frequency) || std::abs(frequency) > 1e15)
        return fail(QStringLiteral("Δεν είναι αριθμός"), form.frequency);
    c.card.frequency = std::llround(frequency);
    if (!number(form.amount, &c.card.movementAmount))
        return fail(QStringLiteral("Δεν είναι αριθμός"), form.amount);
    c.card.movementAmount = GreekLocale::round2(c.card.movementAmount);
    return c;
}

QString *Form::typed(const QString &column)
{
    // Asked for every bound field of every card shown: the column names are built once.
    enum Slot { Category, BirthDate, NameDayEntry, LastMovement, Frequency, Amount, Number, Date };
    // Maps each converted column to its slot and, for the numbered fields, an index:
    // Cards::fieldNum(1) maps to numbers[0] and fieldDate(4) to customDates[3]. The static is
    // built once, on first use.
    static const QHash<QString, std::pair<Slot, std::size_t>> kinds = [] {
        QHash<QString, std::pair<Slot, std::size_t>> h{
            {Cards::Category, {Category, 0}},         {Cards::BirthDate, {BirthDate, 0}},
            {Cards::NameDayEntry, {NameDayEntry, 0}}, {Cards::LastMovement, {LastMovement, 0}},
            {Cards::Frequency, {Frequency, 0}},       {Cards::MovementAmount, {Amount, 0}}};
        // The counts come from the array types, so a change in the size of numbers or customDates
        // carries into the table.
        for (std::size_t n = 0; n < std::tuple_size_v<decltype(Form::numbers)>; ++n)
            h.insert(Cards::fieldNum(int(n) + 1), {Number, n});
        for (std::size_t n = 0; n < std::tuple_size_v<decltype(Form::customDates)>; ++n)
            h.insert(Cards::fieldDate(int(n) + 1), {Date, n});
        return h;
    }();
    const auto it = kinds.constFind(column);
    // Any other column returns nullptr, because its value is already in card.
    if (it == kinds.cend())
        return nullptr;
    switch (it->first) {
    case Category:
        return &category;
    case BirthDate:
        return &birthDate;
    case NameDayEntry:
        return &nameDayEntry;
    case LastMovement:
        return &lastMovement;
    case Frequency:
        return &frequency;
    case Amount:
        return &amount;
    case Number:
        return &numbers[it->second];
    case Date:
        return &customDates[it->second];
    }
    return nullptr;
}

namespace {

// Every column a save writes, beside the value it binds: the card field table's.
Store::WrittenColumns<Cards::Record> written(bool withNameDay)
{
    Store::WrittenColumns<Cards::Record> columns;
    // savedWith(withNameDay) picks each field's inclusion. Each entry pairs the column with a
    // lambda that reads that field's value from a record through a pointer into CardFields::all().
    for (const CardFields::Field &f : CardFields::all()) {
        if (f.savedWith(withNameDay))
            columns.append(
                {f.column, [field = &f](const Cards::Record &r) { return field->value(r); }});
    }
    return columns;
}

} // namespace

QStringList savedColumns(bool withNameDay)
{
    // Names and values are both built from written(), so they come in the same order.
    return Store::writtenNames(written(withNameDay));
}

QVariantList savedValues(const Cards::Record &r, bool withNameDay)
{
    return Store::writtenValues(written(withNameDay), r);
}

Store::Result<qint64> categoryCode(const QSqlDatabase &db, const QString &description)
{
    return CategoryStore::code(db, description);
}

namespace {

// The stored values of every column a save may write; no value when the card is gone.
Store::Result<QVariantList> readSaved(const QSqlDatabase &db, qint64 code)
{
    QStringList cols;
    // Every saved column is requested, name-day ones included, quoted for SQL. The row therefore
    // matches savedColumns(true) place by place.
    for (const QString &c : CardFields::savedColumns(true))
        cols << Database::quoted(c);
    const Store::Columns<QVariantList> columns = Store::valueList(cols);
    return Store::firstRow<QVariantList>(
        db,
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
            .arg(Store::selectList(columns), Cards::Table, Cards::Code),
        {code}, [&columns](const Store::Cells &cells) { return Store::readRow(cells, columns); });
}

} // namespace

QVariantList savedOf(const QVariantList &row)
{
    // The saved columns are taken by their place in the row, not looked up by name at every
    // card shown.
    static const std::vector<int> places = [] {
        // places holds the indices in the full field table of the fields saved with a name day. If
        // fields 0, 2 and 5 qualify, values becomes row[0], row[2], row[5], the same order
        // readSaved uses.
        std::vector<int> p;
        const std::vector<CardFields::Field> &all = CardFields::all();
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (all[i].savedWith(true))
                p.push_back(int(i));
        }
        return p;
    }();
    QVariantList values;
    values.reserve(qsizetype(places.size()));
    for (const int i : places)
        values.append(row.value(i));
    return values;
}

Store::Result<QVariantList> snapshot(const QSqlDatabase &db, qint64 code)
{
    return readSaved(db, code);
}

Written insertCard(const QSqlDatabase &db, const Cards::Record &card, bool withNameDay)
{
    QSqlQuery q(db);
    if (!Store::exec(q, Database::insertSql(Cards::Table, savedColumns(withNameDay)),
                     savedValues(card, withNameDay)))
        return Store::failure<qint64>(q);
    // The new card's code is the query's last insert id.
    return Store::success(q.lastInsertId().toLongLong());
}

QStringList changedColumns(const Form &shown, const Form &now, bool withNameDay)
{
    // The Forms are copied because typed() is not const.
    Form a = shown;
    Form b = now;
    QStringList changed;
    for (const CardFields::Field &f : CardFields::all()) {
        if (!f.savedWith(withNameDay))
            continue;
        // The date of the name day follows the entry chosen in the list.
        const QString typedAs = f.column == Cards::NameDayDate ? Cards::NameDayEntry : f.column;
        const QString *was = a.typed(typedAs);
        // A column with typed text compares the texts as typed; any other column compares the
        // values taken from card. So retyping "1,50" as "1,5" counts as a change.
        const bool differs = was ? *was != *b.typed(typedAs) : f.value(a.card) != f.value(b.card);
        if (differs)
            changed << f.column;
    }
    return changed;
}

namespace {

// Raw stored values in the form a save binds them, so that they compare with the typed ones.
QVariantList bound(const QStringList &columns, const QVariantList &raw)
{
    // Each raw value is assigned into a scratch record and read back, so stored values are
    // converted the same way as typed ones. Every column passed must be in the field table.
    QVariantList values;
    Cards::Record r;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const CardFields::Field &f = *CardFields::byColumn(columns[i]);
        f.assign(r, raw.value(i));
        values << f.value(r);
    }
    return values;
}

} // namespace

RowMerge::Outcome updateCard(const QSqlDatabase &db, qint64 code, const Cards::Record &card,
                             const QStringList &changed, const QVariantList &before)
{
    RowMerge::Outcome out;
    // The row is reread inside this transaction, so the comparison and the write see the same
    // stored values.
    Store::Transaction t(db, Store::Transaction::Lock::Immediate);
    if (!t.open()) {
        out.written = Store::failure<qint64>(t.error());
        return out;
    }
    const auto now = readSaved(db, code);
    if (!now.ok()) {
        out.written = Store::failure<qint64>(now.error);
        return out;
    }
    // No row means the card was deleted meanwhile: none() reports that without an error.
    if (!now.value) {
        out.written = Store::none<qint64>();
        return out;
    }
    const QStringList columns = CardFields::savedColumns(true);
    QVariantList mine;
    QList<bool> touched;
    // Every saved column is passed, and touched marks the ones the user changed. RowMerge weighs
    // before, mine and now to decide what is written.
    for (const QString &c : columns) {
        mine << CardFields::byColumn(c)->value(card);
        touched << changed.contains(c);
    }
    return RowMerge::save(t, db, {Cards::Table, Cards::Code, code, columns}, bound(columns, before),
                          mine, bound(columns, *now.value), touched);
}

Written deleteCard(const QSqlDatabase &db, qint64 code)
{
    Store::Transaction t(db);
    if (!t.open())
        return Store::failure<qint64>(t.error());
    const auto stored =
        Store::oneValue<QString>(db,
                                 QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                     .arg(Cards::OutlookEntryId, Cards::Table, Cards::Code),
                                 {code}, SqlValue::toText);
    // A failed read returns before anything is queued or deleted, leaving the transaction
    // uncommitted.
    if (!stored.ok())
        return Store::failure<qint64>(stored.error);
    // No row has that code: the card is already gone, which counts as success with nothing queued.
    if (!stored.value)
        return Store::success(code);
    const QString entryId = *stored.value;
    QSqlQuery queue(db);
    // The entry id is queued before the delete. The commit runs only after both statements
    // succeed, and any earlier return leaves t uncommitted.
    if (!Store::exec(queue, Database::insertSql(ToBeDeleted::Table, {ToBeDeleted::EntryId}),
                     {SqlValue::text(entryId)}))
        return Store::failure<qint64>(queue);
    QSqlQuery del(db);
    if (!Store::exec(del,
                     QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(Cards::Table, Cards::Code),
                     {code}))
        return Store::failure<qint64>(del);
    if (!t.commit())
        return Store::failure<qint64>(t.error());
    return Store::success(code);
}

} // namespace CardEditor
