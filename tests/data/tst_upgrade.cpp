// Each data file's shape (PRAGMA user_version): a file of each earlier shape, made here from the
// schema as it was, ends at the template's shape with its rows intact; a read-only one opens as
// it is; a file of a later shape is refused, untouched.
#include "support/TestData.h"

#include "data/Database.h"
#include "data/Upgrade.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Each earlier shape as the schema stood then, made from a current file.
struct Shape
{
    Upgrade::File kind;
    int version;
    // What the schema did not have yet.
    QStringList missingIndexes;
    // Indexes as they were then, made again after the current ones are dropped.
    QStringList olderForms = {};
    // Tables the schema did not have yet.
    QStringList missingTables = {};
};

// The values each linked card and its contact last agreed on, added at shape 4, and the record of
// an export's unfinished work, added at shape 5.
const QStringList contactsIntent{QStringLiteral("ContactsIntent")};
const QStringList syncBase = QStringList{QStringLiteral("SyncBase")} + contactsIntent;

// The indexes added after shape 8 (the due date's of cards with a visiting period), after shape 6
// (the period list's of appointments) and after shape 5 (the journal's of card names), each with
// the later ones.
const QStringList sinceShape8{QStringLiteral("Cards_due_periodic")};
const QStringList sinceShape6 = QStringList{QStringLiteral("Dates_list")} + sinceShape8;
const QStringList sinceShape5 = QStringList{QStringLiteral("Cards_journal")} + sinceShape6;

// The contacts list's city and area on their own, as they stood until shape 7; shape 8 keeps
// each in name order.
const QStringList cityAndArea{QStringLiteral("Cards_πολη"), QStringLiteral("Cards_περιοχη")};
const QStringList cityAndAreaAlone{
    QStringLiteral("CREATE INDEX \"Cards_πολη\" ON \"Cards\" (\"πολη\")"),
    QStringLiteral("CREATE INDEX \"Cards_περιοχη\" ON \"Cards\" (\"περιοχη\")")};

// The search picker's indexes of the beginnings of columns, added at shape 3.
QStringList startIndexes()
{
    QStringList names;
    for (const char *c : {"ονομα", "εταιρια", "τηλεφωνο1", "τηλεφωνο2", "τηλεφωνο3", "τηλεφωνο4",
                          "email", "ΚΙΝΗΤΟ"})
        names << QStringLiteral("Cards_start_") + QString::fromUtf8(c);
    return names;
}

const Shape Shapes[] = {
    {Upgrade::File::Main,
     0,
     QStringList{QStringLiteral("History_ΗΜΕΡΟΜΗΝΙΑ"), QStringLiteral("History_journal"),
                 QStringLiteral("Cards_ΗΜ_ΓΕΝΗΣΗΣ_md"), QStringLiteral("Cards_ΗΜ_ΕΟΡΤΗΣ_md"),
                 QStringLiteral("Cards_search"), QStringLiteral("Cards_due")} +
         cityAndArea + startIndexes() + sinceShape5,
     {},
     syncBase},
    {Upgrade::File::Main, 1,
     QStringList{QStringLiteral("Cards_ΗΜ_ΓΕΝΗΣΗΣ_md"), QStringLiteral("Cards_ΗΜ_ΕΟΡΤΗΣ_md"),
                 QStringLiteral("Cards_due")} +
         cityAndArea + startIndexes() + sinceShape5,
     QStringList{
         QStringLiteral(
             "CREATE INDEX \"Cards_ΗΜ_ΓΕΝΗΣΗΣ_md\" ON \"Cards\" (substr(\"ΗΜ_ΓΕΝΗΣΗΣ\", 6, 5))"),
         QStringLiteral(
             "CREATE INDEX \"Cards_ΗΜ_ΕΟΡΤΗΣ_md\" ON \"Cards\" (substr(\"ΗΜ_ΕΟΡΤΗΣ\", 6, 5))"),
         QStringLiteral("CREATE INDEX \"Cards_due\" ON \"Cards\" (date(\"ΤΕΛΕΥΤΑΙΑ_ΚΙΝΗΣΗ\", "
                        "printf('%+d days', \"ΣΥΧΝΟΤΗΤΑ_ΚΙΝΗΣΗΣ\")))")} +
         cityAndAreaAlone,
     syncBase},
    {Upgrade::File::Main, 2, cityAndArea + startIndexes() + sinceShape5, cityAndAreaAlone,
     syncBase},
    {Upgrade::File::Main, 3, cityAndArea + sinceShape5, cityAndAreaAlone, syncBase},
    {Upgrade::File::Main, 4, cityAndArea + sinceShape5, cityAndAreaAlone, contactsIntent},
    {Upgrade::File::Main, 5, cityAndArea + sinceShape5, cityAndAreaAlone},
    {Upgrade::File::Main, 6, cityAndArea + sinceShape6, cityAndAreaAlone},
    {Upgrade::File::Main, 7, cityAndArea + sinceShape8, cityAndAreaAlone},
    {Upgrade::File::Main, 8, sinceShape8},
    // The users file as the first files had it, with no shape of its own written in it.
    {Upgrade::File::Users, 0, {}},
};

