// The cards falling due: the due rule, the total, and the report that prints them.
#include "history/JournalStore.h"
#include "history/LeigounReport.h"
#include "history/frmLigounShow.h"
#include "kit/OffThread.h"
#include "platform/Settings.h"
#include "platform/Twips.h"
#include "printing/BandedReport.h"
#include "printing/ReportPreview.h"
#include "session/Hooks.h"
#include "session/MDIMain.h"
#include "session/MainMod.h"
#include "support/Keys.h"
#include "support/Support.h"
#include "support/WindowFixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QSqlQuery>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

// Qt Test class for the list of cards falling due; each test slot opens the window on the six
// cards inserted by init(), with the clock fixed at 15/03/2026 10:30, and m_window keeps that
// window so that cleanup() can drop it before the fixture ends.
class tst_frmLigounShow : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void due_data();
    void due();
    void opensOnTheComingWeek();
    void invalidDateSaysSo();
    void doubleClickOpensTheCard();
    void reportToPdfOnTwoPages();
    void printOpensThePreview();
    void printTakesTheRowsShown();
    void refusedPeriodKeepsTheTotal();
    void refillKeepsTheRowsUntilTheNewOnesComeWithTheirTotal();
    void dueCardsAreFoundThroughTheDueIndex_data();
    void dueCardsAreFoundThroughTheDueIndex();

private:
    void card(int code, const QString &surname, const QVariant &last, const QVariant &frequency,
              const QVariant &amount);
    [[nodiscard]] static frmLigounShow *opened();
    void refresh();
    [[nodiscard]] QStringList listed() const;

    frmLigounShow *m_window = nullptr;
};

// Runs before every test slot, so each slot starts from the same fixture and the same six cards.
void tst_frmLigounShow::init()
{
    startFixture();
    // The fixed clock makes the default period 15/03 to 22/03/2026 and so fixes every due date the
    // tests expect.
    m_home->ui().setNow(QDateTime(QDate(2026, 3, 15), QTime(10, 30)));
    MainMod::gDataPath = m_data->folder();
    // A default QVariant goes into the table as Null, so each card below can lack its last date,
    // its frequency or its amount.
    const QVariant null;
    // A card falls due on its last date plus its frequency in days: 01/03 plus 14 gives 15/03.
    card(1, QStringLiteral("Άλφα"), QStringLiteral("2026-03-01"), 14, 20.0);    // due 15/03
    card(2, QStringLiteral("Βήτα"), QStringLiteral("2026-03-22"), 0, 30.0);     // due 22/03
    card(3, QStringLiteral("Γάμμα"), null, 7, 40.0);                            // no date
    card(4, QStringLiteral("Δέλτα"), QStringLiteral("2026-03-10"), null, 50.0); // no frequency
    // 17/02 plus 30 days gives 19/03, and its Null amount is listed as 0,00 rather than dropping
    // the card.
    card(5, QStringLiteral("Έψιλον"), QStringLiteral("2026-02-17"), 30, null);  // due 19/03
    card(6, QStringLiteral("Ζήτα"), QStringLiteral("2026-03-14"), 9, 1000.0);   // due 23/03
}

void tst_frmLigounShow::cleanup()
{
    m_window = nullptr;
    finishFixture();
}

// Inserts one card through nine bound values; the test fails at once if the insert fails.
void tst_frmLigounShow::card(int code, const QString &surname, const QVariant &last,
                             const QVariant &frequency, const QVariant &amount)
{
    // Company, address and phone are built from the code, so card 5 gets "Οδός 5" and "210000005",
    // which the report tests then look for.
    QVERIFY(m_data->exec(
        QStringLiteral("INSERT INTO Cards (code, επωνυμο, ονομα, εταιρια, ΤΕΛΕΥΤΑΙΑ_ΚΙΝΗΣΗ, "
                       "ΣΥΧΝΟΤΗΤΑ_ΚΙΝΗΣΗΣ, ΠΟΣΟ_ΚΙΝΗΣΗΣ, διευθυνση, τηλεφωνο1) "
                       "VALUES (?,?,?,?,?,?,?,?,?)"),
        {code, surname, QStringLiteral("Όνομα"), QStringLiteral("Εταιρία %1").arg(code), last,
         frequency, amount, QStringLiteral("Οδός %1").arg(code),
         QStringLiteral("21000000%1").arg(code)}));
}

