// The template data files: every table's columns in their stored order and kinds, the rows
// the program relies on, keys that are never reissued, and the name-day list.
#include "support/TestData.h"

#include "data/Admin.h"
#include "data/Calls.h"
#include "data/CardFields.h"
#include "data/CardKategory.h"
#include "data/Cards.h"
#include "data/CardsDue.h"
#include "data/Combos.h"
#include "data/ContactsIntent.h"
#include "data/CustomFields.h"
#include "data/Database.h"
#include "data/Dates.h"
#include "data/Farmaka.h"
#include "data/Groups.h"
#include "data/History.h"
#include "data/Links.h"
#include "data/Medra.h"
#include "data/NameDay.h"
#include "data/Options.h"
#include "data/QueryFields.h"
#include "data/QueryHead.h"
#include "data/QueryWhere.h"
#include "data/SqlValue.h"
#include "data/StoreColumns.h"
#include "data/SyncBase.h"
#include "data/ThinksToDo.h"
#include "data/ToBeDeleted.h"
#include "data/Users.h"
#include "platform/Password.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <algorithm>
#include <memory>

namespace {

// The plan an EXPLAIN QUERY PLAN that has run gives, a line a step.
QString planOf(QSqlQuery &plan)
{
    // Column 3 of each EXPLAIN QUERY PLAN row is its detail text; the rows are joined a line each
    // so callers can test the whole plan with contains().
    QString detail;
    while (plan.next())
        detail += plan.value(3).toString() + QLatin1Char('\n');
    return detail;
}

// Builds prefix followed by 1 to count, so numbered("Λίστα ", 4) gives "Λίστα 1" through "Λίστα
// 4"; a count of zero or less gives an empty list.
QStringList numbered(const QString &prefix, int count)
{
    QStringList out;
    for (int n = 1; n <= count; ++n)
        out << prefix + QString::number(n);
    return out;
}

struct Column
{
    QString name;
    QString type;
};

QList<Column> tableInfo(const QSqlDatabase &db, const QString &table)
{
    QList<Column> out;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(Database::quoted(table))))
        return out;
    while (q.next())
        out.append({q.value(1).toString(), q.value(2).toString()});
    return out;
}

QStringList names(const QList<Column> &cols)
{
    QStringList out;
    for (const Column &c : cols)
        out << c.name;
    return out;
}

using Lengths = QHash<QString, int>;

// Expected shape of one table: usersFile picks which of the two connections holds it, and lengths
// maps a column name to its VARCHAR length, with absent columns expected to carry no VARCHAR(n)
// type.
struct Declared
{
    bool usersFile = false;
    QString table;
    QStringList columns;
    Lengths lengths;
};

// Each table of the two files with what its header declares.
QList<Declared> declaredTables()
{
    using K = CardFields::Kind;
    // For Cards the lengths come from the card field table, and only Text and List fields with a
    // positive maxLength count; every other field is expected not to be declared VARCHAR(n).
    Lengths cards;
    for (const CardFields::Field &f : CardFields::all()) {
        if ((f.kind == K::Text || f.kind == K::List) && f.maxLength > 0)
            cards.insert(f.column, f.maxLength);
    }
    // Options passes no lengths, so none of its columns may be declared VARCHAR(n) in the file.
    QList<Declared> out{
        {false, Cards::Table, Cards::columns(), cards},
        {false, ToBeDeleted::Table, ToBeDeleted::columns(), ToBeDeleted::textLengths()},
        {false, SyncBase::Table, SyncBase::columns(), SyncBase::textLengths()},
        {false, ContactsIntent::Table, ContactsIntent::columns(), ContactsIntent::textLengths()},
        {false, Links::Table, Links::columns(), Links::textLengths()},
        {false, CustomFields::Table, CustomFields::columns(), CustomFields::textLengths()},
        {false, CardKategory::Table, CardKategory::columns(), CardKategory::textLengths()},
        {false, History::Table, History::columns(), History::textLengths()},
        {false, Farmaka::Table, Farmaka::columns(), Farmaka::textLengths()},
        {false, Medra::Table, Medra::columns(), Medra::textLengths()},
        {false, Dates::Table, Dates::columns(), Dates::textLengths()},
        {false, ThinksToDo::Table, ThinksToDo::columns(), ThinksToDo::textLengths()},
        {false, NameDay::Table, NameDay::columns(), NameDay::textLengths()},
        {false, Calls::Table, Calls::columns(), Calls::textLengths()},
        {false, Options::Table, Options::columns(), {}},
        {false, QueryHead::Table, QueryHead::columns(), QueryHead::textLengths()},
        {false, QueryFields::Table, QueryFields::columns(), QueryFields::textLengths()},
        {false, QueryWhere::Table, QueryWhere::columns(), QueryWhere::textLengths()},
        {true, Users::Table, Users::columns(), Users::textLengths()},
        {true, Groups::Table, Groups::columns(), Groups::textLengths()},
        {true, Admin::Table, Admin::columns(), Admin::textLengths()}};
    // The four combo tables, numbered 1 to 4, share one column list and one set of lengths.
    for (int n = 1; n <= 4; ++n)
        out.append({false, Combos::table(n), Combos::columns(), Combos::textLengths()});
    return out;
}

} // namespace

