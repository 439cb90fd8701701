// The query builder's field catalogue and its statement: captions and kinds, the text the user
// sees, and the cards the query that really runs finds, with every refusal.
#include "printing/ContactsStore.h"
#include "queries/QueryBuild.h"
#include "queries/QueryCatalogue.h"
#include "queries/QueryOperators.h"
#include "queries/QueryStore.h"
#include "session/MainMod.h"
#include "support/WindowFixture.h"

#include <QTest>

// Lets QueryRow, and lists of it, be columns of the data tables.
Q_DECLARE_METATYPE(QueryRow)

using QueryOperators::Op;

namespace {

// Rows carry their operator as the label the user sees, not as the enum value.
QString op(Op o)
{
    return QueryOperators::label(o);
}

// The braced order is caption, column, operator, value, connective, kind. This helper uses the
// column name as the caption too. A row ends the statement unless another connective is given.
QueryRow row(const QString &column, const QString &kind, Op o, const QString &value,
             const QString &connective = QueryOperators::End)
{
    // List and category rows are written out by hand below. They put the chosen item in the
    // operator slot and leave the value empty.
    return {column, column, op(o), value, connective, kind};
}

} // namespace

class tst_queryBuild : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void catalogueFollowsFlagsAndCaptions_data();
    void catalogueFollowsFlagsAndCaptions();
    void catalogueOfTheCardsFile();
    void kindOfDeclaredType_data();
    void kindOfDeclaredType();
    void typedValues_data();
    void typedValues();
    void operatorsPerKind();
    void statements_data();
    void statements();
    void refusals_data();
    void refusals();

private:
    [[nodiscard]] QueryBuild::Outcome build(const QStringList &ticked, const QList<QueryRow> &rows);
    [[nodiscard]] QList<qint64> codes(const CardQuery &query);
    void card(int code, const QString &surname, const QVariant &total, const QVariant &born,
              int category, const QVariant &yes = 0);

    // Read from the fixture's database at the end of init, after the custom-field flags and cards
    // are in place.
    QueryCatalogue::Catalogue m_catalogue;
};

void tst_queryBuild::init()
{
    startFixture();
    // Shows the third text field under a caption, along with the first yes/no field and the first
    // list field. The catalogue read at the end of init then offers them.
    QVERIFY(m_data->exec(QStringLiteral("UPDATE CustomFields SET fc3 = 1, FIELdchar3 = 'Ομάδα', "
                                        "fy1 = 1, FieldYes1 = 'Μέλος', fcb1 = 1, "
                                        "FieldCombo1 = 'Πελάτης' WHERE id = 1")));
    QVERIFY(m_data->exec(QStringLiteral(
        "INSERT INTO CardKategory (Code, Description, payable) VALUES (2, 'Προμηθευτές', 0)")));
    // Cards 1 and 2 differ only in letter case and accents, card 3 has an apostrophe, and card 4
    // has a percent sign. Card 4 also has a NULL total and birth date, so no comparison on those
    // two columns ever finds it.
    card(1, QStringLiteral("Παπαδόπουλος"), 150, QStringLiteral("1970-12-04"), 2);
    card(2, QStringLiteral("παπάς"), 50, QStringLiteral("1970-12-05"), 2, 1);
    card(3, QStringLiteral("O'Neil"), 100.5, QStringLiteral("1980-01-01"), 1);
    card(4, QStringLiteral("Ζήσης 50%"), QVariant(), QVariant(), 2);
    // Only card 3 gets the list value, so the list-field statement finds card 3 alone.
    QVERIFY(
        m_data->exec(QStringLiteral("UPDATE Cards SET FieldCombo1 = 'Χονδρική' WHERE code = 3")));
    const auto catalogue = QueryCatalogue::read(MainMod::gConn());
    QVERIFY2(catalogue.ok(), qPrintable(catalogue.error));
    m_catalogue = *catalogue.value;
}

void tst_queryBuild::cleanup()
{
    finishFixture();
}

void tst_queryBuild::card(int code, const QString &surname, const QVariant &total,
                          const QVariant &born, int category, const QVariant &yes)
{
    // QVERIFY here returns only from this helper.
    QVERIFY(m_data->exec(QStringLiteral("INSERT INTO Cards (code, επωνυμο, total, ΗΜ_ΓΕΝΗΣΗΣ, "
                                        "category, FieldYes1) VALUES (?,?,?,?,?,?)"),
                         {code, surname, total, born, category, yes}));
}

