/*
 * Tests the card field-definition window (frmFields) and the movement one (frmFields1). Both edit
 * the single CustomFields row with id 1: text boxes hold captions, and check boxes hold flags
 * stored as 0 or 1. captionBoxes and flagBoxes map each control name to its column. Each test
 * seeds values through SQL from these tables and reads them back after the Command1_1 save button.
 * Together they check round trips per box, NULL handling, that neither window touches the other's
 * columns, that closing without saving writes nothing, and that a failed load makes the next save
 * fail without writing.
 */
#include "FieldsFixture.h"
#include "data/CustomFields.h"
#include "fields/frmCombos.h"
#include "fields/frmFields.h"
#include "fields/frmFields1.h"
#include "session/ErrorBox.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

// The card and movement field definition windows: every box bound to its own column, and
// each window writing its own columns only.
class tst_fieldwindows : public QObject
{
    Q_OBJECT

public:
    // Selects which of the two windows a data row drives.
    enum Which { Card, Movement };

private slots:
    void init();
    void cleanup();

    void captionsRoundTripPerBox_data();
    void captionsRoundTripPerBox();
    void flagRoundTripPerBox_data();
    void flagRoundTripPerBox();
    void nullReadsEmptyAndSavesEmptyText();
    void eachWindowWritesOnlyItsColumns_data();
    void eachWindowWritesOnlyItsColumns();
    void closingWithoutSavingStoresNothing();
    void listButtonsOpenTheirValues();
    void bothWindowsShareTheirPlace();
    void tabOrderFollowsTheRows();
    void missingRowIsReportedAndNotCreated();
    void failedLoadNeverWritesOverTheRow_data();
    void failedLoadNeverWritesOverTheRow();

private:
    // Pairs an object name in the window with the CustomFields column that control edits.
    struct Box
    {
        const char *control;
        QString column;
    };
    static QList<Box> captionBoxes(Which which);
    static QList<Box> flagBoxes(Which which);
    static QWidget *open(Which which);
    // Reads row id 1 as a map from column name to value. It returns an empty map when the query
    // fails or the row is absent.
    QVariantMap row();

    std::unique_ptr<FieldsFixture> m_fx;
};

// Registers Which with the meta-type system so it can serve as a QTest data column.
Q_DECLARE_METATYPE(tst_fieldwindows::Which)

void tst_fieldwindows::init()
{
    m_fx = std::make_unique<FieldsFixture>();
}

void tst_fieldwindows::cleanup()
{
    m_fx.reset();
}

// Which box edits which column, as the windows lay them out: the list, free-text and
// movement rows count their control indexes down.
QList<tst_fieldwindows::Box> tst_fieldwindows::captionBoxes(Which which)
{
    // The movement window has two text and four number captions, named from the high end of each
    // control array. For example, Text1_19 edits FIELdcharh1 and Text2_8 edits FieldNumh4.
    if (which == Movement)
        return {{"Text1_19", "FIELdcharh1"}, {"Text1_18", "FIELdcharh2"},
                {"Text2_11", "FieldNumh1"},  {"Text2_10", "FieldNumh2"},
                {"Text2_9", "FieldNumh3"},   {"Text2_8", "FieldNumh4"}};
    QList<Box> b;
    const char *text1[] = {"Text1_0", "Text1_1", "Text1_2", "Text1_3", "Text1_4",
                           "Text1_5", "Text1_6", "Text1_7", "Text1_8", "Text1_9"};
    for (int i = 0; i < 10; ++i)
        b.append({text1[i], QStringLiteral("FIELdchar%1").arg(i + 1)});
    const char *text2[] = {"Text2_0", "Text2_1", "Text2_2", "Text2_3", "Text2_4", "Text2_5"};
    for (int i = 0; i < 6; ++i)
        b.append({text2[i], QStringLiteral("FIELdnum%1").arg(i + 1)});
    // The memo columns run backwards through the controls, so Memo1 is Text2_11 and Memo6 is
    // Text2_6.
    const char *memo[] = {"Text2_11", "Text2_10", "Text2_9", "Text2_8", "Text2_7", "Text2_6"};
    for (int i = 0; i < 6; ++i)
        b.append({memo[i], QStringLiteral("Memo%1").arg(i + 1)});
    const char *dates[] = {"Text3_0", "Text3_1", "Text3_2", "Text3_3"};
    // The list captions also count down: FieldCombo1 is Text3_7 and FieldCombo4 is Text3_4. They
    // are interleaved with the dates in the returned list.
    const char *lists[] = {"Text3_7", "Text3_6", "Text3_5", "Text3_4"};
    for (int i = 0; i < 4; ++i) {
        b.append({dates[i], QStringLiteral("FIELddate%1").arg(i + 1)});
        b.append({lists[i], QStringLiteral("FieldCombo%1").arg(i + 1)});
    }
    // The yes/no captions start at Text4_1, not Text4_0. The card's total is 10 + 6 + 6 + 8 + 8 =
    // 38 caption boxes.
    const char *yes[] = {"Text4_1", "Text4_2", "Text4_3", "Text4_4",
                         "Text4_5", "Text4_6", "Text4_7", "Text4_8"};
    for (int i = 0; i < 8; ++i)
        b.append({yes[i], QStringLiteral("FieldYes%1").arg(i + 1)});
    return b;
}