// Brings the window forward and returns it only after its queued first fill has run, so callers
// read filled rows.
frmLigounShow *tst_frmLigounShow::opened()
{
    auto *window = frmLigounShow::bringForward();
    // The first fill follows the window's opening.
    QCoreApplication::processEvents();
    return window;
}

// Clicks the refresh button, which refills the list from the two date boxes.
void tst_frmLigounShow::refresh()
{
    QTest::mouseClick(Support::child<QToolButton>(m_window, QStringLiteral("lblClick_0")),
                      Qt::LeftButton);
}

// Reads each row as surname, due date and amount (columns 0, 3 and 4), e.g. "Άλφα 15/03/2026
// 20,00", so a whole list can be compared as one QStringList.
QStringList tst_frmLigounShow::listed() const
{
    QStringList list;
    const auto *rows = Support::child<QTreeView>(m_window, QStringLiteral("ListView1"))->model();
    const auto text = [rows](int r, int c) { return rows->index(r, c).data().toString(); };
    for (int i = 0; i < rows->rowCount(); ++i)
        list << text(i, 0) + u' ' + text(i, 3) + u' ' + text(i, 4);
    return list;
}

// The expected rows come in due order, with the amounts and the total in Greek number format,
// where "1.000,00" is one thousand.
void tst_frmLigounShow::due_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("total");
    // Frequency 0 is due on its last date; a Null amount counts 0 and the list goes on.
    QTest::newRow("both bounds, in due order")
        << "15/03/2026"
        << "22/03/2026"
        << QStringList{QStringLiteral("Άλφα 15/03/2026 20,00"),
                       QStringLiteral("Έψιλον 19/03/2026 0,00"),
                       QStringLiteral("Βήτα 22/03/2026 30,00")}
        << "50,00";
    // With the bounds given as 23/03 then 19/03, the period 19/03 to 23/03 is still listed: Έψιλον
    // 0 + Βήτα 30 + Ζήτα 1000 = 1.030,00.
    QTest::newRow("reversed bounds") << "23/03/2026"
                                     << "19/03/2026"
                                     << QStringList{QStringLiteral("Έψιλον 19/03/2026 0,00"),
                                                    QStringLiteral("Βήτα 22/03/2026 30,00"),
                                                    QStringLiteral("Ζήτα 23/03/2026 1.000,00")}
                                     << "1.030,00";
    // An empty period gives no rows and a total of 0,00, not an error message.
    QTest::newRow("nobody due") << "01/01/2020"
                                << "31/12/2020" << QStringList{} << "0,00";
}

// Types both bounds, refreshes, then checks the rows, the total label and how many messages were
// shown.
void tst_frmLigounShow::due()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QStringList, rows);
    QFETCH(QString, total);
    m_window = opened();
    Support::child<QLineEdit>(m_window, QStringLiteral("txtFrom"))->setText(from);
    Support::child<QLineEdit>(m_window, QStringLiteral("txtTo"))->setText(to);
    refresh();
    QCOMPARE(listed(), rows);
    QCOMPARE(Support::child<QLabel>(m_window, QStringLiteral("lblYpoloipo"))->text(), total);
    // Reversed bounds are said before the same period is listed.
    const bool reversed = QString(QTest::currentDataTag()) == QLatin1String("reversed bounds");
    // Only the reversed row may raise a message; the other rows must raise none.
    QCOMPARE(m_home->ui().messages().size(), reversed ? 1 : 0);
    if (reversed)
        QVERIFY(m_home->ui().lastMessage().text.contains(QStringLiteral("«Έως»")));
}