// Each test function gets a fresh TestData from init() and loses it in cleanup(), so rows one test
// writes never reach the next.
class tst_schema : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void tablesAsTheirHeadersDeclare_data();
    void tablesAsTheirHeadersDeclare();
    void everyTableHasItsHeader_data();
    void everyTableHasItsHeader();
    void indexes_data();
    void indexes();
    void dueIndexHoldsTheDueDate();
    void cityAndAreaReadInNameOrder_data();
    void cityAndAreaReadInNameOrder();
    void customFieldsRow();
    void rowsTheProgramNeeds();
    void usersFileRows();
    void deletedKeyNeverReissued_data();
    void deletedKeyNeverReissued();
    void leapDayNameDay();
    void cardRecordRoundTrip();
    void nullsReadAsEmpty();
    void customFieldsRecord();
    void recordsOfTheOtherTables();
    void nameDayList();

private:
    std::unique_ptr<TestData> m_data;
};

void tst_schema::init()
{
    // A failed QVERIFY2 here fails the test function before its body runs, with the fixture's own
    // error text.
    m_data = std::make_unique<TestData>();
    QVERIFY2(m_data->ok(), qPrintable(m_data->error()));
}

void tst_schema::cleanup()
{
    // Destroying the fixture releases both files before the next test builds new ones.
    m_data.reset();
}

// Every table as its header in src/data declares it: the columns in stored order, and every
// text column the file declares VARCHAR(n) with that length beside its name (for Cards, in the
// card field table), so the boxes and imports that read the lengths take what the file holds.
void tst_schema::tablesAsTheirHeadersDeclare_data()
{
    // One data row per declared table, named after the table, so a failure names the table that
    // differs.
    QTest::addColumn<bool>("usersFile");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<Lengths>("lengths");
    for (const Declared &d : declaredTables())
        QTest::newRow(qPrintable(d.table)) << d.usersFile << d.table << d.columns << d.lengths;
}

void tst_schema::tablesAsTheirHeadersDeclare()
{
    QFETCH(bool, usersFile);
    QFETCH(QString, table);
    QFETCH(QStringList, columns);
    QFETCH(Lengths, lengths);
    // Users, Groups and Admin live in the users file; every other table is read from the main
    // file.
    const QList<Column> cols = tableInfo(usersFile ? m_data->users() : m_data->main(), table);
    // The lists are compared in order, so a column that exists but sits in another position fails
    // too.
    QCOMPARE(names(cols), columns);
    // The pattern is anchored and case-sensitive, so only an exact "VARCHAR(n)" yields a length;
    // TEXT, INTEGER or any other spelling reads as 0.
    static const QRegularExpression varchar(QStringLiteral("^VARCHAR\\((\\d+)\\)$"));
    for (const Column &c : cols) {
        const QRegularExpressionMatch m = varchar.match(c.type);
        // QHash::value gives 0 for a missing key, so one check covers both cases: a header length
        // of 50 against a file type VARCHAR(40) fails, and so does a VARCHAR column the header
        // gives no length.
        const int declared = m.hasMatch() ? m.captured(1).toInt() : 0;
        QVERIFY2(lengths.value(c.name) == declared,
                 qPrintable(QStringLiteral("%1 %2: the header says %3")
                                .arg(c.name, c.type)
                                .arg(lengths.value(c.name))));
    }
    // A length declared for a column the table lacks is never visited by the loop above, so it is
    // caught here.
    for (auto it = lengths.cbegin(); it != lengths.cend(); ++it)
        QVERIFY2(columns.contains(it.key()), qPrintable(it.key()));
}

// A table the files hold that no header declares would escape the check above.
void tst_schema::everyTableHasItsHeader_data()
{
    // One row per file; each compares the tables that file holds with the declared tables marked
    // for it.
    QTest::addColumn<bool>("usersFile");
    QTest::newRow("main") << false;
    QTest::newRow("users") << true;
}

