// Text comparison of the database: =, LIKE, ORDER BY, upper and lower ignore case and accents
// of Greek and Latin letters, on every connection.
#include "support/TestData.h"

#include "data/Cards.h"
#include "data/Database.h"
#include "data/GreekText.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <algorithm>
#include <memory>

// Each test function and data row gets its own fresh data folder through init and cleanup, so
// inserted cards never leak between tests.
class tst_greektext : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void fold_data();
    void fold();
    void equality_data();
    void equality();
    void like_data();
    void like();
    void likeEscapeClause();
    void orderBy();
    void upperLower_data();
    void upperLower();
    void usersConnection();

private:
    QStringList surnamesWhere(const QString &condition, const QVariant &value);
    void addCard(const QString &surname);
    std::unique_ptr<TestData> m_data;
};

void tst_greektext::init()
{
    // A new TestData per test leaves the Cards table in the state the template gives it.
    m_data = std::make_unique<TestData>();
    QVERIFY2(m_data->ok(), qPrintable(m_data->error()));
}

void tst_greektext::cleanup()
{
    m_data.reset();
}

void tst_greektext::addCard(const QString &surname)
{
    QVERIFY(m_data->exec(QStringLiteral("INSERT INTO Cards (επωνυμο) VALUES (?)"), {surname}));
}

// The condition holds one placeholder, bound to value. A failed query returns the single entry
// "<error>", which differs from both an empty and a found result.
QStringList tst_greektext::surnamesWhere(const QString &condition, const QVariant &value)
{
    QSqlQuery q(m_data->main());
    q.prepare(QStringLiteral("SELECT επωνυμο FROM Cards WHERE ") + condition +
              QStringLiteral(" ORDER BY code"));
    q.addBindValue(value);
    if (!q.exec()) {
        qWarning("%s", qPrintable(q.lastError().text()));
        return {QStringLiteral("<error>")};
    }
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

void tst_greektext::fold_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folded");
    // Folding upper-cases and drops tonos and dialytika. It maps final ς to Σ, strips a separate
    // combining accent and Latin diacritics, and leaves digits and punctuation as they are.
    QTest::newRow("lower") << QStringLiteral("παπα") << QStringLiteral("ΠΑΠΑ");
    QTest::newRow("tonos") << QStringLiteral("Παπά") << QStringLiteral("ΠΑΠΑ");
    QTest::newRow("final sigma") << QStringLiteral("οδός") << QStringLiteral("ΟΔΟΣ");
    QTest::newRow("all tonos") << QStringLiteral("άέήίόύώ") << QStringLiteral("ΑΕΗΙΟΥΩ");
    QTest::newRow("capital tonos") << QStringLiteral("ΆΈΉΊΌΎΏ") << QStringLiteral("ΑΕΗΙΟΥΩ");
    QTest::newRow("dialytika") << QStringLiteral("ϊϋΪΫ") << QStringLiteral("ΙΥΙΥ");
    QTest::newRow("dialytika tonos") << QStringLiteral("ΐΰ") << QStringLiteral("ΙΥ");
    QTest::newRow("decomposed") << QStringLiteral("α\u0301") << QStringLiteral("Α");
    QTest::newRow("latin") << QStringLiteral("Café Müller") << QStringLiteral("CAFE MULLER");
    QTest::newRow("digits") << QStringLiteral("210-1234567") << QStringLiteral("210-1234567");
}

void tst_greektext::fold()
{
    QFETCH(QString, text);
    QFETCH(QString, folded);
    QCOMPARE(GreekText::fold(text), folded);
}