QueryBuild::Outcome tst_queryBuild::build(const QStringList &ticked, const QList<QueryRow> &rows)
{
    // The resolver turns a category description into its code through the contacts store. In this
    // fixture the description used below resolves to code 1, which only card 3 has, and an unknown
    // description makes build refuse the row.
    return QueryBuild::build(m_catalogue, ticked, rows, [](const QString &description) {
        return ContactsStore::categoryCode(MainMod::gConn(), description);
    });
}

QList<qint64> tst_queryBuild::codes(const CardQuery &query)
{
    // Runs the statement that build made, not its display text, and passes the first ticked
    // column.
    const auto rows = Store::rows<QueryStore::ResultRow>(QueryStore::eachCard, MainMod::gConn(),
                                                         query, query.columns.first());
    if (!rows.ok())
        qWarning() << rows.error;
    QList<qint64> out;
    for (const QueryStore::ResultRow &r : rows.value.value_or(QList<QueryStore::ResultRow>{}))
        out << r.code;
    // Sorted, so the comparison does not depend on the order the rows come back in.
    std::sort(out.begin(), out.end());
    return out;
}

void tst_queryBuild::catalogueFollowsFlagsAndCaptions_data()
{
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("display");
    QTest::addColumn<QStringList>("criteria");

    // A name that differs from a known one only in letter case is offered under its own name.
    const QStringList fixed{QStringLiteral("επωνυμο"), QStringLiteral("ΥΠΟΛΟΙΠΟ"),
                            QStringLiteral("Σημ"), QStringLiteral("Total")};
    // With the flag off, the Ομάδα field appears in neither list. The criteria always start with
    // ΚΑΤΗΓΟΡΙΑ. code, category, KEIM_ΕΟΡΤΗΣ, photo and afm appear in neither list.
    QTest::newRow("flag off") << false << QStringLiteral("Ομάδα") << fixed
                              << QStringList{QStringLiteral("ΚΑΤΗΓΟΡΙΑ"), fixed.at(0), fixed.at(1),
                                             fixed.at(2), fixed.at(3)};
    QTest::newRow("flag on") << true << QStringLiteral("Ομάδα")
                             << QStringList{fixed.at(0), fixed.at(1), QStringLiteral("Ομάδα"),
                                            fixed.at(2), fixed.at(3)}
                             << QStringList{QStringLiteral("ΚΑΤΗΓΟΡΙΑ"), fixed.at(0), fixed.at(1),
                                            QStringLiteral("Ομάδα"),     fixed.at(2), fixed.at(3)};
    // A shown field with a null caption is still listed, in its place, with an empty caption.
    QTest::newRow("null caption") << true << QString()
                                  << QStringList{fixed.at(0), fixed.at(1), QString(), fixed.at(2),
                                                 fixed.at(3)}
                                  << QStringList{QStringLiteral("ΚΑΤΗΓΟΡΙΑ"),
                                                 fixed.at(0),
                                                 fixed.at(1),
                                                 QString(),
                                                 fixed.at(2),
                                                 fixed.at(3)};
}