void tst_schema::everyTableHasItsHeader()
{
    QFETCH(bool, usersFile);
    QSqlQuery q(usersFile ? m_data->users() : m_data->main());
    // Names starting with sqlite are SQLite's own tables, such as sqlite_sequence, which
    // AUTOINCREMENT creates; they are not part of any header.
    QVERIFY(q.exec(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'")));
    QStringList inFile;
    while (q.next())
        inFile << q.value(0).toString();
    QStringList declared;
    for (const Declared &d : declaredTables()) {
        if (d.usersFile == usersFile)
            declared << d.table;
    }
    // Sorting both lists makes the comparison independent of storage order, while a missing or
    // extra table still shows up.
    inFile.sort();
    declared.sort();
    QCOMPARE(inFile, declared);
}

void tst_schema::indexes_data()
{
    // Each row names a table and the exact columns, in order, of an index expected on it, with one
    // row for each phone column of Cards.
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("columns");
    for (const QString &phone : Cards::phoneColumns())
        QTest::addRow("Cards %s", qPrintable(phone)) << Cards::Table << QStringList{phone};
    QTest::newRow("Cards surname") << Cards::Table << QStringList{Cards::Surname, Cards::FirstName};
    QTest::newRow("History") << History::Table << QStringList{History::CodeCards, History::Date};
    QTest::newRow("Dates day") << Dates::Table << QStringList{Dates::Day, Dates::User};
    QTest::newRow("Dates card") << Dates::Table << QStringList{Dates::CodeCard};
    QTest::newRow("Calls") << Calls::Table << QStringList{Calls::Date};
    QTest::newRow("Links") << Links::Table << QStringList{Links::CodeCards};
}

// The due list's statement names the due date as the index holds it, or the index is not used.
void tst_schema::dueIndexHoldsTheDueDate()
{
    // The index's CREATE INDEX text is read back from sqlite_master.
    QSqlQuery q(m_data->main());
    QVERIFY(q.exec(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'Cards_due'")));
    QVERIFY(q.next());
    // Whitespace is stripped from both texts so only spacing may differ; SQLite uses an expression
    // index only when the query's expression matches the indexed one.
    const auto squeezed = [](QString s) {
        return s.remove(QRegularExpression(QStringLiteral("\\s")));
    };
    const QString index = squeezed(q.value(0).toString());
    QVERIFY2(index.contains(squeezed(Cards::dueDate())), qPrintable(index));
    QSqlQuery plan(m_data->main());
    // The date range is arbitrary; the plan only has to name the Cards_due index.
    QVERIFY(plan.exec(QStringLiteral("EXPLAIN QUERY PLAN SELECT code FROM Cards WHERE %1 "
                                     "BETWEEN '2026-01-01' AND '2026-02-01'")
                          .arg(Cards::dueDate())));
    const QString detail = planOf(plan);
    QVERIFY2(detail.contains(QLatin1String("Cards_due")), qPrintable(detail));
}

void tst_schema::cityAndAreaReadInNameOrder_data()
{
    QTest::addColumn<QString>("column");
    QTest::newRow("city") << Cards::City;
    QTest::newRow("area") << Cards::Area;
}

// The contacts list by a city or an area, in its first order: the cards come from the column's
// index in that order, never sorted after the read (a large city's were, at every read).
void tst_schema::cityAndAreaReadInNameOrder()
{
    // The statement joins each card to its category description, filters by the city or area
    // column, and orders by first name, as the contacts list reads them.
    QFETCH(QString, column);
    QSqlQuery plan(m_data->main());
    QVERIFY(plan.prepare(
        QStringLiteral("EXPLAIN QUERY PLAN SELECT c.%1, k.%2 FROM %3 c LEFT JOIN %4 k "
                       "ON k.%5 = c.%6 WHERE c.%7 = ? ORDER BY c.%8")
            .arg(Database::quoted(Cards::Code), Database::quoted(CardKategory::Description),
                 Database::quoted(Cards::Table), Database::quoted(CardKategory::Table),
                 Database::quoted(CardKategory::Code), Database::quoted(Cards::Category),
                 Database::quoted(column), Database::quoted(Cards::FirstName))));
    // A bound value, so the plan is the one a prepared statement with a parameter gets.
    plan.addBindValue(QStringLiteral("Θεσσαλονίκη"));
    QVERIFY(plan.exec());
    const QString detail = planOf(plan);
    // The index is expected under the name Cards_<column>; a "TEMP B-TREE" in the plan means
    // SQLite sorts the rows after reading them, which is what must not happen.
    QVERIFY2(detail.contains(QStringLiteral("INDEX %1_%2").arg(Cards::Table, column)) &&
                 !detail.contains(QLatin1String("TEMP B-TREE")),
             qPrintable(detail));
}

void tst_schema::indexes()
{
    QFETCH(QString, table);
    QFETCH(QStringList, columns);
    QSqlQuery list(m_data->main());
    // index_list gives one row per index, with its name in column 1.
    QVERIFY(list.exec(QStringLiteral("PRAGMA index_list(%1)").arg(Database::quoted(table))));
    bool found = false;
    // The search stops at the first index whose columns match exactly, so extra indexes on the
    // table do no harm.
    while (list.next() && !found) {
        QSqlQuery info(m_data->main());
        QVERIFY(info.exec(QStringLiteral("PRAGMA index_info(%1)")
                              .arg(Database::quoted(list.value(1).toString()))));
        QStringList cols;
        // Column 2 of index_info is the column name, in the index's key order.
        while (info.next())
            cols << info.value(2).toString();
        // Equality is exact: the same columns in a different order, or a prefix only, does not
        // count.
        found = cols == columns;
    }
    QVERIFY2(found, qPrintable(columns.join(QLatin1Char(','))));

    // A look-up by the first column with a bound value uses it (the collations agree).
    QSqlQuery plan(m_data->main());
    plan.prepare(QStringLiteral("EXPLAIN QUERY PLAN SELECT * FROM %1 WHERE %2 = ?")
                     .arg(Database::quoted(table), Database::quoted(columns.first())));
    // The same text value is bound whatever the first column is, so the plan shows the index is
    // chosen for a text parameter.
    plan.addBindValue(QStringLiteral("2101234567"));
    QVERIFY(plan.exec());
    const QString detail = planOf(plan);
    // Either form of the plan line counts as the index being used.
    QVERIFY2(detail.contains(QLatin1String("USING INDEX")) ||
                 detail.contains(QLatin1String("USING COVERING INDEX")),
             qPrintable(detail));
}

void tst_schema::customFieldsRow()
{
    // The expected first row in column order: the id, the card captions, an empty text, 20 zero
    // flags, the history captions, and so on; the parts add up to 1+10+6+4+1+20+2+2+4+4+6+8+8+4+4
    // = 84.
    QStringList expected{QStringLiteral("1")};
    expected << numbered(QStringLiteral("Αλφαριθμητικό "), 10)
             << numbered(QStringLiteral("Αριθμητικό "), 6)
             << numbered(QStringLiteral("Ημερομηνία "), 4) << QString();
    for (int i = 0; i < 20; ++i)
        expected << QStringLiteral("0");
    expected << numbered(QStringLiteral("Αλφαριθμητικό "), 2) << QStringLiteral("0")
             << QStringLiteral("0") << numbered(QStringLiteral("Αριθμητικό "), 4);
    for (int i = 0; i < 4; ++i)
        expected << QStringLiteral("0");
    expected << numbered(QStringLiteral("Κείμενο "), 6)
             << numbered(QStringLiteral("Επιλεκτικό "), 8);
    for (int i = 0; i < 8; ++i)
        expected << QStringLiteral("0");
    expected << numbered(QStringLiteral("Λίστα "), 4);
    for (int i = 0; i < 4; ++i)
        expected << QStringLiteral("0");
    QCOMPARE(expected.size(), 84);

    QSqlQuery q(m_data->main());
    QVERIFY(q.exec(QStringLiteral("SELECT * FROM CustomFields")));
    QVERIFY(q.next());
    // The row's width must equal the header's column count; only the first 84 values are compared
    // one by one.
    QCOMPARE(q.record().count(), CustomFields::ColumnCount);
    for (int i = 0; i < 84; ++i) {
        const QVariant v = q.value(i);
        // A NULL would also read as an empty string, so it is rejected before the text comparison,
        // which matters for the empty slot.
        QVERIFY2(!v.isNull(), qPrintable(q.record().fieldName(i)));
        QCOMPARE(v.toString(), expected.at(i));
    }
    // The entry password is the empty text, which means "none".
    QCOMPARE(q.value(CustomFields::EntryPassword).toString(), QString());
    // The single row's id is the header's row constant, which readers look the row up by.
    QCOMPARE(q.value(CustomFields::Id).toInt(), CustomFields::RowId);
    QVERIFY2(!q.next(), "exactly one row");
}

void tst_schema::rowsTheProgramNeeds()
{
    QSqlQuery q(m_data->main());
    // The category table ships with exactly one row, code 1, and its payable flag reads as true
    // through SqlValue::toBool.
    QVERIFY(q.exec(QStringLiteral("SELECT Code, Description, payable FROM CardKategory")));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 1);
    QCOMPARE(q.value(1).toString(), QStringLiteral("ΕΠΑΦΕΣ"));
    QVERIFY(SqlValue::toBool(q.value(2)));
    QVERIFY(!q.next());

    // The options table ships with exactly one row, whose aa is 1.
    QVERIFY(q.exec(QStringLiteral("SELECT aa FROM options")));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 1);
    QVERIFY(!q.next());

    // Working tables come empty.
    for (const QString &t : {Cards::Table, History::Table, Dates::Table, Calls::Table, Links::Table,
                             ThinksToDo::Table, QueryHead::Table, Farmaka::Table, Medra::Table})
        QCOMPARE(m_data->scalar(QStringLiteral("SELECT count(*) FROM %1").arg(Database::quoted(t)))
                     .toInt(),
                 0);
}

void tst_schema::usersFileRows()
{
    QSqlQuery q(m_data->users());
    // Ordered by code, the groups must be exactly the three header constants, which also requires
    // those constants to be in ascending order as listed.
    QVERIFY(q.exec(QStringLiteral("SELECT code, name FROM groups ORDER BY code")));
    QList<int> codes;
    QStringList groupNames;
    while (q.next()) {
        codes << q.value(0).toInt();
        groupNames << q.value(1).toString();
    }
    QCOMPARE(codes,
             (QList<int>{Users::AdministratorGroup, Users::OrdinaryGroup, Users::RestrictedGroup}));
    // Saving a user looks the group up by its exact name.
    QCOMPARE(QSet<QString>(groupNames.cbegin(), groupNames.cend()).size(), 3);
    // No group may be unnamed, since the exact-name lookup would then match an empty name.
    QVERIFY(!groupNames.contains(QString()));

    // The admin table holds exactly one password, stored as an Argon2id hash in the "$argon2id$"
    // encoded form.
    QVERIFY(q.exec(QStringLiteral("SELECT pass FROM admin")));
    QVERIFY(q.next());
    const QString pass = q.value(0).toString();
    QVERIFY(!q.next());
    QVERIFY2(pass.startsWith(QStringLiteral("$argon2id$")), qPrintable(pass));
    // The shipped hash matches the empty password and not "admin", so the first entry needs no
    // password.
    QVERIFY(Password::verify(pass, QString()));
    QVERIFY(!Password::verify(pass, QStringLiteral("admin")));

    // The users table ships empty; only the groups and the admin password are preset.
    QVERIFY(q.exec(QStringLiteral("SELECT count(*) FROM users")));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 0);
}

void tst_schema::deletedKeyNeverReissued_data()
{
    // Each row names a table, its key column, and another column that the insert fills with "x" so
    // the row can be created with the key left to SQLite.
    QTest::addColumn<bool>("usersFile");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("other");
    QTest::newRow("Cards") << false << Cards::Table << Cards::Code << Cards::Surname;
    QTest::newRow("History") << false << History::Table << History::Aa << History::Reason;
    QTest::newRow("Links") << false << Links::Table << Links::Aa << Links::Description;
    QTest::newRow("Dates") << false << Dates::Table << Dates::Aa << Dates::Subject;
    QTest::newRow("ThinksToDo") << false << ThinksToDo::Table << ThinksToDo::Aa
                                << ThinksToDo::Subject;
    QTest::newRow("Calls") << false << Calls::Table << Calls::Aa << Calls::Name;
    QTest::newRow("CardKategory") << false << CardKategory::Table << CardKategory::Code
                                  << CardKategory::Description;
    QTest::newRow("Combo3") << false << Combos::table(3) << Combos::Code << Combos::Description;
    QTest::newRow("QueryHead") << false << QueryHead::Table << QueryHead::AaQuery
                               << QueryHead::Perigrafh;
    QTest::newRow("QueryWhere") << false << QueryWhere::Table << QueryWhere::Aa
                                << QueryWhere::queryWhere(1);
    QTest::newRow("users") << true << Users::Table << Users::Aa << Users::UserName;
}

void tst_schema::deletedKeyNeverReissued()
{
    QFETCH(bool, usersFile);
    QFETCH(QString, table);
    QFETCH(QString, key);
    QFETCH(QString, other);
    // Returns the key SQLite assigned, or -1 with the driver's warning when the insert fails, so
    // the check on the second key catches a failing table.
    auto insert = [&]() -> qint64 {
        QSqlQuery q(usersFile ? m_data->users() : m_data->main());
        q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)")
                      .arg(Database::quoted(table), Database::quoted(other)));
        q.addBindValue(QStringLiteral("x"));
        if (!q.exec()) {
            qWarning("%s", qPrintable(q.lastError().text()));
            return -1;
        }
        return q.lastInsertId().toLongLong();
    };
    // Two rows so that the deleted one is the highest key; without AUTOINCREMENT SQLite would give
    // the next row that same key again, for example keys 1 and 2, delete 2, and the next insert
    // gets 2 instead of 3.
    insert();
    const qint64 highest = insert();
    QVERIFY(highest > 0);
    {
        QSqlQuery q(usersFile ? m_data->users() : m_data->main());
        q.prepare(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                      .arg(Database::quoted(table), Database::quoted(key)));
        q.addBindValue(highest);
        QVERIFY(q.exec());
        // Exactly one row must go, so the key column really holds the returned key.
        QCOMPARE(q.numRowsAffected(), 1);
    }
    // Also across a close and reopen of the file.
    QVERIFY(m_data->reopen());
    QVERIFY(insert() > highest);
}