void tst_greektext::equality_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("searched");
    QTest::addColumn<bool>("found");
    // Case, tonos, dialytika, final sigma and a decomposed accent all compare equal.
    QTest::newRow("upper = lower") << QStringLiteral("ΠΑΠΑ") << QStringLiteral("παπα") << true;
    QTest::newRow("upper = accented") << QStringLiteral("ΠΑΠΑ") << QStringLiteral("Παπά") << true;
    QTest::newRow("ς = σ") << QStringLiteral("ΣΟΦΟΣ") << QStringLiteral("σοφος") << true;
    QTest::newRow("final ς") << QStringLiteral("Σοφός") << QStringLiteral("ΣΟΦΟΣ") << true;
    QTest::newRow("ϊ = ι") << QStringLiteral("Παϊσίου") << QStringLiteral("ΠΑΙΣΙΟΥ") << true;
    QTest::newRow("ΐ = ι") << QStringLiteral("Προΐστάμενος") << QStringLiteral("προιστάμενος")
                           << true;
    QTest::newRow("latin") << QStringLiteral("Müller") << QStringLiteral("MULLER") << true;
    QTest::newRow("decomposed accent")
        << QStringLiteral("Παπα\u0301") << QStringLiteral("Παπά") << true;
    // These rows must stay unequal: a different letter, a trailing blank and a shorter number
    // match nothing.
    QTest::newRow("one first byte, other letters")
        << QStringLiteral("Άλφα") << QStringLiteral("Βλφα") << false;
    QTest::newRow("other letter") << QStringLiteral("ΠΑΠΑ") << QStringLiteral("ΠΑΠΠΑ") << false;
    QTest::newRow("trailing blank") << QStringLiteral("ΠΑΠΑ") << QStringLiteral("ΠΑΠΑ ") << false;
    QTest::newRow("phone exact") << QStringLiteral("2101234567") << QStringLiteral("210123456")
                                 << false;
}

void tst_greektext::equality()
{
    QFETCH(QString, stored);
    QFETCH(QString, searched);
    QFETCH(bool, found);
    addCard(stored);
    QCOMPARE(surnamesWhere(QStringLiteral("επωνυμο = ?"), searched),
             found ? QStringList{stored} : QStringList{});
    // Also where the index on the column is used, and through the collation by name.
    QCOMPARE(surnamesWhere(QStringLiteral("? = επωνυμο COLLATE GREEK"), searched),
             found ? QStringList{stored} : QStringList{});
}

void tst_greektext::like_data()
{
    // mode: "pattern" binds the text as a pattern; "prefix" and "contains" treat it as a
    // search value (Database::likePrefix / likeContains) with ESCAPE.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("found");
    const QString P = QStringLiteral("pattern"), B = QStringLiteral("prefix"),
                  C = QStringLiteral("contains");
    QTest::newRow("prefix any case")
        << QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΣ") << P << QStringLiteral("παπ%") << true;
    QTest::newRow("accented pattern")
        << QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΣ") << P << QStringLiteral("Παπαδόπουλος") << true;
    QTest::newRow("inner") << QStringLiteral("Παπαδόπουλος") << P << QStringLiteral("%ΔΟΠ%")
                           << true;
    QTest::newRow("underscore wildcard")
        << QStringLiteral("ΠΑΠΑ") << P << QStringLiteral("π_πα") << true;
    QTest::newRow("no match") << QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΣ") << P << QStringLiteral("παπ")
                              << false;
    // A run wildcard that must step back over a dropped accent mark.
    QTest::newRow("decomposed, backtracked")
        << QStringLiteral("Παπα\u0301παδόπουλος") << P << QStringLiteral("%ΑΠΑΔ%") << true;
    QTest::newRow("decomposed, no match")
        << QStringLiteral("Παπα\u0301παδόπουλος") << P << QStringLiteral("%ΑΠΑΠΑΠ%") << false;
    QTest::newRow("final sigma") << QStringLiteral("Νικολάου Σοφός") << P
                                 << QStringLiteral("%σοφοσ") << true;
    QTest::newRow("value prefix") << QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΣ") << B << QStringLiteral("Παπα")
                                  << true;
    // In value modes, % and _ are escaped: "50%" matches only a literal 50%, never "500".
    QTest::newRow("value % literal")
        << QStringLiteral("Έκπτωση 50% τώρα") << C << QStringLiteral("50%") << true;
    QTest::newRow("value % not wildcard")
        << QStringLiteral("500 τεμάχια") << C << QStringLiteral("50%") << false;
    QTest::newRow("value _ literal") << QStringLiteral("a_b") << C << QStringLiteral("a_b") << true;
    QTest::newRow("value _ not wildcard")
        << QStringLiteral("axb") << C << QStringLiteral("a_b") << false;
    // The backslash is the escape character and gets escaped itself; the prefix still matches
    // regardless of case.
    QTest::newRow("value backslash")
        << QStringLiteral("c:\\dir\\x") << B << QStringLiteral("C:\\DIR\\") << true;
}