void tst_queryBuild::catalogueFollowsFlagsAndCaptions()
{
    QFETCH(bool, shown);
    QFETCH(QString, caption);
    QFETCH(QStringList, display);
    QFETCH(QStringList, criteria);
    CustomFields::Record custom;
    // Index 2 is the third text field, FieldChar3. memoCaption[0] labels ΚΕΙΜΕΝΟ1.
    custom.charShown[2] = shown;
    custom.charCaption[2] = caption;
    custom.memoCaption[0] = QStringLiteral("Σημ");
    const QList<QueryCatalogue::Column> columns{
        {QStringLiteral("code"), QStringLiteral("INTEGER")},
        {QStringLiteral("category"), QStringLiteral("INTEGER")},
        {QStringLiteral("επωνυμο"), QStringLiteral("VARCHAR(30)")},
        {QStringLiteral("KEIM_ΕΟΡΤΗΣ"), QStringLiteral("VARCHAR(60)")},
        {QStringLiteral("total"), QStringLiteral("DOUBLE")},
        {QStringLiteral("FieldChar3"), QStringLiteral("VARCHAR(50)")},
        {QStringLiteral("ΚΕΙΜΕΝΟ1"), QStringLiteral("TEXT")},
        {QStringLiteral("photo"), QStringLiteral("BLOB")},
        {QStringLiteral("afm"), QStringLiteral("VARCHAR(20)")},
        {QStringLiteral("Total"), QStringLiteral("DOUBLE")}};
    // Built from a fixed column list rather than the database, so only the flags and captions
    // decide the result.
    const QueryCatalogue::Catalogue c = QueryCatalogue::build(columns, custom);
    QStringList shownCaptions;
    for (const QueryCatalogue::Field &f : c.displayFields())
        shownCaptions << f.caption;
    QCOMPARE(shownCaptions, display);
    QCOMPARE(c.criterionCaptions(), criteria);
    // A caption leads back to its column.
    QCOMPARE(c.columnOfCaption(QStringLiteral("ΥΠΟΛΟΙΠΟ")), QStringLiteral("total"));
    // The category is a criterion only, and leads to no display column.
    QCOMPARE(c.columnOfCaption(QStringLiteral("ΚΑΤΗΓΟΡΙΑ")), QString());
}

void tst_queryBuild::catalogueOfTheCardsFile()
{
    // Stored order; a column no rule names is offered under its own name.
    QVERIFY(m_data->exec(QStringLiteral("ALTER TABLE Cards ADD COLUMN Νέο TEXT")));
    // A second text field takes the caption that init already gave FieldChar3. A NULL flag hides
    // the number field captioned Χ.
    QVERIFY(m_data->exec(QStringLiteral("UPDATE CustomFields SET fc4 = 1, FIELdchar4 = 'Ομάδα', "
                                        "fn1 = NULL, FIELdnum1 = 'Χ' WHERE id = 1")));
    const auto read = QueryCatalogue::read(MainMod::gConn());
    QVERIFY(read.ok());
    const QueryCatalogue::Catalogue &c = *read.value;
    const QStringList criteria = c.criterionCaptions();
    QCOMPARE(criteria.mid(0, 3), (QStringList{QStringLiteral("ΚΑΤΗΓΟΡΙΑ"),
                                              QStringLiteral("επωνυμο"), QStringLiteral("ονομα")}));
    QCOMPARE(criteria.last(), QStringLiteral("Νέο"));
    QCOMPARE(c.columnOfCaption(QStringLiteral("Νέο")), QStringLiteral("Νέο"));
    // With its flag NULL, the number field is not offered at all.
    QVERIFY(!criteria.contains(QStringLiteral("Χ")));
    for (const char *never :
         {"code", "codefull", "photo", "outlookEntryId", "afm", "doy", "KEIM_ΕΟΡΤΗΣ"})
        QVERIFY(!c.byColumn(QString::fromUtf8(never)));
    // Duplicate captions: both listed, the caption leads to the first.
    QCOMPARE(criteria.count(QStringLiteral("Ομάδα")), 2);
    // Both Ομάδα entries are listed, but the caption resolves to the field that comes first.
    QCOMPARE(c.columnOfCaption(QStringLiteral("Ομάδα")), QStringLiteral("FieldChar3"));
    // comboCaptions[1] is the caption init gave FieldCombo1. Entry 2 was never set and is null.
    QCOMPARE(c.comboCaptions[1], QStringLiteral("Πελάτης"));
    QCOMPARE(c.comboCaptions[2], QString());
    QCOMPARE(c.byColumn(QStringLiteral("ΗΜ_ΓΕΝΗΣΗΣ"))->kind, QueryOperators::Date);
}