void tst_schema::leapDayNameDay()
{
    // The name goes in as mixed case with accents, and the date through SqlValue::date for a leap
    // day.
    QVERIFY(m_data->exec(QStringLiteral("INSERT INTO NameDay (onoma, hmera) VALUES (?, ?)"),
                         {QStringLiteral("Δοκιμαστής"), SqlValue::date(QDate(2000, 2, 29))}));
    // The look-up uses the upper-case, unaccented form of the name and must still find the
    // inserted row.
    const QVariant v = m_data->scalar(QStringLiteral("SELECT hmera FROM NameDay WHERE onoma = ?"),
                                      {QStringLiteral("ΔΟΚΙΜΑΣΤΗΣ")});
    // The stored text is the yyyy-MM-dd form, and SqlValue::toDate reads it back to the same leap
    // day.
    QCOMPARE(v.toString(), QStringLiteral("2000-02-29"));
    QCOMPARE(SqlValue::toDate(v), QDate(2000, 2, 29));
}

void tst_schema::nameDayList()
{
    // The list ships with the main file; each date is a real day of the leap year.
    QSqlQuery q(m_data->main());
    // Every row of the list that ships with the main file needs a non-blank name and a date that
    // parses to a valid day in a leap year.
    QVERIFY(q.exec(QStringLiteral("SELECT onoma, hmera FROM NameDay")));
    int rows = 0;
    while (q.next()) {
        ++rows;
        const QString name = q.value(0).toString();
        const QDate d = SqlValue::toDate(q.value(1));
        QVERIFY2(!name.trimmed().isEmpty(), "a name-day row without a name");
        QVERIFY2(d.isValid() && QDate::isLeapYear(d.year()),
                 qPrintable(name + QLatin1Char(' ') + q.value(1).toString()));
    }
    // At least 100 rows, and at least one dated 29 February, matched by the stored text ending in
    // -02-29.
    QVERIFY2(rows >= 100, qPrintable(QString::number(rows)));
    QCOMPARE(m_data->scalar(QStringLiteral("SELECT count(*) FROM NameDay WHERE hmera LIKE ?"),
                            {QStringLiteral("%-02-29")})
                     .toInt() > 0,
             true);
}

