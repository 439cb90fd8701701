// The long printouts run as jobs: on a generated list large enough to take seconds, the window
// keeps turning its events, "Ακύρωση" after the progress shows leaves no file, and memory stays
// bounded; the report preview shows its first pages at once and lays out the rest between
// turns of the events.
#include "calendar/DatesReport.h"
#include "calendar/ThinksReport.h"
#include "data/Database.h"
#include "history/LeigounReport.h"
#include "platform/PrintSurface.h"
#include "printing/BandedReport.h"
#include "printing/LabelSheets.h"
#include "printing/PrintGrid.h"
#include "printing/ReportPreview.h"
#include "queries/MergeLetters.h"
#include "session/MainMod.h"
#include "support/Support.h"
#include "support/WindowFixture.h"

#include <QFileInfo>
#include <QStandardItemModel>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <functional>
#include <memory>

namespace {

// Generous bounds for a loaded machine and a debug or sanitizer build: the pages are drawn and
// the file finished on the job's thread, so the window waits only on its own painting; a
// frozen window took seconds.
constexpr double MemoryMb = Support::memoryBoundMb(400);

QString notesOf(int i)
{
    return QStringLiteral("Σημειώσεις της γραμμής %1, με λίγες λέξεις ακόμη για να αναδιπλωθούν")
        .arg(i);
}

// Samples the process's memory while a job runs.
class MemoryPeak : public QObject
{
public:
    MemoryPeak()
    {
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this,
                [this] { m_peak = std::max(m_peak, Support::rssAnonMb()); });
        m_timer.start();
    }
    [[nodiscard]] double peakMb() const { return std::max(m_peak, Support::rssAnonMb()); }

private:
    QTimer m_timer;
    double m_peak = 0;
};

} // namespace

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
    // Every job without a printer: one PDF, written only when whole.
    PrintJobs::setFactory([pdf](const QString &) {
        auto surface = PrintJobs::openPdf(pdf);
        surface->setPdfInstead(pdf);
        return surface;
    });
    // Long enough that a cancel comes while the job runs and a frozen window shows; the runs
    // of scale are in the benchmarks.
    constexpr int N = 1000;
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
            return PrintGrid::gPrintListViewWithLetterhead(*view, QStringLiteral("Ημερολόγιο"));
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
            return LabelSheets::print(LabelLayout::Layout{}, LabelSheets::Options{}, cards).printed;
        };
    }
    if (job == QLatin1String("letters")) {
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
            const MergeLetters::Outcome out = MergeLetters::run(codes, notesOf(0).repeated(20));
            return !out.cancelled && out.failed == 0 && out.printed == codes.size();
        };
    }
    if (job == QLatin1String("appointments report")) {
        QList<Dates::Record> rows;
        for (int i = 0; i < N; ++i) {
            Dates::Record r;
            r.contact = QStringLiteral("Παππάς %1").arg(i);
            r.subject = QStringLiteral("Εξέταση");
            r.day = QDate(2026, 3, 1).addDays(i / 7);
            r.start = QTime(9, 0).addSecs(60 * (i % 7));
            r.notes = notesOf(i);
            rows << r;
        }
        return [report = DatesReport::report(rows, QString()), pdf] {
            return BandedReport::toPdf(report, pdf);
        };
    }
    if (job == QLatin1String("due cards report")) {
        QVector<JournalStore::DueCard> cards;
        for (int i = 0; i < N; ++i) {
            JournalStore::DueCard c;
            c.surname = QStringLiteral("Παπαδόπουλος %1").arg(i);
            c.address = notesOf(i);
            c.due = QDate(2026, 3, 20);
            c.amount = i;
            cards << c;
        }
        return [report = LeigounReport::report(cards), pdf] {
            return BandedReport::toPdf(report, pdf);
        };
    }
    QList<ThinksToDo::Record> toDos;
    for (int i = 0; i < N; ++i)
        toDos << ThinksToDo::Record{
            i, QStringLiteral("Εργασία %1").arg(i), QStringLiteral("1"), notesOf(i), {}, {}};
    return [report = ThinksReport::report(toDos), pdf] { return BandedReport::toPdf(report, pdf); };
}

void tst_printjobs::jobStaysLive_data()
{
    QTest::addColumn<QString>("job");
    QTest::addColumn<bool>("cancel");
    for (const char *job : {"list", "labels", "letters", "appointments report", "due cards report",
                            "to-dos report"}) {
        QTest::addRow("%s", job) << QString::fromLatin1(job) << false;
        QTest::addRow("%s, cancelled", job) << QString::fromLatin1(job) << true;
    }
}

void tst_printjobs::jobStaysLive()
{
    QFETCH(QString, job);
    QFETCH(bool, cancel);
    const QString pdf = m_home->file(QStringLiteral("job.pdf"));
    const std::function<bool()> run = this->job(job, pdf);
    const qint64 idle = Support::idleGapMs();
    if (cancel)
        Support::cancelWhenProgressShows(this, 50);
    const MemoryPeak memory;
    const Support::EventGap gap;
    const bool done = run();
    QString why;
    QVERIFY2(Support::liveAsIdle(gap.longestMs(), idle, &why), qPrintable(why));
    QVERIFY2(memory.peakMb() < MemoryMb, qPrintable(QString::number(memory.peakMb())));
    QCOMPARE(done, !cancel);
    // Stopped: no file, not even part of one; else the whole document.
    QCOMPARE(QFileInfo::exists(pdf), !cancel);
    if (!cancel)
        QVERIFY(Support::pdfPages(pdf) > 1);
    QCOMPARE(m_home->ui().messages().size(), 0);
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
    qint64 whileLayingOut = 0;
    QTimer watch;
    watch.setInterval(0);
    connect(&watch, &QTimer::timeout, this, [&] {
        if (!preview->allPagesKnown())
            whileLayingOut = gap.longestMs();
    });
    watch.start();
    QTRY_VERIFY_WITH_TIMEOUT(preview->allPagesKnown(), 60000);
    QString why;
    QVERIFY2(Support::liveAsIdle(whileLayingOut, idle, &why), qPrintable(why));
    QVERIFY(preview->pagesKnown() > 40);
    // The whole report saves as the preview shows it.
    const QString pdf = m_home->file(QStringLiteral("preview.pdf"));
    m_home->ui().pushFile(pdf);
    QVERIFY(preview->exportPdf());
    QCOMPARE(Support::pdfPages(pdf), preview->pagesKnown());
    preview->close();
}

QTEST_MAIN(tst_printjobs)
#include "tst_printjobs.moc"