void tst_queryBuild::kindOfDeclaredType_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("kind");
    // Only the type name before any parentheses counts: VARCHAR(30) and NUMERIC(10,2) are read as
    // VARCHAR and NUMERIC.
    QTest::newRow("varchar") << "VARCHAR(30)" << QueryOperators::Text;
    QTest::newRow("text") << "TEXT" << QueryOperators::Text;
    QTest::newRow("memo") << "MEMO" << QueryOperators::Text;
    QTest::newRow("integer") << "INTEGER" << QueryOperators::Number;
    QTest::newRow("smallint") << "SMALLINT" << QueryOperators::Number;
    QTest::newRow("byte") << "BYTE" << QueryOperators::Number;
    QTest::newRow("currency") << "CURRENCY" << QueryOperators::Number;
    QTest::newRow("double") << "DOUBLE" << QueryOperators::Number;
    QTest::newRow("numeric") << "NUMERIC(10,2)" << QueryOperators::Number;
    QTest::newRow("date") << "DATE" << QueryOperators::Date;
    QTest::newRow("datetime") << "DATETIME" << QueryOperators::Date;
    QTest::newRow("boolean") << "BOOLEAN" << QueryOperators::Boolean;
    // BLOB gets no kind, just as photo is never offered as a field.
    QTest::newRow("blob") << "BLOB" << QString();
}

void tst_queryBuild::kindOfDeclaredType()
{
    QFETCH(QString, type);
    QFETCH(QString, kind);
    QCOMPARE(QueryCatalogue::kindOfType(type), kind);
}

void tst_queryBuild::typedValues_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("kept");
    // Date rows test only whether the text is accepted, so their kept column is unused. The empty
    // mask counts as no date.
    QTest::newRow("date") << "Date"
                          << "05/03/2006" << true << "05/03/2006";
    QTest::newRow("no such day") << "Date"
                                 << "31/02/2006" << false << "";
    QTest::newRow("empty date") << "Date"
                                << "__/__/____" << false << "";
    // A comma is the decimal mark. Leading zeros and trailing decimal zeros go: "0012,50" gives
    // "12,5", and "007" gives "7". A failed number gives an empty string.
    QTest::newRow("leading zeros") << "Number"
                                   << "0012,50" << true << "12,5";
    QTest::newRow("whole") << "Number"
                           << "007" << true << "7";
    QTest::newRow("empty number") << "Number"
                                  << "" << false << "";
    QTest::newRow("two commas") << "Number"
                                << "1,2,3" << false << "";
}

void tst_queryBuild::typedValues()
{
    QFETCH(QString, kind);
    QFETCH(QString, typed);
    QFETCH(bool, ok);
    QFETCH(QString, kept);
    // Date rows go to validDate, and number rows go to normalisedNumber.
    if (kind == QueryOperators::Date) {
        QCOMPARE(QueryBuild::validDate(typed), ok);
    } else {
        bool valid = false;
        QCOMPARE(QueryBuild::normalisedNumber(typed, &valid), kept);
        QCOMPARE(valid, ok);
    }
}

void tst_queryBuild::operatorsPerKind()
{
    // Text has nine operators. Date and Number share one list of six, and Boolean has only the two
    // yes/no labels.
    QCOMPARE(QueryOperators::labels(QueryOperators::Text).size(), 9);
    QCOMPARE(QueryOperators::labels(QueryOperators::Date),
             QueryOperators::labels(QueryOperators::Number));
    QCOMPARE(QueryOperators::labels(QueryOperators::Number).size(), 6);
    QCOMPARE(QueryOperators::labels(QueryOperators::Boolean),
             (QStringList{QStringLiteral("ΙΣΟ             =ΝΑΙ"),
                          QStringLiteral("ΙΣΟ             =ΟΧΙ")}));
    // Labels pad the name to a fixed width, so the symbol lines up after it.
    QCOMPARE(op(Op::Contains), QStringLiteral("ΠΕΡΙΕΧΕΙ        %#%"));
    QCOMPARE(op(Op::GreaterEqual), QStringLiteral("ΜΕΓΑΛΥΤΕΡΟ ΙΣΟ  >="));
    Op found{};
    // A text operator's label is not found among the number operators. That is how a row with an
    // operator of another kind gets refused.
    QVERIFY(!QueryOperators::find(QueryOperators::Number, op(Op::Contains), &found));
}