QList<tst_fieldwindows::Box> tst_fieldwindows::flagBoxes(Which which)
{
    // Each flag box shares its caption box's index, such as Check1_19 beside Text1_19. The memos
    // have no flag, so the card has 10 + 6 + 8 + 8 = 32 flag boxes and the movement window has 6.
    if (which == Movement)
        return {{"Check1_19", "fch1"}, {"Check1_18", "fch2"}, {"Check2_11", "fnh1"},
                {"Check2_10", "fnh2"}, {"Check2_9", "fnh3"},  {"Check2_8", "fnh4"}};
    QList<Box> b;
    const char *c1[] = {"Check1_0", "Check1_1", "Check1_2", "Check1_3", "Check1_4",
                        "Check1_5", "Check1_6", "Check1_7", "Check1_8", "Check1_9"};
    for (int i = 0; i < 10; ++i)
        b.append({c1[i], QStringLiteral("fc%1").arg(i + 1)});
    const char *c2[] = {"Check2_0", "Check2_1", "Check2_2", "Check2_3", "Check2_4", "Check2_5"};
    for (int i = 0; i < 6; ++i)
        b.append({c2[i], QStringLiteral("fn%1").arg(i + 1)});
    const char *dates[] = {"Check3_0", "Check3_1", "Check3_2", "Check3_3"};
    const char *lists[] = {"Check3_7", "Check3_6", "Check3_5", "Check3_4"};
    for (int i = 0; i < 4; ++i) {
        b.append({dates[i], QStringLiteral("fd%1").arg(i + 1)});
        b.append({lists[i], QStringLiteral("fcb%1").arg(i + 1)});
    }
    const char *c4[] = {"Check4_1", "Check4_2", "Check4_3", "Check4_4",
                        "Check4_5", "Check4_6", "Check4_7", "Check4_8"};
    for (int i = 0; i < 8; ++i)
        b.append({c4[i], QStringLiteral("fy%1").arg(i + 1)});
    return b;
}

QWidget *tst_fieldwindows::open(Which which)
{
    if (which == Card)
        return frmFields::bringForward();
    return frmFields1::bringForward();
}

QVariantMap tst_fieldwindows::row()
{
    QSqlQuery q(m_fx->data().main());
    if (!q.exec(QStringLiteral("SELECT * FROM CustomFields WHERE id = 1")) || !q.next())
        return {};
    QVariantMap out;
    const QSqlRecord r = q.record();
    for (int i = 0; i < r.count(); ++i)
        out.insert(r.fieldName(i), r.value(i));
    return out;
}

void tst_fieldwindows::captionsRoundTripPerBox_data()
{
    QTest::addColumn<Which>("which");
    QTest::newRow("card") << Card;
    QTest::newRow("movement") << Movement;
}