void tst_greektext::like()
{
    QFETCH(QString, stored);
    QFETCH(QString, mode);
    QFETCH(QString, text);
    QFETCH(bool, found);
    addCard(stored);
    // An unrelated card makes a LIKE that matches everything return two rows, which fails the
    // comparison.
    addCard(QStringLiteral("Άσχετος"));
    QStringList got;
    if (mode == QLatin1String("pattern"))
        got = surnamesWhere(QStringLiteral("επωνυμο LIKE ?"), text);
    else
        got = surnamesWhere(QStringLiteral("επωνυμο LIKE ? ESCAPE '\\'"),
                            mode == QLatin1String("prefix") ? Database::likePrefix(text)
                                                            : Database::likeContains(text));
    QCOMPARE(got, found ? QStringList{stored} : QStringList{});
}

void tst_greektext::likeEscapeClause()
{
    // One statement run again with another pattern and escape: each run matches its own.
    addCard(QStringLiteral("Παπαδόπουλος"));
    addCard(QStringLiteral("Σοφός_Α"));
    QSqlQuery again(m_data->main());
    // A single prepared statement is bound again for each run, so a pattern or escape cached from
    // an earlier run would give a wrong answer.
    QVERIFY(again.prepare(QStringLiteral("SELECT επωνυμο FROM Cards WHERE επωνυμο LIKE ? ESCAPE ? "
                                         "ORDER BY code")));
    const auto run = [&again](const QString &pattern, const QString &escape) {
        again.bindValue(0, pattern);
        again.bindValue(1, escape);
        QStringList got;
        if (again.exec())
            while (again.next())
                got << again.value(0).toString();
        return got;
    };
    QCOMPARE(run(QStringLiteral("παπ%"), QStringLiteral("\\")),
             QStringList{QStringLiteral("Παπαδόπουλος")});
    QCOMPARE(run(QStringLiteral("%σοφ%"), QStringLiteral("\\")),
             QStringList{QStringLiteral("Σοφός_Α")});
    // With '!' as escape, "!_" is a literal underscore; ς folds to Σ and α to Α, so the pattern
    // matches "Σοφός_Α". With a backslash as escape, '!' is literal and nothing matches.
    QCOMPARE(run(QStringLiteral("%ς!_α"), QStringLiteral("!")),
             QStringList{QStringLiteral("Σοφός_Α")});
    QCOMPARE(run(QStringLiteral("%ς!_α"), QStringLiteral("\\")), QStringList{});
    // The same pattern with an escape that changes from row to row.
    QSqlQuery perRow(m_data->main());
    // Only the '!' row qualifies: with '#' as escape, the pattern needs a literal '!', which the
    // text lacks.
    QVERIFY(perRow.exec(QStringLiteral("SELECT column1 FROM (VALUES ('!'), ('#')) "
                                       "WHERE 'Σοφός_Α' LIKE '%ς!_α' ESCAPE column1")));
    QStringList escapes;
    while (perRow.next())
        escapes << perRow.value(0).toString();
    QCOMPARE(escapes, QStringList{QStringLiteral("!")});
    // The cards are removed so the NULL check below sees only the row it inserts.
    QVERIFY(m_data->exec(QStringLiteral("DELETE FROM Cards")));

    // Each %, _ and backslash gets a backslash in front. likePrefix adds a trailing %, and
    // likeContains wraps the text in %…%, giving "%%" for an empty string.
    QCOMPARE(Database::likeEscaped(QStringLiteral("a%b_c\\d")), QStringLiteral("a\\%b\\_c\\\\d"));
    QCOMPARE(Database::likePrefix(QStringLiteral("Πα")), QStringLiteral("Πα%"));
    QCOMPARE(Database::likeContains(QString()), QStringLiteral("%%"));
    // NULL never matches, and a bad ESCAPE is an error, not a silent match.
    QVERIFY(m_data->exec(QStringLiteral("INSERT INTO Cards (ονομα) VALUES ('x')")));
    QCOMPARE(surnamesWhere(QStringLiteral("επωνυμο LIKE ?"), QStringLiteral("%")), QStringList{});
    QSqlQuery q(m_data->main());
    // An ESCAPE of two characters must make the statement fail.
    QVERIFY(!q.exec(QStringLiteral("SELECT 'a' LIKE 'a' ESCAPE 'ab'")));
}