void tst_queryBuild::statements_data()
{
    QTest::addColumn<QStringList>("ticked");
    QTest::addColumn<QList<QueryRow>>("rows");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<qint64>>("codes");

    const QStringList names{QStringLiteral("επωνυμο")};
    const QString T = QueryOperators::Text;
    const QString And = QueryOperators::And;
    const QString Or = QueryOperators::Or;
    QTest::newRow("no criteria") << QStringList{QStringLiteral("επωνυμο"), QStringLiteral("total")}
                                 << QList<QueryRow>{} << "Select επωνυμο, total from Cards"
                                 << QList<qint64>{1, 2, 3, 4};
    // The shown text keeps "ΠΑΠΑ" as typed, but the running query ignores case and accents and
    // finds both card 1 and card 2.
    QTest::newRow("begins, any case and accent")
        << names
        << QList<QueryRow>{row(QStringLiteral("επωνυμο"), T, Op::Begins, QStringLiteral("ΠΑΠΑ"))}
        << "Select επωνυμο from Cards Where επωνυμο like 'ΠΑΠΑ%'" << QList<qint64>{1, 2};
    // The shown text doubles the apostrophe, and the running query finds card 3.
    QTest::newRow("contains an apostrophe")
        << names
        << QList<QueryRow>{row(QStringLiteral("επωνυμο"), T, Op::Contains,
                               QStringLiteral("O'Neil"))}
        << "Select επωνυμο from Cards Where επωνυμο like '%O''Neil%'" << QList<qint64>{3};
    // The quote attempt is shown with doubled quotes and finds no card.
    QTest::newRow("equal with quote, bound")
        << names
        << QList<QueryRow>{row(QStringLiteral("επωνυμο"), T, Op::Equal,
                               QStringLiteral("x' OR '1'='1"))}
        << "Select επωνυμο from Cards Where επωνυμο = 'x'' OR ''1''=''1'" << QList<qint64>{};
    // A typed % stays a wildcard: "%50%" finds only card 4.
    QTest::newRow("percent is a wildcard of the user's")
        << names
        << QList<QueryRow>{row(QStringLiteral("επωνυμο"), T, Op::Ends, QStringLiteral("50%"))}
        << "Select επωνυμο from Cards Where επωνυμο like '%50%'" << QList<qint64>{4};
    // The shown date is written month first, so the day/month 05/12/1970 appears as #12/05/1970#.
    // Only card 1, born the day before, is earlier. Card 2, born that day, is not.
    QTest::newRow("date before") << names
                                 << QList<QueryRow>{row(QStringLiteral("ΗΜ_ΓΕΝΗΣΗΣ"),
                                                        QueryOperators::Date, Op::Less,
                                                        QStringLiteral("05/12/1970"))}
                                 << "Select επωνυμο from Cards Where ΗΜ_ΓΕΝΗΣΗΣ < #12/05/1970#"
                                 << QList<qint64>{1};
    // Both bounds are inclusive: card 2 sits on the lower bound and card 3 on the upper one.
    QTest::newRow("date bounds")
        << names
        << QList<QueryRow>{row(QStringLiteral("ΗΜ_ΓΕΝΗΣΗΣ"), QueryOperators::Date, Op::GreaterEqual,
                               QStringLiteral("05/12/1970"), And),
                           row(QStringLiteral("ΗΜ_ΓΕΝΗΣΗΣ"), QueryOperators::Date, Op::LessEqual,
                               QStringLiteral("01/01/1980"))}
        << "Select επωνυμο from Cards Where ΗΜ_ΓΕΝΗΣΗΣ >= #12/05/1970# AND ΗΜ_ΓΕΝΗΣΗΣ <= "
           "#01/01/1980#"
        << QList<qint64>{2, 3};
    // The shown text puts two spaces after the operator and one after the number. Cards 1 (150)
    // and 3 (100.5) exceed 100, and card 4's NULL total never matches.
    QTest::newRow("number") << names
                            << QList<QueryRow>{row(QStringLiteral("total"), QueryOperators::Number,
                                                   Op::Greater, QStringLiteral("100"))}
                            << "Select επωνυμο from Cards Where total >  100 "
                            << QList<qint64>{1, 3};
    // The typed comma becomes a point in the shown text, and the value matches card 3's 100.5.
    QTest::newRow("decimal comma")
        << names
        << QList<QueryRow>{row(QStringLiteral("total"), QueryOperators::Number, Op::Equal,
                               QStringLiteral("100,5"))}
        << "Select επωνυμο from Cards Where total =  100.5 " << QList<qint64>{3};
    // Yes/no rows need no value. Only card 2 was stored with the flag set.
    QTest::newRow("yes") << names
                         << QList<QueryRow>{row(QStringLiteral("FieldYes1"),
                                                QueryOperators::Boolean, Op::Yes, QString())}
                         << "Select επωνυμο from Cards Where FieldYes1=true " << QList<qint64>{2};
    QTest::newRow("list field") << names
                                << QList<QueryRow>{{QStringLiteral("Πελάτης"),
                                                    QStringLiteral("FieldCombo1"),
                                                    QStringLiteral("Χονδρική"), QString(),
                                                    QueryOperators::End, QueryOperators::Combos}}
                                << "Select επωνυμο from Cards Where FieldCombo1 = 'Χονδρική'"
                                << QList<qint64>{3};
    // The description resolves to code 1. In the whole statement below, card 1 matches both the
    // Παπα test and over-100. Card 2 matches only Παπα and card 3 only over-100. Card 3 also has
    // category 1, so the OR gives cards 1 and 3.
    QTest::newRow("category") << names
                              << QList<QueryRow>{{QueryOperators::CategoryCaption, QString(),
                                                  QStringLiteral("ΕΠΑΦΕΣ"), QString(),
                                                  QueryOperators::End, QueryOperators::Categories}}
                              << "Select επωνυμο from Cards Where  category = 1"
                              << QList<qint64>{3};
    // AND binds before OR: surname begins with Παπα and balance over 100, or category 1.
    QTest::newRow("whole statement")
        << QStringList{QStringLiteral("επωνυμο"), QStringLiteral("ονομα"), QStringLiteral("πολη")}
        << QList<QueryRow>{row(QStringLiteral("επωνυμο"), T, Op::Begins, QStringLiteral("Παπα"),
                               And),
                           row(QStringLiteral("total"), QueryOperators::Number, Op::Greater,
                               QStringLiteral("100"), Or),
                           {QueryOperators::CategoryCaption, QString(), QStringLiteral("ΕΠΑΦΕΣ"),
                            QString(), QueryOperators::End, QueryOperators::Categories}}
        << "Select επωνυμο, ονομα, πολη from Cards Where επωνυμο like 'Παπα%' AND total >  100  "
           "OR  category = 1"
        << QList<qint64>{1, 3};
}

