// kordalin_bench_jobs: each long job of the program at full size, driven through its window as
// the user drives it, with what the user feels: how soon the progress window shows, the
// longest the window waits between two turns of its events, how soon Cancel is heard and that
// it leaves nothing behind, and the memory at its peak.
#include "../common/AnsweringUi.h"
#include "../common/JobWatch.h"
#include "../common/Median.h"
#include "../common/StartAsProgram.h"
#include "calendar/ReminderClock.h"
#include "calendar/frmDatesShow.h"
#include "data/Database.h"
#include "history/frmHmerologio.h"
#include "history/frmLigounShow.h"
#include "kit/ChildWindow.h"
#include "kit/OffThread.h"
#include "kit/frmPGB.h"
#include "platform/DateBox.h"
#include "platform/PrintSurface.h"
#include "platform/Settings.h"
#include "printing/frmLabels.h"
#include "queries/MergePanel.h"
#include "session/MainMod.h"
#include "session/Maintenance.h"
#include "session/frmFixFiles.h"
#include "transfer/ContactSync.h"
#include "transfer/frmImport.h"
#include "transfer/frmImportDBF.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QMap>
#include <QMimeData>
#include <QPointer>
#include <QProcess>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTextStream>
#include <QTreeWidget>
#include <functional>
#include <malloc.h>
#include <optional>
#include <unistd.h>
#include <vector>

namespace {

const QStringList Tables{QStringLiteral("Cards"), QStringLiteral("History"),
                         QStringLiteral("Dates"), QStringLiteral("Calls")};

// The data folder the jobs run on: a copy of the one given, made again before every run of a
// job that writes, so that each run starts from the same file.
class Scratch
{
public:
    explicit Scratch(const QString &source)
        : m_source(source)
    {
    }
    [[nodiscard]] bool ok() const { return m_dir.isValid(); }
    [[nodiscard]] QString folder() const { return m_dir.path(); }
    [[nodiscard]] QString file() const { return m_dir.filePath(Database::MainFileName); }
    [[nodiscard]] QString contacts() const { return m_dir.filePath(QStringLiteral("contacts")); }
    [[nodiscard]] QString pdf() const { return m_dir.filePath(QStringLiteral("job.pdf")); }