// With no input, the From box shows today and the To box shows today plus seven days; the three
// cards due in that week make 20 + 0 + 30 = 50,00.
void tst_frmLigounShow::opensOnTheComingWeek()
{
    m_window = opened();
    QCOMPARE(Support::child<QLineEdit>(m_window, QStringLiteral("txtFrom"))->text(),
             QStringLiteral("15/03/2026"));
    QCOMPARE(Support::child<QLineEdit>(m_window, QStringLiteral("txtTo"))->text(),
             QStringLiteral("22/03/2026"));
    QCOMPARE(listed().size(), 3);
    QCOMPARE(Support::child<QLabel>(m_window, QStringLiteral("lblYpoloipo"))->text(),
             QStringLiteral("50,00"));
}

// An emptied From box must give a critical message and leave the list empty.
void tst_frmLigounShow::invalidDateSaysSo()
{
    m_window = opened();
    Support::child<QLineEdit>(m_window, QStringLiteral("txtFrom"))->clear();
    refresh();
    const auto msg = m_home->ui().lastMessage();
    // The check uses startsWith, so it holds whatever text follows this prefix.
    QVERIFY(msg.text.startsWith(QStringLiteral("Πρόβλημα κατά την επεξεργασία των δεμένων! \n"
                                               "Ελέγχετε τα πεδία της ημερομηνίας! ")));
    QVERIFY(msg.icon == MsgIcon::Critical);
    QVERIFY(listed().isEmpty());
}

// The hook is swapped for a recorder, so the test sees which card code a double-click asks to show
// and opens no card window.
void tst_frmLigounShow::doubleClickOpensTheCard()
{
    QList<qint64> shown;
    Hooks::showCardInWindow.set([&shown](qint64 code, bool) { shown << code; });
    m_window = opened();
    auto *view = Support::child<QTreeView>(m_window, QStringLiteral("ListView1"));
    // Row 1 of the default week is Έψιλον, so its card code 5 must be the only one shown.
    emit view->doubleClicked(view->model()->index(1, 0));
    QCOMPARE(shown, QList<qint64>{5});
}

