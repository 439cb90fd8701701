// Every saved card column through the card window: typed into its control, saved, read back
// from the row. Driven by the field table, so a new column is covered when it is added.
#include "CardFixture.h"

#include "cards/frmAddress.h"
#include "data/CardFields.h"
#include "platform/DateBox.h"
#include "session/MainMod.h"
#include "support/Support.h"
#include "support/TestHome.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <memory>

// Owns the test home and data in unique_ptrs. The window is held in a QPointer, which turns null
// if the window is destroyed elsewhere, so cleanup can always delete it.
class tst_cardroundtrip : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void everySavedColumnRoundTrips();

private:
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<TestData> m_data;
    QPointer<frmAddress> m_window;
};

// The clock is fixed at 15 March 2026, 10:30, which sets the year a chosen name day is stored in.
// The globals point the window at the test data with users off. Categories 4 and 5 give the
// category list its choices, and the NameDay row gives 15 August, whose year is ignored.
void tst_cardroundtrip::init()
{
    m_home = std::make_unique<TestHome>();
    m_home->ui().setNow(QDateTime(QDate(2026, 3, 15), QTime(10, 30)));
    m_data = std::make_unique<TestData>();
    QVERIFY2(m_data->ok(), qPrintable(m_data->error()));
    MainMod::gDataPath = m_data->folder();
    MainMod::gUsersOn = false;
    MainMod::gUserGroup = 0;
    CardFixture::clearLookups(*m_data);
    m_data->exec(QStringLiteral("INSERT INTO CardKategory (Code, Description, payable) "
                                "VALUES (4, 'Πελάτης', 0), (5, 'Προμηθευτής', 0)"));
    m_data->exec(QStringLiteral("INSERT INTO NameDay (onoma, hmera) VALUES (?, '2000-08-15')"),
                 {QStringLiteral("Μαρία")});
}

// Tears down in reverse order of creation: the window first, while its data still exists. Then any
// failure recorded by the test home fails the test, and only then are the data and the home
// released.
void tst_cardroundtrip::cleanup()
{
    delete m_window;
    QVERIFY2(m_home->ui().failures().isEmpty(), qPrintable(m_home->ui().failures().join('\n')));
    m_data.reset();
    m_home.reset();
}

namespace {

// Key by key, as typed, into an emptied box.
void type(QWidget *box, const QString &text)
{
    // Sends a press and a release for each character, with its text and no key code. The box thus
    // receives the input the way keystrokes arrive, instead of through setText.
    for (const QChar c : text) {
        QTest::sendKeyEvent(QTest::Press, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

} // namespace

// CardAddNew puts the window into adding mode, checked by OnAdd. After CardSave, OnAdd is false
// and NowCode holds the new row's code.
void tst_cardroundtrip::everySavedColumnRoundTrips()
{
    m_window = new frmAddress;
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    m_window->CardAddNew();
    QVERIFY(m_window->OnAdd());

    using CardFields::Kind;
    QVariantMap expected;
    int i = 0;
    // Fields never saved or without a control are skipped. i counts only the fields used, so each
    // gets its own value.
    for (const CardFields::Field &f : CardFields::all()) {
        if (f.saved == CardFields::Saved::Never || f.control.isEmpty())
            continue;
        ++i;
        auto *w = m_window->findChild<QWidget *>(f.control);
        QVERIFY2(w, qPrintable(f.control));
        if (auto *date = qobject_cast<DateBox *>(w)) {
            // The day is i % 28 + 1, always between 1 and 28 and two digits wide. For example, i =
            // 30 gives "03/03/2001", stored as "2001-03-03".
            date->setText(QStringLiteral("%1/03/2001").arg(i % 28 + 1, 2, 10, QLatin1Char('0')));
            expected[f.column] =
                QStringLiteral("2001-03-%1").arg(i % 28 + 1, 2, 10, QLatin1Char('0'));
        } else if (auto *box = qobject_cast<QLineEdit *>(w)) {
            box->clear();
            // A number field whose empty-record value is not a double is an integer, so it is
            // typed as i. Other numbers and amounts are typed with a decimal comma: i = 7 gives
            // "7,25" and expects 7.25.
            if (f.kind == Kind::Number && f.value(Cards::Record{}).typeId() != QMetaType::Double) {
                type(box, QString::number(i));
                expected[f.column] = qint64(i);
            } else if (f.kind == Kind::Number || f.kind == Kind::Amount) {
                type(box, QStringLiteral("%1,25").arg(i));
                expected[f.column] = i + 0.25;
            } else {
                const QString text = QStringLiteral("τ%1").arg(i);
                type(box, text);
                expected[f.column] = text;
            }
        } else if (auto *area = qobject_cast<QPlainTextEdit *>(w)) {
            const QString text = QStringLiteral("γραμμή %1\nδεύτερη").arg(i);
            area->setPlainText(text);
            expected[f.column] = text;
        } else if (auto *check = qobject_cast<QCheckBox *>(w)) {
            check->setChecked(true);
            expected[f.column] = 1;
        } else if (auto *list = qobject_cast<QComboBox *>(w)) {
            // The yes/no list's chosen text is expected to be stored as 0. Editable lists take
            // free text. The category list is matched by description to code 5, and any other list
            // takes index 1 and its shown text.
            if (f.kind == Kind::YesNo) {
                list->setCurrentIndex(list->findText(QStringLiteral("Γυναίκα")));
                expected[f.column] = 0;
            } else if (list->isEditable()) {
                const QString text = QStringLiteral("τιμή %1").arg(i);
                list->setEditText(text);
                expected[f.column] = text;
            } else if (f.column == Cards::Category) {
                list->setCurrentIndex(list->findText(QStringLiteral("Προμηθευτής")));
                expected[f.column] = 5;
            } else {
                list->setCurrentIndex(1);
                expected[f.column] = list->currentText();
            }
        } else {
            QFAIL(qPrintable(QStringLiteral("no way to type into ") + f.control));
        }
    }
    m_window->CardSave();
    // Any message shown during the save fails the test, and the message texts are printed.
    QVERIFY2(m_home->ui().messages().isEmpty(),
             qPrintable(m_home->ui().messageTexts().join(QLatin1Char('\n'))));
    QVERIFY(!m_window->OnAdd());
    const qint64 code = m_window->NowCode;
    QVERIFY(code > 0);
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        const QVariant got = m_data->scalar(
            QStringLiteral("SELECT \"%1\" FROM Cards WHERE code = ?").arg(it.key()), {code});
        // Doubles are compared fuzzily, strings exactly, and everything else as integers, such as
        // the check box's 1 and the category's 5.
        if (it.value().typeId() == QMetaType::Double)
            QVERIFY2(qFuzzyCompare(got.toDouble(), it.value().toDouble()), qPrintable(it.key()));
        else if (it.value().typeId() == QMetaType::QString)
            QCOMPARE(got.toString(), it.value().toString());
        else
            QVERIFY2(got.toLongLong() == it.value().toLongLong(), qPrintable(it.key()));
    }
    // The name day chosen brings its date in the year of saving.
    QCOMPARE(
        m_data->scalar(QStringLiteral("SELECT \"ΗΜ_ΕΟΡΤΗΣ\" FROM Cards WHERE code = ?"), {code})
            .toString(),
        QStringLiteral("2026-08-15"));
}

QTEST_MAIN(tst_cardroundtrip)
#include "tst_cardroundtrip.moc"