void tst_fieldwindows::captionsRoundTripPerBox()
{
    QFETCH(Which, which);
    // Each column is seeded with a text naming that column. A box bound to the wrong column would
    // therefore show another column's name, and the comparison would point straight at it.
    const QList<Box> boxes = captionBoxes(which);
    // Loading: each box shows its own column.
    for (const Box &b : boxes)
        QVERIFY(m_fx->exec(QStringLiteral("UPDATE CustomFields SET %1 = ?").arg(b.column),
                           {QStringLiteral("στο ") + b.column}));
    QWidget *w = open(which);
    for (const Box &b : boxes) {
        auto *t = w->findChild<QLineEdit *>(QString::fromLatin1(b.control));
        QVERIFY2(t, b.control);
        QCOMPARE(t->text(), QStringLiteral("στο ") + b.column);
    }
    // Saving: each box's own text lands in its own column, exactly as typed.
    for (const Box &b : boxes)
        w->findChild<QLineEdit *>(QString::fromLatin1(b.control))
            ->setText(QStringLiteral(" από %1 ").arg(QString::fromLatin1(b.control)));
    // Command1_1 is the save button in both windows. The row is read back right after the click,
    // so the save has finished by then.
    w->findChild<QPushButton *>(QStringLiteral("Command1_1"))->click();
    const QVariantMap r = row();
    for (const Box &b : boxes)
        QCOMPARE(r.value(b.column).toString(),
                 QStringLiteral(" από %1 ").arg(QString::fromLatin1(b.control)));
}

void tst_fieldwindows::flagRoundTripPerBox_data()
{
    QTest::addColumn<Which>("which");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("column");
    for (Which which : {Card, Movement})
        for (const Box &b : flagBoxes(which))
            QTest::newRow(b.control + QByteArray(which == Card ? " card" : " movement"))
                << which << QString::fromLatin1(b.control) << b.column;
}

void tst_fieldwindows::flagRoundTripPerBox()
{
    QFETCH(Which, which);
    QFETCH(QString, control);
    QFETCH(QString, column);
    const QList<Box> boxes = flagBoxes(which);
    // Exactly one flag is 1 in the database, so a box that shows as ticked can only be bound to
    // that column.
    for (const Box &b : boxes)
        QVERIFY(m_fx->exec(QStringLiteral("UPDATE CustomFields SET %1 = ?").arg(b.column),
                           {b.column == column ? 1 : 0}));

    QWidget *w = open(which);
    for (const Box &b : boxes) {
        auto *c = w->findChild<QCheckBox *>(QString::fromLatin1(b.control));
        QVERIFY2(c, b.control);
        QCOMPARE(c->isChecked(), QString::fromLatin1(b.control) == control);
        // Every box is then cleared, so the save below depends only on the one box ticked
        // afterwards.
        c->setChecked(false);
    }
    // Cleared in the database, then ticked in the box alone.
    QVERIFY(m_fx->exec(QStringLiteral("UPDATE CustomFields SET %1 = 0").arg(column)));
    w->findChild<QCheckBox *>(control)->setChecked(true);
    w->findChild<QPushButton *>(QStringLiteral("Command1_1"))->click();
    // Every other flag must read 0 after the save, so ticking one box set no other column.
    const QVariantMap r = row();
    for (const Box &b : boxes)
        QCOMPARE(r.value(b.column).toInt(), b.column == column ? 1 : 0);
}

void tst_fieldwindows::nullReadsEmptyAndSavesEmptyText()
{
    // Sets to NULL a card number caption and its flag, a memo, and the movement window's second
    // number caption and flag.
    QVERIFY(m_fx->exec(QStringLiteral("UPDATE CustomFields SET FIELdnum3 = NULL, fn3 = NULL, "
                                      "Memo2 = NULL, FieldNumh2 = NULL, fnh2 = NULL")));
    QWidget *card = open(Card);
    QCOMPARE(card->findChild<QLineEdit *>(QStringLiteral("Text2_2"))->text(), QString());
    QVERIFY(!card->findChild<QCheckBox *>(QStringLiteral("Check2_2"))->isChecked());
    // An emptied caption is stored as an empty text too.
    card->findChild<QLineEdit *>(QStringLiteral("Text1_0"))->clear();
    card->findChild<QPushButton *>(QStringLiteral("Command1_1"))->click();
    QWidget *mov = open(Movement);
    QCOMPARE(mov->findChild<QLineEdit *>(QStringLiteral("Text2_10"))->text(), QString());
    mov->findChild<QPushButton *>(QStringLiteral("Command1_1"))->click();

    // Both windows have saved, so each column, whether it held NULL or was cleared in a box, must
    // now hold a value. typeof checks in SQL itself that the stored value is not NULL.
    for (const char *col : {"FIELdnum3", "Memo2", "FIELdchar1", "FieldNumh2", "fn3", "fnh2"}) {
        const QVariant v = m_fx->data().scalar(
            QStringLiteral("SELECT %1 FROM CustomFields WHERE id = 1").arg(QLatin1String(col)));
        QVERIFY2(!v.isNull(), col);
        // Either an empty text or a numeric 0 is accepted, since the list mixes text captions and
        // integer flags.
        QVERIFY2(v.toString() == QString() || v.toInt() == 0, col);
        const QVariant kind =
            m_fx->data().scalar(QStringLiteral("SELECT typeof(%1) FROM CustomFields WHERE id = 1")
                                    .arg(QLatin1String(col)));
        QVERIFY2(kind.toString() != QStringLiteral("null"), col);
    }
}