// Builds the report straight from JournalStore::dueCards and LeigounReport, outside the window,
// and checks it page by page.
void tst_frmLigounShow::reportToPdfOnTwoPages()
{
    Settings::set(QStringLiteral("Settings"), QStringLiteral("Name"),
                  QStringLiteral("Ιατρείο Παππά"));
    Settings::set(QStringLiteral("Settings"), QStringLiteral("Email"),
                  QStringLiteral("info@pappas.gr"));
    // Forty extra cards Πελάτης00 to Πελάτης39, last seen on 16/03 to 22/03 with frequency 1, fall
    // due on 17/03 to 23/03; with the four seeded ones that is 44 rows, which must not fit on one
    // page.
    for (int i = 0; i < 40; ++i)
        card(100 + i, QStringLiteral("Πελάτης%1").arg(i, 2, 10, QLatin1Char('0')),
             QStringLiteral("2026-03-%1").arg(16 + i % 7), 1, 10.0);
    const auto cards =
        JournalStore::dueCards(MainMod::gConn(), QDate(2026, 3, 15), QDate(2026, 3, 31));
    QVERIFY(cards.ok());
    const QString pdf = m_home->file(QStringLiteral("due.pdf"));
    const BandedReport::Report report = LeigounReport::report(*cards.value);
    // jobEnded waits for the PDF job to call its continuation and fails if it never does.
    QVERIFY(Support::jobEnded([&](QObject *owner, auto then) {
        BandedReport::toPdf(owner, report, pdf, std::move(then));
    }));
    const QString text = Support::pdfText(pdf);
    // Pages are split at form feeds; empty pieces are skipped, and count counts every piece that
    // is left.
    const QStringList pages = text.split(u'\f', Qt::SkipEmptyParts);
    QVERIFY2(pages.size() >= 2, qPrintable(text));
    QVERIFY(pages.at(0).contains(QStringLiteral("Ιατρείο Παππά")));
    QVERIFY(pages.at(0).contains(QStringLiteral("info@pappas.gr")));
    QVERIFY(pages.at(0).contains(QStringLiteral("ΚΑΤΑΣΤΑΣΗ ΕΚΡΕΜΩΝ ΕΠΙΣΚΕΨΕΩΝ")));
    QVERIFY(pages.at(0).contains(QStringLiteral("15/03/2026")));
    const int count = int(pages.size());
    for (int p = 0; p < count; ++p) {
        if (pages.at(p).trimmed().isEmpty())
            continue;
        for (const QString &caption :
             {QStringLiteral("ΕΠΩΝΥΜΟ"), QStringLiteral("ΛΗΞΗ"), QStringLiteral("ΠΟΣΟ")})
            QVERIFY2(pages.at(p).contains(caption), qPrintable(pages.at(p)));
        // Whitespace is removed first, so the footer "Σελίδα: 2 / 3" matches however it is spaced,
        // e.g. as "Σελίδα:2/3".
        QString compact = pages.at(p);
        compact.remove(QRegularExpression(QStringLiteral("\\s")));
        QVERIFY2(compact.contains(QStringLiteral("Σελίδα:%1/%2").arg(p + 1).arg(count)),
                 qPrintable(pages.at(p).right(400)));
    }
    // The same cards in the same order as the list.
    QStringList printed;
    // The regex picks the surnames out of the PDF text in the order they are printed; Γάμμα and
    // Δέλτα are not in it because they are never due here.
    static const QRegularExpression word(QStringLiteral("(Άλφα|Βήτα|Έψιλον|Ζήτα|Πελάτης\\d\\d)"));
    for (auto it = word.globalMatch(text); it.hasNext();)
        printed << it.next().captured(1);
    // The window is opened on 15/03 and its To box is set to 31/03, the same period the report was
    // built for, so its first column must list the names in the same order.
    m_window = opened();
    Support::child<QLineEdit>(m_window, QStringLiteral("txtTo"))
        ->setText(QStringLiteral("31/03/2026"));
    refresh();
    QStringList shown;
    const auto *rows = Support::child<QTreeView>(m_window, QStringLiteral("ListView1"))->model();
    for (int i = 0; i < rows->rowCount(); ++i)
        shown << rows->index(i, 0).data().toString();
    QCOMPARE(printed, shown);
    // Card 5's address and phone must also be in the report, not only its name.
    QVERIFY(text.contains(QStringLiteral("Οδός 5")));
    QVERIFY(text.contains(QStringLiteral("210000005")));
}

// Clicking the print button opens a ReportPreview window; the test waits for the background job
// and finds the preview among the top-level widgets.
void tst_frmLigounShow::printOpensThePreview()
{
    m_window = opened();
    // The first card's row, every column.
    const auto *rows = Support::child<QTreeView>(m_window, QStringLiteral("ListView1"))->model();
    QStringList cells;
    for (int c = 0; c < rows->columnCount(); ++c)
        cells << rows->index(0, c).data().toString();
    // The list columns are surname, name, company, due date and amount, the same order that
    // listed() reads.
    QCOMPARE(cells, (QStringList{QStringLiteral("Άλφα"), QStringLiteral("Όνομα"),
                                 QStringLiteral("Εταιρία 1"), QStringLiteral("15/03/2026"),
                                 QStringLiteral("20,00")}));
    QTest::mouseClick(Support::child<QToolButton>(m_window, QStringLiteral("lblClick_1")),
                      Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!OffThread::jobRunning(), 30000);
    ReportPreview *preview = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *p = qobject_cast<ReportPreview *>(w))
            preview = p;
    QVERIFY(preview);
    QVERIFY(preview->isVisible());
    QCOMPARE(preview->windowTitle(), QStringLiteral("Κατάσταση επισκέψεων"));
    // Three records, one for each row of the default week.
    QCOMPARE(preview->report().records.size(), 3);
    // Every field of that card where the report prints it.
    QStringList first;
    for (const char *field : {"surname", "name", "company", "due", "amount", "address", "phone"})
        first << preview->report().records.value(0, QString::fromLatin1(field));
    QCOMPARE(first, (QStringList{QStringLiteral("Άλφα"), QStringLiteral("Όνομα"),
                                 QStringLiteral("Εταιρία 1"), QStringLiteral("15/03/2026"),
                                 QStringLiteral("20,00"), QStringLiteral("Οδός 1"),
                                 QStringLiteral("210000001")}));
    // The report's own window size, centred over the main window (here the screen) and 1500
    // twips below its top, never at the corner.
    const QWidget *main = MDIMain::instance();
    // With no main window the preview is placed against the screen's available area instead.
    const QRect over = main ? main->geometry() : preview->screen()->availableGeometry();
    // Twips are turned into pixels by Twips, so the expected size follows the screen's scale; the
    // centre may differ by one pixel because of rounding.
    QCOMPARE(preview->size(), Twips::rect(0, 0, 11000, 5870).size());
    QCOMPARE(preview->geometry().top(), over.top() + Twips::toPx(1500));
    QVERIFY2(
        qAbs(preview->geometry().center().x() - over.center().x()) <= 1,
        qPrintable(
            QStringLiteral("%1 %2").arg(preview->geometry().center().x()).arg(over.center().x())));
    // The list closes; the report stays.
    QVERIFY(m_window->close());
    QVERIFY(preview->isVisible());
    const QString pdf = m_home->file(QStringLiteral("export.pdf"));
    // The path is handed to the fixture's UI before the export, so that the export writes to it,
    // as the check on its text below needs.
    m_home->ui().pushFile(pdf);
    bool saved = false;
    preview->exportPdf([&saved](bool done) { saved = done; });
    QTRY_VERIFY_WITH_TIMEOUT(!OffThread::jobRunning(), 60000);
    QVERIFY(saved);
    QVERIFY(Support::pdfText(pdf).contains(QStringLiteral("Έψιλον")));
    preview->close();
}

