// The long printouts run as jobs: on a generated list large enough to take seconds, the window
// keeps turning its events, "Ακύρωση" after the progress shows leaves no file, and memory stays
// bounded; the report preview shows its first pages at once and lays out the rest between
// turns of the events. The reports' jobs are in tst_reportjobs.
#include "PrintJobRun.h"
#include "data/Database.h"
#include "history/LeigounReport.h"
#include "kit/OffThread.h"
#include "printing/LabelSheets.h"
#include "printing/PrintGrid.h"
#include "printing/ReportPreview.h"
#include "queries/MergeLetters.h"
#include "session/MainMod.h"
#include "support/Support.h"
#include "support/WindowFixture.h"

#include <QStandardItemModel>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <functional>
#include <memory>
#include <optional>

using PrintJobRun::N;
using PrintJobRun::notesOf;

class tst_printjobs : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init() { startFixture(); }
    void cleanup()
    {
        PrintJobs::setFactory({});
        finishFixture();
    }

    void jobStaysLive_data();
    void jobStaysLive();
    void previewShowsFirstPagesAtOnce();

private:
    // The job named, its data made: it writes its PDF to `pdf` and gives true when it
    // reported success.
    std::function<bool()> job(const QString &job, const QString &pdf);
};

std::function<bool()> tst_printjobs::job(const QString &job, const QString &pdf)
{
    PrintJobRun::printToPdf(pdf);
    if (job == QLatin1String("list")) {
        auto *model = new QStandardItemModel(this);
        model->setHorizontalHeaderLabels({QStringLiteral("Ημερομηνία"), QStringLiteral("Επώνυμο"),
                                          QStringLiteral("Αιτιολογία"), QStringLiteral("Χρέωση")});
        for (int i = 0; i < 4 * N; ++i)
            model->appendRow({new QStandardItem(QStringLiteral("12/03/2026")),
                              new QStandardItem(QStringLiteral("Παπαδόπουλος %1").arg(i)),
                              new QStandardItem(notesOf(i)),
                              new QStandardItem(QStringLiteral("%1,00").arg(i))});
        auto view = std::make_shared<QTreeView>();
        view->setModel(model);
        return [view] {
            auto printed = std::make_shared<bool>(false);
            PrintGrid::gPrintListViewWithLetterhead(*view, QStringLiteral("Ημερολόγιο"),
                                                    [printed] { *printed = true; });
            (void)QTest::qWaitFor([] { return !OffThread::jobRunning(); }, 600000);
            return *printed;
        };
    }
    if (job == QLatin1String("labels")) {
        QList<LabelsStore::LabelCard> cards;
        for (int i = 0; i < 2 * N; ++i) {
            LabelsStore::LabelCard c;
            c.surname = QStringLiteral("Παπαδόπουλος %1").arg(i);
            c.firstName = QStringLiteral("Γιώργος");
            c.address = QStringLiteral("Ερμού %1").arg(i);
            c.city = QStringLiteral("Αθήνα");
            c.postCode = QStringLiteral("10563");
            c.hasPostCode = true;
            cards << c;
        }
        return [cards] {
            auto out = std::make_shared<std::optional<bool>>();
            LabelSheets::print(nullptr, LabelLayout::Layout{}, LabelSheets::Options{}, cards,
                               [out](const LabelSheets::Outcome &o) { *out = o.printed; });
            (void)QTest::qWaitFor([out] { return out->has_value(); }, 600000);
            return out->value_or(false);
        };
    }
    // The letters: a card each.
    m_data->exec(QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM "
                                "k WHERE i < 200) INSERT INTO Cards (%1, %2, %3) SELECT "
                                "printf('Νικολάου %d', i), 'Μαρία', 'Ερμού 5' FROM k")
                     .arg(Database::quoted(QStringLiteral("επωνυμο")),
                          Database::quoted(QStringLiteral("ονομα")),
                          Database::quoted(QStringLiteral("διευθυνση"))));
    QList<qint64> codes;
    QSqlQuery q(m_data->main());
    q.exec(QStringLiteral("SELECT code FROM Cards ORDER BY code"));
    while (q.next())
        codes << q.value(0).toLongLong();
    return [codes] {
        auto out = std::make_shared<std::optional<MergeLetters::Outcome>>();
        MergeLetters::run(nullptr, codes, notesOf(0).repeated(20),
                          [out](const MergeLetters::Outcome &o) { *out = o; });
        // Printed a letter a turn of the events: the test turns them until the run has ended.
        (void)QTest::qWaitFor([out] { return out->has_value(); }, 600000);
        return out->has_value() && !(*out)->cancelled && (*out)->failed == 0 &&
               (*out)->printed == codes.size();
    };
}

void tst_printjobs::jobStaysLive_data()
{
    QTest::addColumn<QString>("job");
    QTest::addColumn<bool>("cancel");
    for (const char *job : {"list", "labels", "letters"}) {
        QTest::addRow("%s", job) << QString::fromLatin1(job) << false;
        QTest::addRow("%s, cancelled", job) << QString::fromLatin1(job) << true;
    }
}

void tst_printjobs::jobStaysLive()
{
    QFETCH(QString, job);
    QFETCH(bool, cancel);
    const QString pdf = m_home->file(QStringLiteral("job.pdf"));
    PrintJobRun::jobStaysLive(this, m_home->ui(), this->job(job, pdf), cancel, pdf);
}

void tst_printjobs::previewShowsFirstPagesAtOnce()
{
    QVector<JournalStore::DueCard> cards;
    for (int i = 0; i < 1500; ++i) {
        JournalStore::DueCard c;
        c.surname = QStringLiteral("Παπαδόπουλος %1").arg(i);
        c.address = notesOf(i);
        c.due = QDate(2026, 3, 20);
        cards << c;
    }
    const qint64 idle = Support::idleGapMs();
    ReportPreview *preview = ReportPreview::open(LeigounReport::report(cards));
    QVERIFY(preview->pagesKnown() >= 1);
    QVERIFY(QTest::qWaitForWindowExposed(preview));
    QVERIFY(!preview->allPagesKnown());
    // The rest is laid out between turns of the events (the sheets in view are drawn once when
    // they show, and again with the number of pages once it is known).
    const Support::EventGap gap;
    Support::Wait whileLayingOut;
    QTimer watch;
    watch.setInterval(0);
    connect(&watch, &QTimer::timeout, this, [&] {
        if (!preview->allPagesKnown())
            whileLayingOut = gap.longest();
    });
    watch.start();
    QTRY_VERIFY_WITH_TIMEOUT(preview->allPagesKnown(), 60000);
    QString why;
    QVERIFY2(Support::liveAsIdle(whileLayingOut, idle, &why), qPrintable(why));
    QVERIFY(preview->pagesKnown() > 40);
    // The whole report saves as the preview shows it.
    const QString pdf = m_home->file(QStringLiteral("preview.pdf"));
    m_home->ui().pushFile(pdf);
    bool saved = false;
    preview->exportPdf([&saved](bool done) { saved = done; });
    QTRY_VERIFY_WITH_TIMEOUT(!OffThread::jobRunning(), 60000);
    QVERIFY(saved);
    QCOMPARE(Support::pdfPages(pdf), preview->pagesKnown());
    preview->close();
}

QTEST_MAIN(tst_printjobs)
#include "tst_printjobs.moc"