void tst_fieldwindows::eachWindowWritesOnlyItsColumns_data()
{
    QTest::addColumn<Which>("which");
    QTest::newRow("card window") << Card;
    QTest::newRow("movement window") << Movement;
}

void tst_fieldwindows::eachWindowWritesOnlyItsColumns()
{
    QFETCH(Which, which);
    // fnph5 appears in neither window's box tables, so it must come through the save unchanged,
    // like every other column outside this window's list.
    QVERIFY(m_fx->exec(QStringLiteral("UPDATE CustomFields SET fnph5 = 'hash'")));
    // The twin window is open with unsaved edits at the same time.
    QWidget *other = open(which == Card ? Movement : Card);
    // Every text box of the twin window gets the same unwanted text. None of it may reach the row
    // when the other window saves.
    for (QLineEdit *t : other->findChildren<QLineEdit *>())
        t->setText(QStringLiteral("ανεπιθύμητο"));
    const QVariantMap before = row();
    // The row has 84 columns, so a change in the table's width fails here before the per-column
    // comparison.
    QCOMPARE(before.size(), 84);

    QWidget *w = open(which);
    QStringList mine;
    for (const Box &b : captionBoxes(which)) {
        w->findChild<QLineEdit *>(QString::fromLatin1(b.control))->setText(QStringLiteral("νέο"));
        mine << b.column;
    }
    for (const Box &b : flagBoxes(which)) {
        w->findChild<QCheckBox *>(QString::fromLatin1(b.control))->setChecked(true);
        mine << b.column;
    }
    // The counts are 70 = 38 captions + 32 flags for the card, and 12 = 6 + 6 for the movement
    // window.
    QCOMPARE(mine.size(), which == Card ? 70 : 12);
    w->findChild<QPushButton *>(QStringLiteral("Command1_1"))->click();
    // A successful save closes the window. The loop waits until its instance is gone before
    // reading the row.
    QTRY_VERIFY(!(which == Card ? static_cast<QWidget *>(frmFields::instance())
                                : static_cast<QWidget *>(frmFields1::instance())));

    const QVariantMap after = row();
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        // Column names are compared without case because SQLite treats column names
        // case-insensitively. Columns of this window must hold νέο or 1; every other column,
        // including the twin window's, must equal its value from before.
        if (mine.contains(it.key(), Qt::CaseInsensitive))
            QVERIFY2(after.value(it.key()) == QVariant(QStringLiteral("νέο")) ||
                         after.value(it.key()).toInt() == 1,
                     qPrintable(it.key()));
        else
            QVERIFY2(after.value(it.key()) == it.value(), qPrintable(it.key()));
    }
}

void tst_fieldwindows::closingWithoutSavingStoresNothing()
{
    const QVariantMap before = row();
    QWidget *w = open(Card);
    // Text3_7 and Check3_7 edit FieldCombo1 and fcb1. Closing without the save button must leave
    // the whole row as it was.
    w->findChild<QLineEdit *>(QStringLiteral("Text3_7"))->setText(QStringLiteral("Χώρα"));
    w->findChild<QCheckBox *>(QStringLiteral("Check3_7"))->setChecked(true);
    QVERIFY(w->close());
    QCOMPARE(row(), before);
}