// After the list is shown, To is changed to 16/03 without a refresh; a fresh query would find only
// Άλφα, so three records prove the report copies the rows on screen.
void tst_frmLigounShow::printTakesTheRowsShown()
{
    m_window = opened();
    QCOMPARE(listed().size(), 3);
    // The period typed after the list was shown: the report is the list on screen.
    Support::child<QLineEdit>(m_window, QStringLiteral("txtTo"))
        ->setText(QStringLiteral("16/03/2026"));
    QTest::mouseClick(Support::child<QToolButton>(m_window, QStringLiteral("lblClick_1")),
                      Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!OffThread::jobRunning(), 30000);
    ReportPreview *preview = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *p = qobject_cast<ReportPreview *>(w))
            preview = p;
    QVERIFY(preview);
    QCOMPARE(preview->report().records.size(), 3);
    preview->close();
}

// A refill never shows an empty list between the old rows and the new, nor a total that is not
// the sum of the rows beside it: at every change of the list the total is theirs.
void tst_frmLigounShow::refillKeepsTheRowsUntilTheNewOnesComeWithTheirTotal()
{
    // The default week shows three rows with a total of 50,00 before the refill.
    m_window = opened();
    auto *total = Support::child<QLabel>(m_window, QStringLiteral("lblYpoloipo"));
    QCOMPARE(total->text(), QStringLiteral("50,00"));
    const QAbstractItemModel *model =
        Support::child<QTreeView>(m_window, QStringLiteral("ListView1"))->model();
    // Turns "1.030,00" into 1030.00 by dropping the thousands dot and making the decimal comma a
    // dot.
    const auto amount = [](QString text) {
        return text.remove(u'.').replace(u',', u'.').toDouble();
    };
    QStringList seen;
    // The watch ends with the test, before the window goes.
    QObject watching;
    // Runs at each reset, insert or removal of rows and keeps a trace of each; it fails if the
    // list is ever empty or the label disagrees with the sum of the amount column.
    const auto look = [&] {
        double sum = 0;
        for (int r = 0; r < model->rowCount(); ++r)
            sum += amount(model->index(r, 4).data().toString());
        seen << QStringLiteral("%1 rows, total %2 beside %3")
                    .arg(model->rowCount())
                    .arg(total->text())
                    .arg(sum, 0, 'f', 2);
        QVERIFY2(model->rowCount() > 0, qPrintable(seen.join(u'\n')));
        // Both sides are shifted by 1 because qFuzzyCompare does not work against zero.
        QVERIFY2(qFuzzyCompare(1 + amount(total->text()), 1 + sum), qPrintable(seen.join(u'\n')));
    };
    connect(model, &QAbstractItemModel::modelReset, &watching, look);
    connect(model, &QAbstractItemModel::rowsInserted, &watching, look);
    connect(model, &QAbstractItemModel::rowsRemoved, &watching, look);
    Support::child<QLineEdit>(m_window, QStringLiteral("txtFrom"))
        ->setText(QStringLiteral("19/03/2026"));
    Support::child<QLineEdit>(m_window, QStringLiteral("txtTo"))
        ->setText(QStringLiteral("23/03/2026"));
    refresh();
    // At least one model signal must have fired, or the watch above proved nothing.
    QVERIFY(!seen.isEmpty());
    QCOMPARE(listed().size(), 3);
    // The new period 19/03 to 23/03 ends with Έψιλον, Βήτα and Ζήτα, totalling 1.030,00.
    QCOMPARE(total->text(), QStringLiteral("1.030,00"));
}