QSqlDatabase db(const TestData &data, Upgrade::File kind)
{
    return kind == Upgrade::File::Main ? data.main() : data.users();
}

QString fileOf(const TestData &data, Upgrade::File kind)
{
    return kind == Upgrade::File::Main ? data.mainFile() : data.usersFile();
}

bool run(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery q(db);
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    return q.exec();
}

bool makeShape(const QSqlDatabase &db, const Shape &shape)
{
    for (const QString &name : shape.missingIndexes) {
        if (!run(db, QStringLiteral("DROP INDEX %1").arg(Database::quoted(name))))
            return false;
    }
    for (const QString &name : shape.missingTables) {
        if (!run(db, QStringLiteral("DROP TABLE %1").arg(Database::quoted(name))))
            return false;
    }
    for (const QString &sql : shape.olderForms) {
        if (!run(db, sql))
            return false;
    }
    return run(db, QStringLiteral("PRAGMA user_version = %1").arg(shape.version));
}

// Closes the file's connection and opens it again as the program does.
bool reopen(const TestData &data, Upgrade::File kind, QString *error)
{
    if (kind == Upgrade::File::Main) {
        Database::closeMain();
        return Database::openMain(data.mainFile(), error);
    }
    Database::closeUsers();
    return Database::openUsers(data.usersFile(), error);
}

// Tables, indexes and each index's columns, collations and order: what a statement sees.
QStringList shapeOf(const QSqlDatabase &db)
{
    QStringList out;
    QSqlQuery q(db);
    q.exec(QStringLiteral("SELECT type, name, tbl_name FROM sqlite_master "
                          "WHERE name NOT LIKE 'sqlite_%' ORDER BY type, name"));
    while (q.next()) {
        QString line = q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString() +
                       QStringLiteral(" on ") + q.value(2).toString();
        QSqlQuery info(db);
        // A partial index says so: the rows it leaves out are part of its shape.
        info.prepare(QStringLiteral("SELECT \"partial\" FROM pragma_index_list(?) WHERE name = ?"));
        info.addBindValue(q.value(2));
        info.addBindValue(q.value(1));
        if (info.exec() && info.next())
            line += QStringLiteral(" partial ") + info.value(0).toString();
        info.exec(QStringLiteral("PRAGMA %1(%2)")
                      .arg(q.value(0).toString() == QLatin1String("index")
                               ? QStringLiteral("index_xinfo")
                               : QStringLiteral("table_xinfo"),
                           Database::quoted(q.value(1).toString())));
        while (info.next()) {
            QStringList cells;
            for (int i = 0; i < info.record().count(); ++i)
                cells << info.value(i).toString();
            line += QStringLiteral(" [") + cells.join(QLatin1Char(',')) + QLatin1Char(']');
        }
        out << line;
    }
    return out;
}

// Rows the test wrote into each file before its shape was taken back.
bool addRows(const QSqlDatabase &db, Upgrade::File kind)
{
    if (kind == Upgrade::File::Users)
        return run(db,
                   QStringLiteral("INSERT INTO \"users\" (\"UserName\", \"Group\") VALUES (?, ?)"),
                   {QStringLiteral("Μαρία"), 2});
    for (const char *name : {"Ωμέγα", "άλφα", "Βήτα"})
        if (!run(db,
                 QStringLiteral(
                     "INSERT INTO \"Cards\" (\"επωνυμο\", \"ονομα\", \"πολη\") VALUES (?, ?, ?)"),
                 {QString::fromUtf8(name), QStringLiteral("Όνομα"), QStringLiteral("Αθήνα")}))
            return false;
    return run(db, QStringLiteral("INSERT INTO \"History\" (\"codecards\", \"ΗΜΕΡΟΜΗΝΙΑ\") "
                                  "VALUES (1, '2024-01-02')"));
}