    // A fresh copy of the data files, open as the program opens them.
    bool fresh(QTextStream &out)
    {
        Database::closeMain();
        // A compaction's backup of the run before is not needed again.
        QDir(m_dir.filePath(QStringLiteral("backups"))).removeRecursively();
        for (const QString &name : {Database::MainFileName, Database::UsersFileName}) {
            const QString from = Database::findFile(m_source, name);
            const QString to = m_dir.filePath(name);
            QFile::remove(to);
            if (!from.isEmpty() && !QFile::copy(from, to)) {
                out << "cannot copy " << from << "\n";
                return false;
            }
        }
        QString error;
        if (!Database::openMain(file(), &error)) {
            out << "cannot open " << file() << ": " << error << "\n";
            return false;
        }
        MainMod::gDataPath = folder();
        MainMod::gDbFile = file();
        return true;
    }

private:
    QString m_source;
    QTemporaryDir m_dir;
};

// What a cancelled job must leave as it found it: the data file's size and rows, the PDF
// that was not to be written and the contacts folder.
QString leftState(const Scratch &s)
{
    QStringList parts;
    parts << QStringLiteral("file %1 bytes").arg(QFileInfo(s.file()).size());
    for (const QString &table : Tables) {
        QSqlQuery q(Database::main());
        q.exec(QStringLiteral("SELECT count(*) FROM ") + table);
        parts << QStringLiteral("%1 %2").arg(table).arg(q.next() ? q.value(0).toLongLong() : -1);
    }
    if (QFileInfo(s.pdf()).size() > 0)
        parts << QStringLiteral("a PDF of %1 bytes").arg(QFileInfo(s.pdf()).size());
    qint64 files = 0;
    qint64 bytes = 0;
    for (QDirIterator it(s.contacts(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        it.next();
        ++files;
        bytes += it.fileInfo().size();
    }
    parts << QStringLiteral("contacts %1 files %2 bytes").arg(files).arg(bytes);
    return parts.join(QStringLiteral(", "));
}

// A Cancel pressed at a named point of a job: what the progress window shows then.
struct Phase
{
    QString name;
    std::function<bool(QWidget *progressWindow)> reached;
};

struct Job
{
    QString name;
    bool writes = false;
    // Opens the window and sets its boxes as the user would; gives the click that starts it.
    std::function<std::function<void()>(Scratch &)> prepare;
    // Points late in the job where a Cancel is pressed too, besides 1 s in and at 85%.
    QList<Phase> phases = {};
};

QString headingOf(QWidget *progressWindow)
{
    const auto *l = progressWindow->findChild<QLabel *>(QStringLiteral("lblHeader"));
    return l ? l->text() : QString();
}

// The step whose heading begins so, once it has counted `percent` of its own count.
Phase inStep(const QString &name, const QString &heading, int percent = 0)
{
    return {name, [heading, percent](QWidget *w) {
                const auto *progress = qobject_cast<frmPGB *>(w);
                return headingOf(w).startsWith(heading) && progress &&
                       progress->percent() >= percent;
            }};
}

void typeInto(QWidget *w, const char *box, const QString &text)
{
    w->findChild<QLineEdit *>(QString::fromLatin1(box))->setText(text);
}

void click(QWidget *w, const char *button)
{
    QTest::mouseClick(w->findChild<QAbstractButton *>(QString::fromLatin1(button)), Qt::LeftButton);
}

// A list window of a period, filled for it; its print command ("lblClick_1") is the job.
std::function<void()> periodPrint(QWidget *w, const QString &from, const QString &to)
{
    QCoreApplication::processEvents();
    typeInto(w, "txtFrom", from);
    typeInto(w, "txtTo", to);
    click(w, "lblClick_0");
    QCoreApplication::processEvents();
    return [w] { click(w, "lblClick_1"); };
}

// The contacts folder window on the run's folder; its import or export button is the job.
std::function<void()> contactsButton(const Scratch &s, const char *button)
{
    Settings::set(QStringLiteral("Contacts"), QStringLiteral("Folder"), s.contacts());
    frmImport::bringForward();
    QCoreApplication::processEvents();
    return [button] { click(ChildWindow::find<frmImport>(), button); };
}

// How many cards the letters of a query print: a query's worth, as the issue measured.
constexpr int LetterCards = 4454;
// How many rows the ODBC source holds.
constexpr int SourceRows = 100000;

// The mail merge's panel over the first cards, as a query's list hands them over; its print
// button ("Command2") is the job.
std::function<void()> lettersButton(const Scratch &s)
{
    // No printer: every letter goes into the one PDF.
    PrintJobs::setFactory([pdf = s.pdf()](const QString &) {
        auto surface = PrintJobs::openPdf(pdf);
        surface->setPdfInstead(pdf);
        return surface;
    });
    QList<qint64> codes;
    QSqlQuery q(Database::main());
    q.exec(QStringLiteral("SELECT code FROM Cards ORDER BY code LIMIT %1").arg(LetterCards));
    while (q.next())
        codes << q.value(0).toLongLong();
    auto *host = new QWidget;
    host->setAttribute(Qt::WA_DeleteOnClose);
    auto *panel = new MergePanel([codes] { return codes; }, host);
    host->resize(800, 600);
    host->show();
    panel->showMode(MergePanel::Mode::Letters);
    panel->findChild<QTextEdit *>(QStringLiteral("RichTextBox1"))
        ->setPlainText(QStringLiteral("Αγαπητέ πελάτη,\nσας ενημερώνουμε για τις νέες ώρες του "
                                      "ιατρείου μας.\n\nΜε εκτίμηση"));
    QCoreApplication::processEvents();
    return [panel] { click(panel, "Command2"); };
}

// The ODBC source: "DbfCn" in an odbc.ini of the run's own on the SQLite ODBC driver, over a
// file of SourceRows people. unixODBC reads where its files are once a process, so this runs
// before anything opens ODBC.
bool defineOdbcSource(const QString &dir, QTextStream &out)
{
    QString driver;
    for (const QString &d :
         {QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc"),
          QStringLiteral("/usr/lib/aarch64-linux-gnu/odbc"), QStringLiteral("/usr/lib/odbc")})
        if (QFile::exists(d + QStringLiteral("/libsqlite3odbc.so")))
            driver = d + QStringLiteral("/libsqlite3odbc.so");
    if (driver.isEmpty()) {
        out << "libsqliteodbc is not installed: the ODBC import is not measured\n";
        return false;
    }
    QDir().mkpath(dir + QStringLiteral("/sys"));
    for (const QString &empty : {QStringLiteral("/user.ini"), QStringLiteral("/sys/odbcinst.ini")})
        QFile(dir + empty).open(QIODevice::WriteOnly);
    QFile ini(dir + QStringLiteral("/sys/odbc.ini"));
    if (!ini.open(QIODevice::WriteOnly))
        return false;
    ini.write(QStringLiteral("[DbfCn]\nDriver=%1\nDatabase=%2\n")
                  .arg(driver, dir + QStringLiteral("/source.db"))
                  .toUtf8());
    qputenv("ODBCINI", (dir + QStringLiteral("/user.ini")).toUtf8());
    qputenv("ODBCSYSINI", (dir + QStringLiteral("/sys")).toUtf8());
    const QString name = QStringLiteral("bench_source");
    bool made = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(dir + QStringLiteral("/source.db"));
        QSqlQuery q(db);
        made = db.open() &&
               q.exec(QStringLiteral("CREATE TABLE people (surname VARCHAR(60), amount DOUBLE, "
                                     "note TEXT)")) &&
               q.exec(QStringLiteral(
                          "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE "
                          "i < %1) INSERT INTO people SELECT 'Επώνυμο ' || i, i * 1.5, 'Πόλη ' "
                          "|| (i % 50) FROM k")
                          .arg(SourceRows));
        if (!made)
            out << "cannot make the ODBC source: " << q.lastError().text() << "\n";
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return made;
}

// A source field dragged onto the row of a card column, as the user drags it.
void dropField(QWidget *w, const QString &field, const QString &column)
{
    auto *g = w->findChild<QTableWidget *>(QStringLiteral("MSFlexGrid1"));
    int row = -1;
    for (int r = 0; r < g->rowCount() && row < 0; ++r)
        if (g->item(r, 2) && g->item(r, 2)->text() == column)
            row = r;
    if (row < 0)
        return;
    g->scrollToItem(g->item(row, 0), QAbstractItemView::PositionAtTop);
    const QPoint at(20, g->visualItemRect(g->item(row, 0)).center().y());
    QMimeData data;
    data.setData(frmImportDBF::DragFormat, field.toUtf8());
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(g->viewport(), &enter);
    QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(g->viewport(), &dropped);
}

// The ODBC import window with the people table mapped onto the cards; its start button
// ("Command2") is the job.
std::function<void()> odbcButton()
{
    frmImportDBF::bringForward();
    QCoreApplication::processEvents();
    auto *w = ChildWindow::find<frmImportDBF>();
    for (const auto &[list, name] :
         {std::pair{QStringLiteral("ListView2"), QStringLiteral("people")},
          std::pair{QStringLiteral("lvPinakes"), QStringLiteral("Cards")}}) {
        auto *tree = w->findChild<QTreeWidget *>(list);
        const auto found = tree->findItems(name, Qt::MatchExactly);
        if (found.isEmpty())
            continue;
        tree->setCurrentItem(found.first());
        emit tree->itemDoubleClicked(found.first(), 0);
    }
    dropField(w, QStringLiteral("surname"), QStringLiteral("επωνυμο"));
    dropField(w, QStringLiteral("amount"), QStringLiteral("total"));
    dropField(w, QStringLiteral("note"), QStringLiteral("πολη"));
    w->findChild<QComboBox *>(QStringLiteral("Combo1"))->setCurrentIndex(1);
    QCoreApplication::processEvents();
    return [w] { click(w, "Command2"); };
}

QList<Job> jobs()
{
    return {
        {QStringLiteral("labels of all cards"), false,
         [](Scratch &) -> std::function<void()> {
             // The contacts list's hand-over with no filter: every card.
             for (const char *key : {"SqlWhr1", "SqlWhr2", "SqlWhr3", "SqlWhr4"})
                 Settings::set(QStringLiteral("PrintList"), QString::fromLatin1(key), QString());
             frmLabels *w = frmLabels::bringForward(frmLabels::Mode::ContactsList);
             QCoreApplication::processEvents();
             return [w] { click(w, "cmdPrint"); };
         }},
        {QStringLiteral("journal of a year printed"), false,
         [](Scratch &) {
             return periodPrint(frmHmerologio::bringForward(), QStringLiteral("01/01/2026"),
                                QStringLiteral("31/12/2026"));
         }},
        {QStringLiteral("due-cards report"), false,
         [](Scratch &) {
             return periodPrint(frmLigounShow::bringForward(), QStringLiteral("01/01/2000"),
                                QStringLiteral("31/12/2030"));
         }},
        {QStringLiteral("appointments report"), false,
         [](Scratch &) {
             return periodPrint(frmDatesShow::bringForward(), QStringLiteral("01/01/2000"),
                                QStringLiteral("31/12/2030"));
         }},
        {QStringLiteral("compaction"), true,
         [](Scratch &) -> std::function<void()> {
             return [] { Maintenance::mnuCompact_Click(); };
         }},
        {QStringLiteral("emptying"),
         true,
         [](Scratch &) -> std::function<void()> { return [] { Maintenance::mnuEmptyDB_Click(); }; },
         // As the deletion begins: the largest table's rows are going.
         {inStep(QStringLiteral("deleting the rows"),
                 QStringLiteral("Διαγραφή όλων των εγγραφών"))}},
        {QStringLiteral("deleting old appointments and calls"), true,
         [](Scratch &) -> std::function<void()> {
             auto *w = new frmFixFiles;
             w->setAttribute(Qt::WA_DeleteOnClose);
             w->show();
             // Everything before today.
             w->findChild<DateBox *>(QStringLiteral("txtDate"))->setDate(ui().today());
             QCoreApplication::processEvents();
             return [w] { click(w, "Command1"); };
         }},
        {QStringLiteral("contacts folder export"),
         true,
         [](Scratch &s) { return contactsButton(s, "Command2"); },
         {inStep(QStringLiteral("cards at 90%"), QStringLiteral("Εξαγωγή των καρτελών"), 90),
          inStep(QStringLiteral("syncing the files"),
                 QStringLiteral("Αποθήκευση των αρχείων των επαφών")),
          inStep(QStringLiteral("placing the files"), ContactSync::finishingHeading())}},
        {QStringLiteral("contacts folder import"),
         true,
         [](Scratch &s) { return contactsButton(s, "Command1"); },
         {inStep(QStringLiteral("files at 90%"), QStringLiteral("Εισαγωγή των επαφών"), 90),
          // Every file read: what is left is the commit.
          inStep(QStringLiteral("files all read"), QStringLiteral("Εισαγωγή των επαφών"), 100)}},
        {QStringLiteral("letters of a query"), false, [](Scratch &s) { return lettersButton(s); }},
        {QStringLiteral("ODBC import"), true, [](Scratch &) { return odbcButton(); }},
    };
}

struct Run
{
    qint64 shown = JobWatch::Progress::Never; // ms from the click
    qint64 longest = 0;                       // ms
    double total = 0;                         // s
    double peak = 0;                          // MB
    double before = 0;                        // MB, as the click came
    qint64 heard = JobWatch::Progress::Never; // ms from Cancel to the job's end
    bool cancelled = false;
    QString refused;        // why the Cancel was greyed as it came, empty when it was not
    QString left;           // what a cancelled run changed, empty when nothing
    qint64 minuteWait = -1; // ms the forced minute check held the window, -1 when none ran
    qint64 idle = 0;        // ms, the longest wait of an idle loop just before the click
    // ms, the longest waits at the start (from the click to 0.5 s after the progress window
    // showed), during the job and at its end (its last 0.5 s and its handler)
    qint64 atStart = 0;
    qint64 during = 0;
    qint64 atEnd = 0;
    qint64 greyed = JobWatch::Progress::Never; // ms from Cancel to its button found greyed
};

// The longest wait between two turns of an idle loop over `ms`, on the machine as it is now.
qint64 idleGapMs(int ms = 300)
{
    JobWatch::EventGap gap;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    return gap.longestMs();
}

// Closes every window the run opened: the job's own, a preview, a progress window left up.
void closeNew(const QSet<QWidget *> &before)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (!before.contains(w) && w->isVisible())
            w->close();
    for (QWidget *w : QApplication::topLevelWidgets())
        if (!before.contains(w))
            w->deleteLater();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// An import or a contacts export holds the file's write lock throughout: the reminders' minute
// check is turned once while it runs (the clock put a minute on), as at a minute's turn.
bool crossesAMinute(const Job &job)
{
    return job.name.contains(QStringLiteral("import")) ||
           job.name.contains(QStringLiteral("export"));
}

// cancelAfterMs: from the progress window's showing, -1 for no Cancel; `phase`, when given,
// must be reached too.
Run runOnce(const Job &job, Scratch &s, AnsweringUi &answers, int cancelAfterMs,
            const Phase *phase = nullptr)
{
    const bool cancel = cancelAfterMs >= 0;
    Run r;
    const QList<QWidget *> shownBefore = QApplication::topLevelWidgets();
    const QSet<QWidget *> before(shownBefore.cbegin(), shownBefore.cend());
    QFile::remove(s.pdf());
    answers.pdf = s.pdf();
    answers.folderName = s.contacts();
    answers.messages.clear();
    PrintJobs::setFactory([&s](const QString &) { return PrintJobs::openPdf(s.pdf()); });
    const std::function<void()> start = job.prepare(s);
    const QString state = cancel ? leftState(s) : QString();
    // What earlier jobs freed goes back to the system, so the peak is this job's.
    malloc_trim(0);
    r.before = JobWatch::rssAnonMb();
    r.idle = idleGapMs();
    {
        JobWatch::PeakRss peak;
        JobWatch::Progress progress(cancelAfterMs,
                                    phase ? phase->reached : std::function<bool(QWidget *)>());
        JobWatch::EventGap gap;
        ReminderClock reminders;
        QTimer minute;
        if (crossesAMinute(job)) {
            reminders.check();
            minute.setInterval(0);
            QObject::connect(&minute, &QTimer::timeout, &minute, [&] {
                if (progress.shownMs() == JobWatch::Progress::Never ||
                    progress.nowMs() - progress.shownMs() < 500)
                    return;
                minute.stop();
                answers.aheadSecs += 60;
                QElapsedTimer held;
                held.start();
                reminders.check();
                r.minuteWait = held.elapsed();
            });
            minute.start();
        }
        QElapsedTimer clock;
        clock.start();
        start();
        // Work the click left running (a preview filling, a job and its progress window) ends
        // before the clock stops.
        while (OffThread::jobRunning() || JobWatch::Progress::window())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::processEvents();
        r.total = double(clock.nsecsElapsed()) / 1e9;
        r.longest = gap.longestMs();
        {
            const qint64 clicked = clock.msecsSinceReference();
            const qint64 ended = clicked + clock.elapsed();
            if (progress.shownMs() == JobWatch::Progress::Never) {
                r.atStart = r.longest;
            } else {
                const qint64 settled = progress.startedAt() + progress.shownMs() + 500;
                const qint64 closing = std::max(
                    settled, (progress.goneMs() == JobWatch::Progress::Never
                                  ? ended
                                  : progress.startedAt() + progress.goneMs()) -
                                 500);
                r.atStart = gap.longestEndingMs(clicked, settled);
                r.during = gap.longestEndingMs(settled, closing);
                r.atEnd = gap.longestEndingMs(closing, ended);
            }
        }
        r.peak = peak.stop();
        r.shown = progress.shownMs();
        if (progress.cancelMs() != JobWatch::Progress::Never) {
            r.cancelled = true;
            const qint64 end = progress.goneMs() != JobWatch::Progress::Never ? progress.goneMs()
                                                                              : progress.nowMs();
            r.heard = end - progress.cancelMs();
            r.refused = progress.refused();
            r.greyed = progress.greyedMs();
        }
    }
    closeNew(before);
    PrintJobs::setFactory({});
    // A Cancel that came after the job's point of no return, before the button greyed: the job
    // finished and its message says so, which is an answer, not a run that left something.
    if (r.cancelled && r.refused.isEmpty())
        for (const QString &said : std::as_const(answers.messages))
            if (said.contains(QStringLiteral("δεν μπορούσε πια να σταματήσει")))
                r.refused = QStringLiteral("finished, and said the Cancel came too late");
    // A job that greyed its Cancel goes on to its end by design; only a heard Cancel must leave
    // everything as it was.
    if (r.cancelled && r.refused.isEmpty()) {
        const QString after = leftState(s);
        if (after != state)
            r.left = QStringLiteral("before: %1; after: %2").arg(state, after);
    }
    return r;
}

// The machine's load over the last minute, as /proc/loadavg gives it.
QString load()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll().split(' ').value(0))
                                       : QStringLiteral("?");
}

QString range(std::vector<double> v, int decimals)
{
    if (v.empty())
        return QStringLiteral("-");
    const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
    QString text = QString::number(median(v), 'f', decimals);
    if (v.size() > 1)
        text += QStringLiteral(" (%1–%2)")
                    .arg(QString::number(*lo, 'f', decimals), QString::number(*hi, 'f', decimals));
    return text;
}

QString verdict(const std::vector<double> &v, double goal)
{
    if (v.empty())
        return QStringLiteral("-");
    return median(v) < goal ? QStringLiteral("ok") : QStringLiteral("MISSED");
}

} // namespace