void tst_greektext::orderBy()
{
    const QStringList inserted{QStringLiteral("Ωμέγα"),  QStringLiteral("όμικρον"),
                               QStringLiteral("Άλφα"),   QStringLiteral("ΑΒΓΟ"),
                               QStringLiteral("Ζήτα"),   QStringLiteral("αγκυρα"),
                               QStringLiteral("Αλέξης"), QStringLiteral("ΑΛΕΞΙΟΥ")};
    for (const QString &s : inserted)
        addCard(s);
    QSqlQuery q(m_data->main());
    QVERIFY(q.exec(QStringLiteral("SELECT επωνυμο FROM Cards ORDER BY επωνυμο")));
    QStringList got;
    while (q.next())
        got << q.value(0).toString();
    // Order ignores case and tonos: ΑΒΓΟ before αγκυρα because Β precedes Γ, and Αλέξης before
    // ΑΛΕΞΙΟΥ because Η precedes Ι once both fold to ΑΛΕΞ. Άλφα follows because Φ comes after Ε.
    const QStringList expected{QStringLiteral("ΑΒΓΟ"),    QStringLiteral("αγκυρα"),
                               QStringLiteral("Αλέξης"),  QStringLiteral("ΑΛΕΞΙΟΥ"),
                               QStringLiteral("Άλφα"),    QStringLiteral("Ζήτα"),
                               QStringLiteral("όμικρον"), QStringLiteral("Ωμέγα")};
    QCOMPARE(got, expected);
    // The same order in C++ (lists sorted outside SQL).
    QStringList sorted = inserted;
    // GreekText::compare must give the same order as ORDER BY, so lists sorted in C++ and in SQL
    // agree.
    std::sort(sorted.begin(), sorted.end(),
              [](const QString &a, const QString &b) { return GreekText::compare(a, b) < 0; });
    QCOMPARE(sorted, expected);
}

void tst_greektext::upperLower_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariant>("expected");
    // upper and lower both drop accents; upper also turns ς into Σ.
    QTest::newRow("upper") << QStringLiteral("SELECT upper('Παπά ς')")
                           << QVariant(QStringLiteral("ΠΑΠΑ Σ"));
    QTest::newRow("lower") << QStringLiteral("SELECT lower('ΆΛΦΑ Café')")
                           << QVariant(QStringLiteral("αλφα cafe"));
    // NULL stays NULL, read here as 1, and a number is upper-cased as its text.
    QTest::newRow("upper null") << QStringLiteral("SELECT upper(NULL) IS NULL") << QVariant(1);
    QTest::newRow("upper number") << QStringLiteral("SELECT upper(12)")
                                  << QVariant(QStringLiteral("12"));
}

void tst_greektext::upperLower()
{
    QFETCH(QString, sql);
    QFETCH(QVariant, expected);
    const QVariant v = m_data->scalar(sql);
    // Both sides are compared as strings, so the integer 1 and the text "1" compare equal.
    QCOMPARE(v.toString(), expected.toString());
}

void tst_greektext::usersConnection()
{
    // User names are looked up without regard to case or accents.
    QSqlQuery q(m_data->users());
    // The users file is a separate connection, and it must compare names the same way as the main
    // file.
    QVERIFY(q.exec(QStringLiteral(
        "INSERT INTO users (UserName, Password, \"Group\") VALUES ('Μαρία', '', 2)")));
    q.prepare(QStringLiteral("SELECT count(*) FROM users WHERE UserName = ?"));
    q.addBindValue(QStringLiteral("ΜΑΡΙΑ"));
    QVERIFY(q.exec() && q.next());
    QCOMPARE(q.value(0).toInt(), 1);
}

QTEST_GUILESS_MAIN(tst_greektext)
#include "tst_greektext.moc"