void tst_fieldwindows::listButtonsOpenTheirValues()
{
    // Values are added to lists 1 and 3. cmdCombo_k opens list k + 1, so cmdCombo_0 shows list 1
    // and cmdCombo_2 shows list 3.
    m_fx->addValue(1, QStringLiteral("Α"));
    m_fx->addValue(3, QStringLiteral("Γ"));
    QWidget *w = open(Card);
    const QVariantMap before = row();
    w->findChild<QPushButton *>(QStringLiteral("cmdCombo_0"))->click();
    QVERIFY(frmCombos::instance());
    QCOMPARE(frmCombos::instance()->windowTitle(), QStringLiteral("Τιμές λίστας 1"));
    // After the second click, the value window's title, the global gComboTable and its table() all
    // name list 3.
    w->findChild<QPushButton *>(QStringLiteral("cmdCombo_2"))->click();
    QCOMPARE(frmCombos::instance()->windowTitle(), QStringLiteral("Τιμές λίστας 3"));
    QCOMPARE(gComboTable, QStringLiteral("Combo3"));
    QCOMPARE(frmCombos::instance()->table(), ListStore::Table::Combo3);
    // The field window stays open, and opening the value lists wrote nothing to CustomFields.
    QVERIFY(frmFields::instance());
    QCOMPARE(row(), before);
}

void tst_fieldwindows::bothWindowsShareTheirPlace()
{
    QWidget *mov = open(Movement);
    // The move to 100, 40 is stored on close as 1500 and 600, fifteen times each. The card window
    // reads the same keys and opens at the same place.
    mov->move(100, 40);
    QVERIFY(mov->close());
    QCOMPARE(m_fx->setting(QStringLiteral("FieldsLeft")), QStringLiteral("1500"));
    QCOMPARE(m_fx->setting(QStringLiteral("FieldsTop")), QStringLiteral("600"));
    QWidget *card = open(Card);
    QCOMPARE(card->pos(), QPoint(100, 40));
}

void tst_fieldwindows::tabOrderFollowsTheRows()
{
    QWidget *w = open(Card);
    // The next control that the Tab key reaches.
    const auto next = [w](const char *name) {
        QWidget *c = w->findChild<QWidget *>(QString::fromLatin1(name))->nextInFocusChain();
        // Skips controls that take no Tab focus, so the lambda returns the next control a Tab
        // press would actually reach.
        while (!(c->focusPolicy() & Qt::TabFocus))
            c = c->nextInFocusChain();
        return c->objectName();
    };
    // The Tab order runs across each row, caption then flag, through these groups in turn: the
    // text rows, the yes/no rows, the numbers, the dates, the lists and their buttons, then the
    // memos and the save button.
    QCOMPARE(next("Text1_0"), QStringLiteral("Check1_0"));
    QCOMPARE(next("Check1_9"), QStringLiteral("Text4_1"));
    QCOMPARE(next("Check4_8"), QStringLiteral("Text2_0"));
    QCOMPARE(next("Check2_5"), QStringLiteral("Text3_0"));
    QCOMPARE(next("Check3_3"), QStringLiteral("Text3_7"));
    QCOMPARE(next("Check3_7"), QStringLiteral("cmdCombo_0"));
    QCOMPARE(next("cmdCombo_3"), QStringLiteral("Text2_11"));
    QCOMPARE(next("Text2_6"), QStringLiteral("Command1_1"));
}

void tst_fieldwindows::missingRowIsReportedAndNotCreated()
{
    // With the row gone, opening the window reports a read error, and saving afterwards must not
    // insert a new row.
    QVERIFY(m_fx->exec(QStringLiteral("DELETE FROM CustomFields")));
    QWidget *w = open(Card);
    // The load raises exactly one message, and it is critical.
    QCOMPARE(m_fx->ui().messages().size(), 1);
    QVERIFY(m_fx->ui().lastMessage().text.startsWith(
        QStringLiteral("Πρόβλημα κατά την ανάκτηση των δεμένων! ")));
    QCOMPARE(m_fx->ui().lastMessage().icon, MsgIcon::Critical);
    QCOMPARE(m_fx->ui().lastMessage().title, QStringLiteral("Μήνυμα λάθους"));
    w->findChild<QLineEdit *>(QStringLiteral("Text1_0"))->setText(QStringLiteral("Κάτι"));
    w->findChild<QPushButton *>(QStringLiteral("Command1_1"))->click();
    // The failed save keeps the window and the edits; no row appears.
    QCOMPARE(m_fx->ui().messages().size(), 2);
    QVERIFY(m_fx->ui().lastMessage().text.startsWith(
        QStringLiteral("Πρόβλημα κατά την αποθήκευση των δεμένων! ")));
    QVERIFY(frmFields::instance() && frmFields::instance()->isVisible());
    QCOMPARE(m_fx->data().scalar(QStringLiteral("SELECT count(*) FROM CustomFields")).toInt(), 0);
}