int main(int argc, char *argv[])
{
    // The settings the jobs write go to a folder of the run's, never the user's own.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    // Before anything opens ODBC: unixODBC reads where its files are once a process.
    QTemporaryDir odbc;
    QTextStream early(stdout);
    const bool odbcReady = defineOdbcSource(odbc.path(), early);
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    QTextStream out(stdout);
    if (args.size() < 2 || args.at(1).startsWith(QLatin1Char('-'))) {
        out << "usage: kordalin_bench_jobs <data folder> [--only <word>] [--runs N]\n";
        return 2;
    }
    int runs = 3;
    if (const qsizetype i = args.indexOf(QStringLiteral("--runs")); i > 0 && i + 1 < args.size())
        runs = std::max(1, args.at(i + 1).toInt());
    QString only;
    if (const qsizetype i = args.indexOf(QStringLiteral("--only")); i > 0 && i + 1 < args.size())
        only = args.at(i + 1);

    startAsTheProgram();
    Scratch scratch(args.at(1));
    if (!scratch.ok() || !scratch.fresh(out))
        return 1;
    QDir().mkpath(scratch.contacts());
    AnsweringUi answers(ui());
    setUi(&answers);
    {
        QSqlQuery q(Database::main());
        q.exec(QStringLiteral("SELECT count(*) FROM Cards"));
        out << "data: " << args.at(1) << " (run on a copy), "
            << (q.next() ? q.value(0).toLongLong() : 0) << " cards; load " << load() << "; " << runs
            << " runs a job, then as many cancelled after 1 s of progress, as many late (at "
               "85% of the job's median length) and as many at each named late point of a job\n";
        out.flush();
    }

    struct Line
    {
        QString job;
        std::vector<double> shown, longest, total, peak, before, heard, lateHeard, minuteWait, idle;
        // Every run's, cancelled or not: the longest waits at the start, during and at the end,
        // and how soon each Cancel's button was found greyed.
        std::vector<double> atStart, during, atEnd, greyed;
        // Per phase: Cancels heard (ms) and those found greyed.
        QMap<QString, std::vector<double>> phaseHeard;
        QMap<QString, QStringList> phaseGreyed;
        QStringList phases;
        int cancels = 0;
        int noProgress = 0;
        QStringList left;
        QStringList refused; // the reasons a late Cancel was greyed with
    };
    QList<Line> table;
    for (const Job &job : jobs()) {
        if ((!only.isEmpty() && !job.name.contains(only)) ||
            (job.name.contains(QStringLiteral("ODBC")) && !odbcReady))
            continue;
        Line line;
        line.job = job.name;
        for (const Phase &p : job.phases)
            line.phases << p.name;
        // 0: measured; 1: cancelled after 1 s; 2: cancelled late; then one a named phase.
        for (int cancel = 0; cancel < 3 + job.phases.size(); ++cancel) {
            const Phase *phase = cancel >= 3 ? &job.phases.at(cancel - 3) : nullptr;
            // A job with no progress window offers no Cancel to time.
            if (cancel && line.noProgress == runs)
                break;
            for (int i = 0; i < runs; ++i) {
                // Each measured export writes every card into an empty folder; a cancelled
                // one must leave the folder as the last export left it.
                if (job.name.contains(QStringLiteral("export")) && !cancel) {
                    QDir(scratch.contacts()).removeRecursively();
                    QDir().mkpath(scratch.contacts());
                }
                if (job.writes && !scratch.fresh(out))
                    return 1;
                int after = -1;
                if (cancel == 1)
                    after = 1000;
                else if (cancel == 2 && !line.total.empty())
                    after = std::max(0, int(0.85 * median(line.total) * 1000.0 -
                                            (line.shown.empty() ? 0.0 : median(line.shown))));
                else if (phase)
                    after = 0;
                const Run r = runOnce(job, scratch, answers, after, phase);
                out << "  " << job.name
                    << (cancel == 1   ? QStringLiteral(", cancelled")
                        : cancel == 2 ? QStringLiteral(", cancelled late")
                        : phase       ? QStringLiteral(", cancelled at ") + phase->name
                                      : QString())
                    << ": " << r.total << " s, longest wait " << r.longest << " ms (start "
                    << r.atStart << ", during " << r.during << ", end " << r.atEnd
                    << "; idle loop " << r.idle << " ms), progress "
                    << (r.shown == JobWatch::Progress::Never ? QStringLiteral("none")
                                                             : QString::number(r.shown) + " ms")
                    << ", peak " << qRound(r.peak) << " MB (" << qRound(r.before) << " MB before)";
                if (r.minuteWait >= 0)
                    out << ", minute check " << r.minuteWait << " ms";
                if (r.cancelled && !r.refused.isEmpty())
                    out << ", Cancel greyed (" << r.refused << "), went on " << r.heard << " ms";
                else if (r.cancelled)
                    out << ", Cancel greyed in " << r.greyed << " ms, heard in " << r.heard << " ms"
                        << (r.left.isEmpty() ? QStringLiteral(", nothing left")
                                             : QStringLiteral(", LEFT ") + r.left);
                if (!answers.messages.isEmpty())
                    out << "; said: " << answers.messages.join(QStringLiteral(" | ")).left(200);
                out << "\n";
                out.flush();
                if (r.minuteWait >= 0)
                    line.minuteWait.push_back(double(r.minuteWait));
                line.atStart.push_back(double(r.atStart));
                line.during.push_back(double(r.during));
                line.atEnd.push_back(double(r.atEnd));
                if (r.cancelled && r.greyed != JobWatch::Progress::Never)
                    line.greyed.push_back(double(r.greyed));
                // The import reads what the measured export wrote: an export whose Cancel came
                // too late to be heard wrote the cards again beside it (this run's copy of the
                // data file has no links), so its folder goes back to that export's.
                if (job.name.contains(QStringLiteral("export"))) {
                    const QString kept = scratch.contacts() + QStringLiteral(".measured");
                    const auto copy = [](const QString &from, const QString &to) {
                        QDir(to).removeRecursively();
                        QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-al"), from, to});
                        // A hundred thousand links written back meanwhile slowed the next
                        // runs' syncs and so their Cancels.
                        ::sync();
                    };
                    if (!cancel)
                        copy(scratch.contacts(), kept);
                    else if (!r.cancelled || !r.refused.isEmpty())
                        copy(kept, scratch.contacts());
                }
                if (phase) {
                    if (r.cancelled && !r.refused.isEmpty())
                        line.phaseGreyed[phase->name] << r.refused;
                    else if (r.cancelled)
                        line.phaseHeard[phase->name].push_back(double(r.heard));
                    if (r.cancelled && !r.left.isEmpty())
                        line.left << r.left;
                    continue;
                }
                if (cancel == 2) {
                    if (r.cancelled && !r.refused.isEmpty())
                        line.refused << r.refused;
                    else if (r.cancelled) {
                        line.lateHeard.push_back(double(r.heard));
                        if (!r.left.isEmpty())
                            line.left << r.left;
                    }
                    continue;
                }
                if (cancel) {
                    if (r.cancelled) {
                        ++line.cancels;
                        line.heard.push_back(double(r.heard));
                        if (!r.left.isEmpty())
                            line.left << r.left;
                    }
                    continue;
                }
                if (r.shown == JobWatch::Progress::Never)
                    ++line.noProgress;
                else
                    line.shown.push_back(double(r.shown));
                line.longest.push_back(double(r.longest));
                line.idle.push_back(double(r.idle));
                line.total.push_back(r.total);
                line.peak.push_back(r.peak);
                line.before.push_back(r.before);
            }
        }
        table << line;
    }
    setUi(nullptr);

    out << "\n"
        << QStringLiteral("job").leftJustified(38)
        << QStringLiteral("progress shown").leftJustified(22)
        << QStringLiteral("longest wait (idle loop)").leftJustified(32)
        << QStringLiteral("whole job").leftJustified(22)
        << QStringLiteral("Cancel heard").leftJustified(24)
        << QStringLiteral("late Cancel").leftJustified(30) << QStringLiteral("peak RssAnon") << "\n"
        << QStringLiteral("goal").leftJustified(38) << QStringLiteral("< 500 ms").leftJustified(22)
        << QStringLiteral("< 100 ms").leftJustified(32) << QStringLiteral("-").leftJustified(22)
        << QStringLiteral("< 1 s, nothing left").leftJustified(24)
        << QStringLiteral("< 1 s, or greyed").leftJustified(30) << QStringLiteral("< 200 MB")
        << "\n";
    for (const Line &l : std::as_const(table)) {
        const QString shown =
            l.shown.empty() ? QStringLiteral("none (frozen)")
                            : range(l.shown, 0) + QStringLiteral(" ms ") + verdict(l.shown, 500);
        QString heard = QStringLiteral("no Cancel");
        if (!l.heard.empty())
            heard = range(l.heard, 0) + QStringLiteral(" ms ") + verdict(l.heard, 1000) +
                    (l.left.isEmpty() ? QString() : QStringLiteral(", LEFT"));
        QString late = QStringLiteral("-");
        if (!l.lateHeard.empty())
            late = range(l.lateHeard, 0) + QStringLiteral(" ms ") + verdict(l.lateHeard, 1000);
        if (!l.refused.isEmpty())
            late = (l.lateHeard.empty() ? QString() : late + QStringLiteral("; ")) +
                   QStringLiteral("%1 greyed").arg(l.refused.size());
        if (!l.left.isEmpty())
            late += QStringLiteral(", LEFT");
        out << l.job.leftJustified(38) << shown.leftJustified(22)
            << (range(l.longest, 0) + QStringLiteral(" ms ") + verdict(l.longest, 100) +
                QStringLiteral(" (idle %1)").arg(range(l.idle, 0)))
                   .leftJustified(32)
            << (range(l.total, 1) + QStringLiteral(" s")).leftJustified(22)
            << heard.leftJustified(24) << late.leftJustified(30) << range(l.peak, 0) << " MB "
            << verdict(l.peak, 200) << " (before " << range(l.before, 0) << ")"
            << (l.minuteWait.empty()
                    ? QString()
                    : QStringLiteral("; minute check %1 ms").arg(range(l.minuteWait, 0)))
            << "\n";
        // A wait is judged on the longest of every run, not on a median.
        std::vector<double> waits = l.atStart;
        waits.insert(waits.end(), l.during.begin(), l.during.end());
        waits.insert(waits.end(), l.atEnd.begin(), l.atEnd.end());
        const double worst = waits.empty() ? 0.0 : *std::max_element(waits.begin(), waits.end());
        out << QStringLiteral("    waits, every run").leftJustified(38)
            << QStringLiteral("start %1 ms, during %2 ms, end %3 ms: longest %4 ms %5; Cancel "
                              "greyed %6 ms %7")
                   .arg(range(l.atStart, 0), range(l.during, 0), range(l.atEnd, 0))
                   .arg(worst)
                   .arg(worst < 100 ? QStringLiteral("ok") : QStringLiteral("MISSED"),
                        range(l.greyed, 0), verdict(l.greyed, 100))
            << "\n";
        // The Cancels pressed at the named points of the job, each on a line of its own.
        for (const QString &name : l.phases) {
            QStringList said;
            if (const auto heard = l.phaseHeard.value(name); !heard.empty())
                said << range(heard, 0) + QStringLiteral(" ms ") + verdict(heard, 1000);
            if (const QStringList greyed = l.phaseGreyed.value(name); !greyed.isEmpty())
                said << QStringLiteral("%1 greyed (%2)").arg(greyed.size()).arg(greyed.first());
            out << QStringLiteral("    Cancel at ").append(name).leftJustified(38)
                << (said.isEmpty() ? QStringLiteral("not reached")
                                   : said.join(QStringLiteral("; ")))
                << "\n";
        }
    }
    out << "\nload at the end " << load()
        << "\n(median (min–max) over the runs; a job with no progress window holds the window's "
           "thread throughout, so its longest wait is the whole job. The letters go to a PDF, "
           "the ODBC import reads "
        << SourceRows << " rows of a SQLite file through unixODBC.)\n";
    // Before the copy of the folder is removed, which takes a while with a contacts folder.
    out.flush();
    return 0;
}