void tst_schema::cardRecordRoundTrip()
{
    // Every column but the key gets a value of its kind, written through the header's names.
    QStringList cols = Cards::columns();
    // The first column is the key, which SQLite assigns.
    cols.removeFirst();
    QVariantList values;
    // Each value is chosen by the column's kind, and any text column gets "τιμή " plus its own
    // name, so every field read back shows which stored column it came from.
    for (const QString &c : cols) {
        if (c == Cards::IsMan || c.startsWith(QLatin1String("FieldYes")))
            values << SqlValue::yesNo(true);
        else if (c == Cards::BirthDate || c == Cards::NameDayDate || c == Cards::LastMovement ||
                 c.startsWith(QLatin1String("FieldDate")))
            values << SqlValue::date(QDate(1980, 2, 29));
        else if (c == Cards::Category || c == Cards::Frequency)
            values << 7;
        else if (c == Cards::MovementAmount || c == Cards::Total ||
                 c.startsWith(QLatin1String("FieldNum")))
            values << 1234.5;
        else if (c == Cards::Photo)
            values << QByteArray("\x00\x01GIF89a\xff", 10);
        else
            values << QStringLiteral("τιμή ") + c;
    }
    // The values list was built in the same order as cols, one value per column.
    QVERIFY(m_data->exec(Database::insertSql(Cards::Table, cols), values));

    QSqlQuery q(m_data->main());
    QVERIFY(q.exec(QStringLiteral("SELECT * FROM Cards")) && q.next());
    const Cards::Record r = Cards::read(q.record());
    // The key was never written, so a positive code shows SQLite assigned it.
    QVERIFY(r.code > 0);
    QCOMPARE(r.category, 7);
    QCOMPARE(r.surname, QStringLiteral("τιμή επωνυμο"));
    // The mobile field must come from the ΚΙΝΗΤΟ column and the name-day text from KEIM_ΕΟΡΤΗΣ,
    // exactly as the header names them.
    QCOMPARE(r.mobile, QStringLiteral("τιμή ΚΙΝΗΤΟ"));
    QCOMPARE(r.nameDayEntry, QStringLiteral("τιμή KEIM_ΕΟΡΤΗΣ"));
    QVERIFY(r.isMan);
    QCOMPARE(r.birthDate, QDate(1980, 2, 29));
    // The arrays are zero-based: fieldDate[3] is FieldDate4, fieldChar[9] is FieldChar10,
    // fieldCombo[3] is FieldCombo4, and texts[5] is ΚΕΙΜΕΝΟ6.
    QCOMPARE(r.fieldDate[3], QDate(1980, 2, 29));
    QCOMPARE(r.fieldNum[5], 1234.5);
    QCOMPARE(r.total, 1234.5);
    QVERIFY(r.fieldYes[7]);
    QCOMPARE(r.fieldChar[9], QStringLiteral("τιμή FieldChar10"));
    QCOMPARE(r.fieldCombo[3], QStringLiteral("τιμή FieldCombo4"));
    QCOMPARE(r.texts[5], QStringLiteral("τιμή ΚΕΙΜΕΝΟ6"));
    // The photo must come back byte for byte, all ten bytes of the blob.
    QCOMPARE(r.photo, QByteArray("\x00\x01GIF89a\xff", 10));
    QCOMPARE(r.doy, QStringLiteral("τιμή doy"));

    // An update through the same names.
    QVERIFY(m_data->exec(
        Database::updateSql(Cards::Table, {Cards::Surname, Cards::BirthDate}, Cards::Code),
        {QStringLiteral("Νέο"), SqlValue::date(QDate()), r.code}));
    QVERIFY(q.exec(QStringLiteral("SELECT * FROM Cards")) && q.next());
    const Cards::Record u = Cards::read(q.record());
    QCOMPARE(u.surname, QStringLiteral("Νέο"));
    // The cleared birth date reads back as an invalid date, not as the leap day written before.
    QVERIFY(!u.birthDate.isValid());
}

