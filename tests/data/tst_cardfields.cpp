// The card field table against the schema the program ships.
#include "data/CardFields.h"
#include "support/TestData.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QTest>

// Qt Test runs each private slot below as its own test function. Both tests check the field table:
// one against the shipped Cards schema, the other against the record.
class tst_cardfields : public QObject
{
    Q_OBJECT

private slots:
    void tableMatchesTheSchemaColumnForColumn();
    void everyValueReadsBack();
};

void tst_cardfields::tableMatchesTheSchemaColumnForColumn()
{
    TestData data;
    QVERIFY2(data.ok(), qPrintable(data.error()));
    QSqlQuery q(data.main());
    QVERIFY(q.exec(QStringLiteral("PRAGMA table_info(Cards)")));
    using CardFields::Kind;
    const auto &fields = CardFields::all();
    // i walks the field table in step with the schema rows, so the table must list its fields in
    // the schema's column order.
    size_t i = 0;
    const QRegularExpression varchar(QStringLiteral("^VARCHAR\\((\\d+)\\)$"));
    for (; q.next(); ++i) {
        const QString name = q.value(1).toString();
        // Upper-casing lets a type declared as varchar(40) still match the pattern and the literal
        // type names below.
        const QString type = q.value(2).toString().toUpper();
        // This check comes before indexing, so a schema column past the table's end fails by name
        // instead of reading past fields.
        QVERIFY2(i < fields.size(), qPrintable(QStringLiteral("not in the table: ") + name));
        const CardFields::Field &f = fields[i];
        QCOMPARE(f.column, name);
        // For VARCHAR(50) the match succeeds and captured(1) is "50"; TEXT, INTEGER and the other
        // type names leave it unmatched.
        const auto m = varchar.match(type);
        switch (f.kind) {
        case Kind::Text:
            QVERIFY2(m.hasMatch() || type == QLatin1String("TEXT"), qPrintable(name));
            break;
        case Kind::List:
            QVERIFY2(m.hasMatch() || type == QLatin1String("INTEGER"), qPrintable(name));
            break;
        case Kind::Date:
            QCOMPARE(type, QStringLiteral("DATE"));
            break;
        case Kind::YesNo:
            QCOMPARE(type, QStringLiteral("BOOLEAN"));
            break;
        case Kind::Amount:
            QCOMPARE(type, QStringLiteral("DOUBLE"));
            break;
        case Kind::Number:
            QVERIFY2(type == QLatin1String("DOUBLE") || type == QLatin1String("INTEGER"),
                     qPrintable(name));
            break;
        case Kind::Photo:
            QCOMPARE(type, QStringLiteral("BLOB"));
            break;
        }
        // A box takes as many characters as the column holds.
        if (m.hasMatch() && f.maxLength > 0)
            QVERIFY2(f.maxLength == m.captured(1).toInt(), qPrintable(name));
        // Both lookups must return the address of this very entry, so a second field claiming the
        // same column or control name fails here.
        QCOMPARE(CardFields::byColumn(name), &f);
        if (!f.control.isEmpty())
            QCOMPARE(CardFields::byControl(f.control), &f);
    }
    // Together with the check inside the loop, equal counts mean neither list has a column the
    // other lacks.
    QCOMPARE(i, fields.size());
    QCOMPARE(Cards::columns().size(), qsizetype(fields.size()));
}

void tst_cardfields::everyValueReadsBack()
{
    // What a field binds is what it reads back into the record, for every column.
    Cards::Record r;
    r.code = 7;
    r.category = 3;
    r.isMan = true;
    r.birthDate = QDate(1980, 2, 29);
    r.movementAmount = 12.5;
    r.frequency = 30;
    // Each array slot gets a value built from its index, so a field that reads or writes a
    // neighbouring slot reads back something different.
    for (size_t n = 0; n < r.fieldChar.size(); ++n)
        r.fieldChar[n] = QStringLiteral("κείμενο %1").arg(n);
    for (size_t n = 0; n < r.fieldNum.size(); ++n)
        r.fieldNum[n] = 1.5 + double(n);
    for (size_t n = 0; n < r.fieldDate.size(); ++n)
        r.fieldDate[n] = QDate(2001, 3, 1 + int(n));
    for (size_t n = 0; n < r.fieldYes.size(); ++n)
        r.fieldYes[n] = n % 2 == 0;
    r.texts[5] = QStringLiteral("έκτο");
    // The leading zero byte means a value cut off at its first zero byte would read back as a
    // different array.
    r.photo = QByteArray("\x00\x01", 2);
    r.doy = QStringLiteral("Α' Αθηνών");
    Cards::Record back;
    // Values go from r into an empty record field by field; the second loop then compares each
    // field's reading of both records.
    for (const CardFields::Field &f : CardFields::all())
        f.assign(back, f.value(r));
    for (const CardFields::Field &f : CardFields::all())
        QVERIFY2(f.value(back) == f.value(r), qPrintable(f.column));
}

QTEST_MAIN(tst_cardfields)
#include "tst_cardfields.moc"