QStringList rows(const QSqlDatabase &db, Upgrade::File kind)
{
    QStringList out;
    QSqlQuery q(db);
    if (kind == Upgrade::File::Users) {
        q.exec(QStringLiteral("SELECT \"aa\", \"UserName\", \"Group\" FROM \"users\" "
                              "ORDER BY \"aa\""));
        while (q.next())
            out << q.value(0).toString() + QLatin1Char('|') + q.value(1).toString() +
                       QLatin1Char('|') + q.value(2).toString();
        return out;
    }
    q.exec(QStringLiteral("SELECT \"code\", \"επωνυμο\", \"ονομα\", \"πολη\" FROM \"Cards\" "
                          "ORDER BY \"code\""));
    while (q.next())
        out << q.value(0).toString() + QLatin1Char('|') + q.value(1).toString() + QLatin1Char('|') +
                   q.value(2).toString() + QLatin1Char('|') + q.value(3).toString();
    q.exec(QStringLiteral("SELECT count(*) FROM \"History\""));
    out << (q.next() ? q.value(0).toString() : QString());
    return out;
}

} // namespace

class tst_upgrade : public QObject
{
    Q_OBJECT

private slots:
    void templateIsCurrent();
    void earlierShapes_data();
    void earlierShapes();
    void laterShapeIsRefused_data();
    void laterShapeIsRefused();
};

void tst_upgrade::templateIsCurrent()
{
    TestData data;
    QVERIFY2(data.ok(), qPrintable(data.error()));
    QCOMPARE(Upgrade::version(data.main()), Upgrade::Current);
    QCOMPARE(Upgrade::version(data.users()), Upgrade::UsersCurrent);
}

void tst_upgrade::earlierShapes_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<bool>("readOnly");
    for (int i = 0; i < int(std::size(Shapes)); ++i) {
        const QByteArray name =
            QByteArray(Shapes[i].kind == Upgrade::File::Main ? "main" : "users") + " shape " +
            QByteArray::number(Shapes[i].version);
        QTest::newRow(name) << i << false;
        QTest::newRow(name + " read-only") << i << true;
    }
}

void tst_upgrade::earlierShapes()
{
    QFETCH(int, shape);
    QFETCH(bool, readOnly);
    const Shape &made = Shapes[shape];
    TestData data;
    QVERIFY2(data.ok(), qPrintable(data.error()));
    const QStringList current = shapeOf(db(data, made.kind));
    QVERIFY(addRows(db(data, made.kind), made.kind));
    const QStringList before = rows(db(data, made.kind), made.kind);
    QVERIFY(makeShape(db(data, made.kind), made));
    const QStringList old = shapeOf(db(data, made.kind));
    QCOMPARE(old == current, made.missingIndexes.isEmpty() && made.missingTables.isEmpty());

    QFile file(fileOf(data, made.kind));
    const auto permissions = file.permissions();
    if (readOnly)
        QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    QString error;
    const bool opened = reopen(data, made.kind, &error);
    file.setPermissions(permissions);
    QVERIFY2(opened, qPrintable(error));
    QCOMPARE(rows(db(data, made.kind), made.kind), before);
    if (readOnly) {
        // Viewing only: nothing was written.
        QCOMPARE(Upgrade::version(db(data, made.kind)), made.version);
        QCOMPARE(shapeOf(db(data, made.kind)), old);
    } else {
        QCOMPARE(Upgrade::version(db(data, made.kind)), Upgrade::current(made.kind));
        QCOMPARE(shapeOf(db(data, made.kind)), current);
        QSqlQuery check(db(data, made.kind));
        QVERIFY(check.exec(QStringLiteral("PRAGMA integrity_check")) && check.next());
        QCOMPARE(check.value(0).toString(), QStringLiteral("ok"));
    }
}

void tst_upgrade::laterShapeIsRefused_data()
{
    QTest::addColumn<int>("kindNumber");
    QTest::newRow("main") << int(Upgrade::File::Main);
    QTest::newRow("users") << int(Upgrade::File::Users);
}

void tst_upgrade::laterShapeIsRefused()
{
    QFETCH(int, kindNumber);
    const auto kind = Upgrade::File(kindNumber);
    TestData data;
    QVERIFY2(data.ok(), qPrintable(data.error()));
    const int later = Upgrade::current(kind) + 1;
    QVERIFY(run(db(data, kind), QStringLiteral("PRAGMA user_version = %1").arg(later)));
    Database::closeMain();
    Database::closeUsers();
    QFile file(fileOf(data, kind));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    QString error;
    QVERIFY(!reopen(data, kind, &error));
    QVERIFY2(error.contains(QStringLiteral("νεότερη έκδοση του προγράμματος")), qPrintable(error));
    QVERIFY2(error.contains(QString::number(later)), qPrintable(error));
    QVERIFY2(error.contains(QFileInfo(file.fileName()).fileName()), qPrintable(error));
    QVERIFY(!db(data, kind).isOpen());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), bytes);
}

QTEST_GUILESS_MAIN(tst_upgrade)
#include "tst_upgrade.moc"