void tst_schema::nullsReadAsEmpty()
{
    // An imported row may hold Null anywhere: it reads as empty, 0, no and no date.
    QVERIFY(m_data->exec(QStringLiteral("INSERT INTO Cards (επωνυμο) VALUES (?)"),
                         {QStringLiteral("Μόνο")}));
    QSqlQuery q(m_data->main());
    QVERIFY(q.exec(QStringLiteral("SELECT * FROM Cards")) && q.next());
    const Cards::Record r = Cards::read(q.record());
    QCOMPARE(r.surname, QStringLiteral("Μόνο"));
    // A NULL text column reads as an empty string that is not a null QString, so code testing
    // isNull() sees a value.
    QVERIFY(!r.firstName.isNull());
    QVERIFY(r.firstName.isEmpty());
    // NULL dates read as invalid, numbers as 0, the flag as false, and the photo as an empty byte
    // array.
    QVERIFY(!r.birthDate.isValid());
    QVERIFY(!r.lastMovement.isValid());
    QCOMPARE(r.total, 0.0);
    QCOMPARE(r.category, 0);
    QVERIFY(!r.isMan);
    QVERIFY(r.photo.isEmpty());
}

void tst_schema::customFieldsRecord()
{
    QSqlQuery q(m_data->main());
    QVERIFY(q.exec(QStringLiteral("SELECT * FROM CustomFields WHERE id = 1")) && q.next());
    // Caption arrays are zero-based, so charCaption[0] is the first card caption and
    // historyCharCaption[1] the second history caption in the row.
    const CustomFields::Record r = CustomFields::read(q.record());
    QCOMPARE(r.charCaption[0], QStringLiteral("Αλφαριθμητικό 1"));
    QCOMPARE(r.numCaption[5], QStringLiteral("Αριθμητικό 6"));
    QCOMPARE(r.dateCaption[3], QStringLiteral("Ημερομηνία 4"));
    QCOMPARE(r.historyCharCaption[1], QStringLiteral("Αλφαριθμητικό 2"));
    QCOMPARE(r.historyNumCaption[3], QStringLiteral("Αριθμητικό 4"));
    QCOMPARE(r.memoCaption[5], QStringLiteral("Κείμενο 6"));
    QCOMPARE(r.yesCaption[7], QStringLiteral("Επιλεκτικό 8"));
    QCOMPARE(r.comboCaption[3], QStringLiteral("Λίστα 4"));
    // The shipped entry password is empty and every card field starts hidden.
    QVERIFY(r.entryPassword.isEmpty());
    for (bool shown : r.charShown)
        QVERIFY(!shown);
    QVERIFY(!r.comboShown[3]);
    // A flag that is set reads as shown.
    QVERIFY(m_data->exec(QStringLiteral("UPDATE CustomFields SET fcb4 = 1, fch2 = 1")));
    QVERIFY(q.exec(QStringLiteral("SELECT * FROM CustomFields WHERE id = 1")) && q.next());
    const CustomFields::Record s = CustomFields::read(q.record());
    // fcb4 maps to comboShown[3] and fch2 to historyCharShown[1], while historyCharShown[0] stays
    // false, so each flag lands in its own slot.
    QVERIFY(s.comboShown[3]);
    QVERIFY(s.historyCharShown[1]);
    QVERIFY(!s.historyCharShown[0]);
}

