// The banded reports' printouts run as jobs, as the other long printouts do (tst_printjobs): on
// a generated report large enough to take seconds, the window keeps turning its events,
// "Ακύρωση" after the progress shows leaves no file, and memory stays bounded.
#include "PrintJobRun.h"
#include "calendar/DatesReport.h"
#include "calendar/ThinksReport.h"
#include "history/LeigounReport.h"
#include "printing/BandedReport.h"
#include "support/WindowFixture.h"

#include <QTest>
#include <functional>

using PrintJobRun::N;
using PrintJobRun::notesOf;

// Each data row runs one of three banded reports over N generated rows, once to the end and once
// cancelled, through the shared PrintJobRun::jobStaysLive check.
class tst_reportjobs : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init() { startFixture(); }
    void cleanup()
    {
        // An empty factory is set back after each row, before the fixture is finished.
        PrintJobs::setFactory({});
        finishFixture();
    }

    void jobStaysLive_data();
    void jobStaysLive();

private:
    // The report named, its rows made: it writes its PDF to `pdf` and gives true when it
    // reported success.
    std::function<bool()> job(const QString &job, const QString &pdf);
};

std::function<bool()> tst_reportjobs::job(const QString &job, const QString &pdf)
{
    // Output is directed to the given PDF path before any report is built; the returned job only
    // renders.
    PrintJobRun::printToPdf(pdf);
    // Only the first two names are matched; any other name falls through to the to-do report.
    if (job == QLatin1String("appointments report")) {
        QList<Dates::Record> rows;
        for (int i = 0; i < N; ++i) {
            Dates::Record r;
            r.contact = QStringLiteral("Παππάς %1").arg(i);
            r.subject = QStringLiteral("Εξέταση");
            // Seven appointments per day, a minute apart from 09:00: row 9 lands on 2026-03-02 at
            // 09:02 (9/7 = 1 day, 9%7 = 2 minutes).
            r.day = QDate(2026, 3, 1).addDays(i / 7);
            r.start = QTime(9, 0).addSecs(60 * (i % 7));
            r.notes = notesOf(i);
            rows << r;
        }
        // The report is built once, when the job is made; the init-captures copy it and the path
        // into the lambda, so each call renders the same report.
        return [report = DatesReport::report(rows, QString()), pdf] {
            // Support::jobEnded hands in the owner and the completion callback that
            // BandedReport::toPdf calls when it ends.
            return Support::jobEnded([&](QObject *owner, auto then) {
                BandedReport::toPdf(owner, report, pdf, std::move(then));
            });
        };
    }
    if (job == QLatin1String("due cards report")) {
        QVector<JournalStore::DueCard> cards;
        for (int i = 0; i < N; ++i) {
            JournalStore::DueCard c;
            c.surname = QStringLiteral("Παπαδόπουλος %1").arg(i);
            c.address = notesOf(i);
            // Every due card shares one date, and its amount is its index, 0 to N-1.
            c.due = QDate(2026, 3, 20);
            c.amount = i;
            cards << c;
        }
        return [report = LeigounReport::report(cards), pdf] {
            return Support::jobEnded([&](QObject *owner, auto then) {
                BandedReport::toPdf(owner, report, pdf, std::move(then));
            });
        };
    }
    QList<ThinksToDo::Record> toDos;
    for (int i = 0; i < N; ++i)
        toDos << ThinksToDo::Record{
            i, QStringLiteral("Εργασία %1").arg(i), QStringLiteral("1"), notesOf(i), {}, {}};
    return [report = ThinksReport::report(toDos), pdf] {
        return Support::jobEnded([&](QObject *owner, auto then) {
            BandedReport::toPdf(owner, report, pdf, std::move(then));
        });
    };
}

void tst_reportjobs::jobStaysLive_data()
{
    QTest::addColumn<QString>("job");
    QTest::addColumn<bool>("cancel");
    // Six rows in all: each of the three reports run to the end and run cancelled.
    for (const char *job : {"appointments report", "due cards report", "to-dos report"}) {
        QTest::addRow("%s", job) << QString::fromLatin1(job) << false;
        QTest::addRow("%s, cancelled", job) << QString::fromLatin1(job) << true;
    }
}

void tst_reportjobs::jobStaysLive()
{
    QFETCH(QString, job);
    QFETCH(bool, cancel);
    // The PDF path lies in the fixture's home folder, and the same path goes both to the job and
    // to the check.
    const QString pdf = m_home->file(QStringLiteral("job.pdf"));
    PrintJobRun::jobStaysLive(this, m_home->ui(), this->job(job, pdf), cancel, pdf);
}

QTEST_MAIN(tst_reportjobs)
#include "tst_reportjobs.moc"