void tst_fieldwindows::failedLoadNeverWritesOverTheRow_data()
{
    QTest::addColumn<Which>("which");
    QTest::addColumn<QString>("hide");
    QTest::addColumn<QString>("restore");
    // Renaming hides the whole table, so the window's load query fails. renamedBack restores the
    // table under its name.
    const QString renamed = QStringLiteral("ALTER TABLE CustomFields RENAME TO CustomFieldsAway");
    const QString renamedBack =
        QStringLiteral("ALTER TABLE CustomFieldsAway RENAME TO CustomFields");
    // Copies the row aside into Kept and empties CustomFields, so the load finds the table but no
    // row. putBack copies it in again.
    const QString removed = QStringLiteral("CREATE TABLE Kept AS SELECT * FROM CustomFields; "
                                           "DELETE FROM CustomFields");
    const QString putBack = QStringLiteral("INSERT INTO CustomFields SELECT * FROM Kept");
    for (Which which : {Card, Movement}) {
        const QByteArray tag = which == Card ? "card" : "movement";
        QTest::newRow(tag + " table renamed") << which << renamed << renamedBack;
        QTest::newRow(tag + " row missing") << which << removed << putBack;
    }
}

void tst_fieldwindows::failedLoadNeverWritesOverTheRow()
{
    QFETCH(Which, which);
    QFETCH(QString, hide);
    QFETCH(QString, restore);
    const QList<Box> captions = captionBoxes(which);
    const QList<Box> flags = flagBoxes(which);
    for (const Box &b : captions)
        QVERIFY(m_fx->exec(QStringLiteral("UPDATE CustomFields SET %1 = ?").arg(b.column),
                           {QStringLiteral("στο ") + b.column}));
    for (const Box &b : flags)
        QVERIFY(m_fx->exec(QStringLiteral("UPDATE CustomFields SET %1 = 1").arg(b.column)));
    const QVariantMap before = row();

    // The removed case joins two statements with "; ". They are split and run one at a time.
    for (const QString &sql : hide.split(QStringLiteral("; ")))
        QVERIFY(m_fx->exec(sql));
    QWidget *w = open(which);
    // The failed load raises one message, which opens with the text for the Read situation.
    QCOMPARE(m_fx->ui().messages().size(), 1);
    QVERIFY(m_fx->ui().lastMessage().text.startsWith(
        ErrorBox::situationText(ErrorBox::Situation::Read)));
    // The row is restored before the save. Only the window's record of the failed load can then
    // stop the save from writing its unloaded boxes over the seeded values.
    QVERIFY(m_fx->exec(restore));

    w->findChild<QLineEdit *>(QString::fromLatin1(captions.first().control))
        ->setText(QStringLiteral("Κάτι"));
    w->findChild<QPushButton *>(QStringLiteral("Command1_1"))->click();
    // Refused: reported as a failed save, the window stays, the row keeps every value.
    QCOMPARE(m_fx->ui().messages().size(), 2);
    QVERIFY(m_fx->ui().lastMessage().text.startsWith(
        ErrorBox::situationText(ErrorBox::Situation::Save)));
    QCOMPARE(m_fx->ui().lastMessage().icon, MsgIcon::Critical);
    QCOMPARE(m_fx->ui().lastMessage().title, QStringLiteral("Μήνυμα λάθους"));
    QVERIFY(w->isVisible());
    // Every seeded caption and flag is still in place, so nothing from the window reached the row.
    QCOMPARE(row(), before);
}

QTEST_MAIN(tst_fieldwindows)
#include "tst_fieldwindows.moc"
