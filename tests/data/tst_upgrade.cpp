// The main file's shape (PRAGMA user_version): a file of each earlier shape, made here from the
// schema as it was, ends at the template's shape with its rows intact; a read-only one opens as
// it is; a file of a later shape is refused, untouched.
#include "support/TestData.h"

#include "data/Database.h"
#include "data/Upgrade.h"

#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Each earlier shape as the schema stood then, made from a current file.
struct Shape
{
    int version;
    // What the schema did not have yet.
    QStringList missingIndexes;
    // Indexes as they were then, made again after the current ones are dropped.
    QStringList olderForms = {};
};

const Shape Shapes[] = {
    {0,
     {QStringLiteral("History_ΗΜΕΡΟΜΗΝΙΑ"), QStringLiteral("History_journal"),
      QStringLiteral("Cards_πολη"), QStringLiteral("Cards_περιοχη"),
      QStringLiteral("Cards_ΗΜ_ΓΕΝΗΣΗΣ_md"), QStringLiteral("Cards_ΗΜ_ΕΟΡΤΗΣ_md"),
      QStringLiteral("Cards_search"), QStringLiteral("Cards_due")}},
    {1,
     {QStringLiteral("Cards_ΗΜ_ΓΕΝΗΣΗΣ_md"), QStringLiteral("Cards_ΗΜ_ΕΟΡΤΗΣ_md"),
      QStringLiteral("Cards_due")},
     {QStringLiteral(
          "CREATE INDEX \"Cards_ΗΜ_ΓΕΝΗΣΗΣ_md\" ON \"Cards\" (substr(\"ΗΜ_ΓΕΝΗΣΗΣ\", 6, 5))"),
      QStringLiteral(
          "CREATE INDEX \"Cards_ΗΜ_ΕΟΡΤΗΣ_md\" ON \"Cards\" (substr(\"ΗΜ_ΕΟΡΤΗΣ\", 6, 5))"),
      QStringLiteral("CREATE INDEX \"Cards_due\" ON \"Cards\" (date(\"ΤΕΛΕΥΤΑΙΑ_ΚΙΝΗΣΗ\", "
                     "printf('%+d days', \"ΣΥΧΝΟΤΗΤΑ_ΚΙΝΗΣΗΣ\")))")}},
};

bool makeShape(TestData &data, const Shape &shape)
{
    for (const QString &name : shape.missingIndexes) {
        if (!data.exec(QStringLiteral("DROP INDEX %1").arg(Database::quoted(name))))
            return false;
    }
    for (const QString &sql : shape.olderForms) {
        if (!data.exec(sql))
            return false;
    }
    return data.exec(QStringLiteral("PRAGMA user_version = %1").arg(shape.version));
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

QStringList rows(TestData &data)
{
    QStringList out;
    QSqlQuery q(data.main());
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
    void laterShapeIsRefused();
};

void tst_upgrade::templateIsCurrent()
{
    TestData data;
    QVERIFY2(data.ok(), qPrintable(data.error()));
    QCOMPARE(Upgrade::version(data.main()), Upgrade::Current);
    // The users file has a schema of its own, not versioned.
    QCOMPARE(Upgrade::version(data.users()), 0);
}

void tst_upgrade::earlierShapes_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<bool>("readOnly");
    for (int i = 0; i < int(std::size(Shapes)); ++i) {
        const QByteArray name = "shape " + QByteArray::number(Shapes[i].version);
        QTest::newRow(name) << i << false;
        QTest::newRow(name + " read-only") << i << true;
    }
}

void tst_upgrade::earlierShapes()
{
    QFETCH(int, shape);
    QFETCH(bool, readOnly);
    TestData data;
    QVERIFY2(data.ok(), qPrintable(data.error()));
    const QStringList current = shapeOf(data.main());
    for (const char *name : {"Ωμέγα", "άλφα", "Βήτα"})
        QVERIFY(data.exec(
            QStringLiteral(
                "INSERT INTO \"Cards\" (\"επωνυμο\", \"ονομα\", \"πολη\") VALUES (?, ?, ?)"),
            {QString::fromUtf8(name), QStringLiteral("Όνομα"), QStringLiteral("Αθήνα")}));
    QVERIFY(data.exec(QStringLiteral("INSERT INTO \"History\" (\"codecards\", \"ΗΜΕΡΟΜΗΝΙΑ\") "
                                     "VALUES (1, '2024-01-02')")));
    const QStringList before = rows(data);
    QVERIFY(makeShape(data, Shapes[shape]));
    const QStringList old = shapeOf(data.main());
    QVERIFY(old != current);
    Database::closeMain();

    QFile file(data.mainFile());
    const auto permissions = file.permissions();
    if (readOnly)
        QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    QString error;
    const bool opened = Database::openMain(data.mainFile(), &error);
    file.setPermissions(permissions);
    QVERIFY2(opened, qPrintable(error));
    QCOMPARE(rows(data), before);
    if (readOnly) {
        // Viewing only: nothing was written.
        QCOMPARE(Upgrade::version(data.main()), Shapes[shape].version);
        QCOMPARE(shapeOf(data.main()), old);
    } else {
        QCOMPARE(Upgrade::version(data.main()), Upgrade::Current);
        QCOMPARE(shapeOf(data.main()), current);
        QCOMPARE(data.scalar(QStringLiteral("PRAGMA integrity_check")).toString(),
                 QStringLiteral("ok"));
    }
}

void tst_upgrade::laterShapeIsRefused()
{
    TestData data;
    QVERIFY2(data.ok(), qPrintable(data.error()));
    QVERIFY(data.exec(QStringLiteral("PRAGMA user_version = %1").arg(Upgrade::Current + 1)));
    Database::closeMain();
    QFile file(data.mainFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    QString error;
    QVERIFY(!Database::openMain(data.mainFile(), &error));
    QVERIFY2(error.contains(QStringLiteral("νεότερη έκδοση του προγράμματος")), qPrintable(error));
    QVERIFY2(error.contains(QString::number(Upgrade::Current + 1)), qPrintable(error));
    QVERIFY(!Database::main().isOpen());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), bytes);
}

QTEST_GUILESS_MAIN(tst_upgrade)
#include "tst_upgrade.moc"