void tst_frmLigounShow::refusedPeriodKeepsTheTotal()
{
    m_window = opened();
    auto *total = Support::child<QLabel>(m_window, QStringLiteral("lblYpoloipo"));
    QCOMPARE(total->text(), QStringLiteral("50,00"));
    // The box emptied as the user empties it; the refresh button takes no focus from it.
    Keys::focus(Support::child<QLineEdit>(m_window, QStringLiteral("txtFrom")));
    Keys::press(Qt::Key_Delete);
    refresh();
    QVERIFY(m_home->ui().lastMessage().text.contains(
        QStringLiteral("Ελέγχετε τα πεδία της ημερομηνίας! ")));
    // The list is emptied by the refused period while the label still shows the earlier 50,00, and
    // both are asserted.
    QVERIFY(listed().isEmpty());
    QCOMPARE(total->text(), QStringLiteral("50,00"));
}

// dueStatement is built with and without the filter that skips cards with a zero period; each form
// must use its own index.
void tst_frmLigounShow::dueCardsAreFoundThroughTheDueIndex_data()
{
    QTest::addColumn<bool>("skipZeroPeriod");
    QTest::addColumn<QString>("index");
    QTest::newRow("every card") << false << QStringLiteral("Cards_due");
    // The start-up window's: the cards with a visiting period, from an index of those alone.
    QTest::newRow("cards with a period") << true << QStringLiteral("Cards_due_periodic");
}

void tst_frmLigounShow::dueCardsAreFoundThroughTheDueIndex()
{
    QFETCH(bool, skipZeroPeriod);
    QFETCH(QString, index);
    // A range on the stored due date, not a pass over every card, nothing read beyond it and
    // nothing sorted after.
    QSqlQuery plan(m_data->main());
    // EXPLAIN QUERY PLAN runs SQLite's planner on the same statement without fetching any cards;
    // the two bound dates stand for the lower and upper bounds of the range.
    QVERIFY(plan.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") +
                         JournalStore::dueStatement(skipZeroPeriod)));
    plan.addBindValue(QStringLiteral("2000-01-01"));
    plan.addBindValue(QStringLiteral("2026-03-22"));
    QVERIFY(plan.exec());
    QString detail;
    while (plan.next())
        detail += plan.value(3).toString() + QLatin1Char('\n');
    // "USING COVERING INDEX" means the rows come from the index alone, and a "TEMP B-TREE" step
    // would mean a separate sort, which must not appear.
    QVERIFY2(detail.contains(QStringLiteral("USING COVERING INDEX %1 (").arg(index)) &&
                 !detail.contains(QLatin1String("TEMP B-TREE")),
             qPrintable(detail));
}

// Builds a main() that creates the QApplication and runs every slot, each between init() and
// cleanup().
QTEST_MAIN(tst_frmLigounShow)
#include "tst_frmLigounShow.moc"