void tst_schema::recordsOfTheOtherTables()
{
    // One row each into History, Dates, Calls, ThinksToDo and Links, each written through the
    // header's column names.
    QVERIFY(m_data->exec(
        Database::insertSql(History::Table, {History::Reason, History::N4, History::Date,
                                             History::CodeCards, History::Debit, History::Credit}),
        {QStringLiteral("Επίσκεψη"), 1.5, SqlValue::date(QDate(2024, 3, 1)), 5, 12.35, 2.0}));
    QVERIFY(m_data->exec(
        Database::insertSql(Dates::Table, {Dates::Contact, Dates::Day, Dates::Start, Dates::End,
                                           Dates::Remind, Dates::User}),
        {QStringLiteral("Παπάς"), SqlValue::date(QDate(2024, 3, 1)), SqlValue::time(QTime(9, 30)),
         SqlValue::time(QTime(10, 0)), SqlValue::time(QTime(9, 0)), QStringLiteral("Admin")}));
    QVERIFY(
        m_data->exec(Database::insertSql(Calls::Table,
                                         {Calls::Date, Calls::Time, Calls::Phone, Calls::CodeCard}),
                     {SqlValue::date(QDate(2024, 3, 1)), SqlValue::timeWithSeconds(QTime(9, 30, 5)),
                      QStringLiteral("ΑΠΟΚΡΥΨΗ"), 0}));
    QVERIFY(m_data->exec(
        Database::insertSql(ThinksToDo::Table, {ThinksToDo::Subject, ThinksToDo::Priority}),
        {QStringLiteral("Τηλέφωνο"), QStringLiteral("1")}));
    QVERIFY(m_data->exec(Database::insertSql(Links::Table, {Links::CodeCards, Links::Link}),
                         {5, QStringLiteral("/home/x/a b.pdf")}));

    QSqlQuery q(m_data->main());
    QVERIFY(q.exec(QStringLiteral("SELECT * FROM History")) && q.next());
    const History::Record h = History::read(q.record());
    QCOMPARE(h.reason, QStringLiteral("Επίσκεψη"));
    // History's N4 column reads into n[3].
    QCOMPARE(h.n[3], 1.5);
    QCOMPARE(h.date, QDate(2024, 3, 1));
    QCOMPARE(h.codeCards, 5);
    // QCOMPARE on doubles is a fuzzy comparison, so 12.35 - 2.0 matches 10.35 despite rounding.
    QCOMPARE(h.debit - h.credit, 10.35);
    QVERIFY(q.exec(QStringLiteral("SELECT * FROM Dates")) && q.next());
    const Dates::Record d = Dates::read(q.record());
    // Times written through SqlValue::time read back to the same hour and minute, and the notes
    // column left unwritten reads as empty.
    QCOMPARE(d.start, QTime(9, 30));
    QCOMPARE(d.end, QTime(10, 0));
    QCOMPARE(d.remind, QTime(9, 0));
    QCOMPARE(d.user, QStringLiteral("Admin"));
    QVERIFY(d.notes.isEmpty());
    QVERIFY(q.exec(QStringLiteral("SELECT * FROM Calls")) && q.next());
    const Calls::Record c = Calls::read(q.record());
    // The call time keeps its seconds because it was written with SqlValue::timeWithSeconds.
    QCOMPARE(c.time, QTime(9, 30, 5));
    QCOMPARE(c.phone, QStringLiteral("ΑΠΟΚΡΥΨΗ"));
    // Store::firstRow runs the statement built from the header's column list and reads the first
    // row with readInOrder; an empty value would mean no row was read.
    const auto toDo = Store::firstRow<ThinksToDo::Record>(
        m_data->main(),
        QStringLiteral("SELECT %1 FROM ThinksToDo").arg(ThinksToDo::selectInOrder()), {},
        ThinksToDo::readInOrder);
    QVERIFY(toDo.value);
    // The priority is stored and read back as the text "1".
    QCOMPARE(toDo.value->priority, QStringLiteral("1"));
    // A partial select reads the missing columns as empty.
    QVERIFY(q.exec(QStringLiteral("SELECT ΣΥΝΔΕΣΗ FROM Links")) && q.next());
    // Only the link column is selected, so the card code reads as 0 even though the row holds 5.
    const Links::Record l = Links::read(q.record());
    QCOMPARE(l.link, QStringLiteral("/home/x/a b.pdf"));
    QCOMPARE(l.codeCards, 0);
}

// Builds a main() on a QCoreApplication that runs every private slot; the .moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(tst_schema)
#include "tst_schema.moc"