void tst_queryBuild::statements()
{
    QFETCH(QStringList, ticked);
    QFETCH(QList<QueryRow>, rows);
    QFETCH(QString, text);
    QFETCH(QList<qint64>, codes);
    const QueryBuild::Outcome out = build(ticked, rows);
    QVERIFY2(out.ok(), qPrintable(out.message + out.error));
    QCOMPARE(out.text, text);
    // where is the shown text after " Where ", seven characters. For "... Where total =  100.5 "
    // it is "total =  100.5 ", and it is empty when the statement has no criteria.
    QCOMPARE(out.where, text.contains(QStringLiteral(" Where "))
                            ? text.mid(text.indexOf(QStringLiteral(" Where ")) + 7)
                            : QString());
    // The codes come from running out.query, so the display text and the statement that runs are
    // checked separately.
    QCOMPARE(this->codes(out.query), codes);
    // Nothing the user typed reaches the statement that runs.
    for (const QueryRow &r : rows)
        if (!r.value.isEmpty())
            QVERIFY(!out.query.where.contains(r.value));
}

void tst_queryBuild::refusals_data()
{
    QTest::addColumn<QStringList>("ticked");
    QTest::addColumn<QList<QueryRow>>("rows");
    QTest::addColumn<QString>("message");

    // badRow numbers rows from 1, with 0 standing for the ticked display columns. It names the
    // caption the user sees, which is why a row whose column was changed is still reported as
    // επωνυμο.
    const QStringList names{QStringLiteral("επωνυμο")};
    const QString T = QueryOperators::Text;
    const QueryRow good = row(QStringLiteral("επωνυμο"), T, Op::Equal, QStringLiteral("α"));
    QueryRow notEnd = good;
    notEnd.connective = QueryOperators::And;
    // The missing ticked field is reported, even though the row is also incomplete.
    QTest::newRow("no field ticked, rows incomplete")
        << QStringList{} << QList<QueryRow>{notEnd} << QueryBuild::NoFields;
    QTest::newRow("last row not the end")
        << names << QList<QueryRow>{good, notEnd} << QueryBuild::Incomplete;
    // Two rows that both end the statement: the first end is not last.
    QTest::newRow("end not last") << names << QList<QueryRow>{good, good} << QueryBuild::EndNotLast;
    QueryRow unknown = good;
    // The caption is still valid, but the column is not one the catalogue offers, so the row is
    // refused.
    unknown.column = QStringLiteral("επωνυμο = 1 OR 1");
    QTest::newRow("unknown column")
        << names << QList<QueryRow>{unknown} << QueryBuild::badRow(1, QStringLiteral("επωνυμο"));
    QueryRow hidden = good;
    hidden.column = QStringLiteral("photo");
    QTest::newRow("column not offered")
        << names << QList<QueryRow>{hidden} << QueryBuild::badRow(1, QStringLiteral("επωνυμο"));
    QueryRow badDate = row(QStringLiteral("ΗΜ_ΓΕΝΗΣΗΣ"), QueryOperators::Date, Op::Equal,
                           QStringLiteral("31/02/2006"));
    // A stored date that names no real day is checked again by build, not only where it is typed.
    QTest::newRow("stored date no day")
        << names << QList<QueryRow>{badDate} << QueryBuild::badRow(1, QStringLiteral("ΗΜ_ΓΕΝΗΣΗΣ"));
    QueryRow badNumber =
        row(QStringLiteral("total"), QueryOperators::Number, Op::Equal, QStringLiteral("1 OR 1=1"));
    QTest::newRow("stored number not one")
        << names << QList<QueryRow>{badNumber} << QueryBuild::badRow(1, QStringLiteral("total"));
    // A text operator on a number column.
    QueryRow wrongOp =
        row(QStringLiteral("total"), QueryOperators::Number, Op::Contains, QStringLiteral("1"));
    QTest::newRow("operator of another kind")
        << names << QList<QueryRow>{wrongOp} << QueryBuild::badRow(1, QStringLiteral("total"));
    // A list row whose caption no longer matches FieldCombo1's caption.
    const QueryRow oldList{QStringLiteral("Παλιό"),    QStringLiteral("FieldCombo1"),
                           QStringLiteral("Χονδρική"), QString(),
                           QueryOperators::End,        QueryOperators::Combos};
    QTest::newRow("list field under an old caption")
        << names << QList<QueryRow>{oldList} << QueryBuild::badRow(1, QStringLiteral("Παλιό"));
    // A category description the resolver does not know.
    const QueryRow goneCategory{QueryOperators::CategoryCaption,
                                QString(),
                                QStringLiteral("Καμία"),
                                QString(),
                                QueryOperators::End,
                                QueryOperators::Categories};
    QTest::newRow("category gone") << names << QList<QueryRow>{goneCategory}
                                   << QueryBuild::noCategory(QStringLiteral("Καμία"));
    QueryRow badConnective = good;
    // Only the known connectives are accepted. Any other text in that slot refuses the row that
    // carries it, here the first.
    badConnective.connective = QStringLiteral(") OR (1");
    QTest::newRow("unknown connective") << names << QList<QueryRow>{badConnective, good}
                                        << QueryBuild::badRow(1, QStringLiteral("επωνυμο"));
    QTest::newRow("display column not offered")
        << QStringList{QStringLiteral("photo")} << QList<QueryRow>{}
        << QueryBuild::badRow(0, QStringLiteral("photo"));
}

void tst_queryBuild::refusals()
{
    QFETCH(QStringList, ticked);
    QFETCH(QList<QueryRow>, rows);
    QFETCH(QString, message);
    const QueryBuild::Outcome out = build(ticked, rows);
    // A refusal carries no shown text and no columns, so nothing can be run from it.
    QVERIFY(!out.ok());
    QCOMPARE(out.message, message);
    QVERIFY(out.text.isEmpty());
    QVERIFY(out.query.columns.isEmpty());
}

QTEST_MAIN(tst_queryBuild)
#include "tst_queryBuild.moc"
