/*
 * Benchmarks two merge runs against a data folder. The first sends 1,000 e-mails through a local
 * SMTP server started as a Python process, once plain and once with a 100 KB attachment. The
 * second prints letters for the first 100 cards into a PDF. Each run is repeated `runs` times and
 * timed from its start to its outcome handler through `waited`. `report` prints the median and the
 * range, with a note taken from the last run. Settings are pointed at temporary files before any
 * run, and the e-mail part is skipped when python3 cannot import aiosmtpd.
 */
#include "../common/BenchFolder.h"
#include "../common/StartAsProgram.h"
#include "data/Cards.h"
#include "data/Database.h"
#include "platform/PrintSurface.h"
#include "platform/Settings.h"
#include "platform/SmtpMail.h"
#include "queries/MergeLetters.h"
#include "queries/MergeMail.h"
#include "queries/MergeStore.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace {

const QString letterBody = QStringLiteral(
    "Με την ευκαιρία των εγκαινίων του νέου μας καταστήματος στο κέντρο της πόλης, σας "
    "προσκαλούμε να μας επισκεφθείτε το Σάββατο από τις 10 το πρωί. Θα βρείτε όλα τα προϊόντα "
    "μας με έκπτωση 20% και θα μπορείτε να δοκιμάσετε τις νέες σειρές που ετοιμάσαμε για τη "
    "φετινή χρονιά.\n\nΓια κάθε απορία μπορείτε να μας καλέσετε στο τηλέφωνο του καταστήματος "
    "ή να απαντήσετε σε αυτό το μήνυμα.\n\nΜε εκτίμηση,\nΗ διεύθυνση");

// Seconds of each run, sorted; prints the median and the range against the goal.
void report(QTextStream &out, const char *what, std::vector<double> s, double goal,
            const QString &note)
{
    // `s` arrives by value, so sorting does not touch the caller's vector. With an even count the
    // upper of the two middle values is taken, so four runs give index 2. Callers always pass at
    // least one value, since `runs` is at least 1.
    std::sort(s.begin(), s.end());
    const double median = s[s.size() / 2];
    out << QString::fromLatin1(what).leftJustified(28) << QString::number(median, 'f', 2) << " s  ("
        << QString::number(s.front(), 'f', 2) << " - " << QString::number(s.back(), 'f', 2) << ", "
        << s.size() << " runs)  " << note
        << (median < goal ? "" : QStringLiteral("  (goal %1 s)").arg(goal)) << "\n";
    out.flush();
}

// The codes of cards whose e-mail is one plain address, and of the first cards of all.
QList<qint64> codes(bool withAddress, int count)
{
    // Ordering by code makes the result the lowest codes that pass the filter.
    QString sql = QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %1")
                      .arg(Database::quoted(Cards::Code), Database::quoted(Cards::Email),
                           Database::quoted(Cards::Table));
    QSqlQuery q(Database::main());
    QList<qint64> out;
    q.setForwardOnly(true);
    // A failed query returns an empty list, which `main` reports as a folder with no addressed
    // card.
    if (!q.exec(sql))
        return out;
    // Reading stops once `count` codes are collected. With `withAddress` false every row counts,
    // so the result is simply the first `count` cards.
    while (q.next() && out.size() < count)
        if (!withAddress || SmtpMail::isPlainAddress(q.value(1).toString().trimmed()))
            out << q.value(0).toLongLong();
    return out;
}

// Returns the first interpreter that imports aiosmtpd, trying the fixed path before the one found
// on the search path. It returns an empty string when neither succeeds within 20 s.
QString python()
{
    for (const QString &p : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")}) {
        QProcess probe;
        probe.start(p, {QStringLiteral("-c"), QStringLiteral("import aiosmtpd")});
        if (probe.waitForFinished(20000) && probe.exitCode() == 0)
            return p;
    }
    return QString();
}

} // namespace

// A run that tells its end to a handler, waited for as the program's loop would turn it.
template<typename Outcome, typename Start> Outcome waited(Start start)
{
    // `got` stays empty until the handler fires. The check below covers a handler that is called
    // before `start` returns: there `quit` hits a loop that is not yet running and would not end a
    // later `exec`.
    std::optional<Outcome> got;
    QEventLoop loop;
    start(std::function<void(const Outcome &)>([&](const Outcome &o) {
        got = o;
        loop.quit();
    }));
    if (!got)
        loop.exec();
    // Reached only after the handler has set `got`, whether before or during the loop.
    return *got;
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    startAsTheProgram();
    QTextStream out(stdout);
    if (argc < 2) {
        out << "usage: kordalin_bench_merge <data folder> [runs]\n";
        return 2;
    }
    if (!openBenchFolder(QString::fromLocal8Bit(argv[1]), out))
        return 1;
    // The settings and the letters' PDF go to a folder of the benchmark's own.
    QTemporaryDir home;
    Settings::setFiles(home.filePath(QStringLiteral("Kordalin.conf")),
                       home.filePath(QStringLiteral("system.conf")));
    Settings::set(QStringLiteral("Settings"), QStringLiteral("Name"),
                  QStringLiteral("Εμπορικό Παππά"));
    Settings::set(QStringLiteral("Settings"), QStringLiteral("Address"),
                  QStringLiteral("Ερμού 12, Αθήνα"));
    Settings::set(QStringLiteral("Settings"), QStringLiteral("Email"),
                  QStringLiteral("info@pappas.gr"));
    // Defaults to 3 runs; a value that is not a number, or is below 1, becomes 1.
    const int runs = argc > 2 ? qMax(1, QString::fromLocal8Bit(argv[2]).toInt()) : 3;

    // E-mails: 1,000 cards with an address (the list repeated when the folder has fewer).
    QList<MergeStore::Card> cards;
    const QList<qint64> withAddress = codes(true, 1000);
    if (withAddress.isEmpty()) {
        out << "the folder has no card with an e-mail address\n";
        return 1;
    }
    const auto found = MergeMail::recipients(withAddress);
    if (!found.ok()) {
        out << found.error << "\n";
        return 1;
    }
    // Repeats the cards found until there are 1,000. For example, 300 cards are appended three
    // times and then the first 100 once more.
    while (cards.size() < 1000)
        cards << found.value->cards.mid(0, 1000 - cards.size());

    const QString py = python();
    if (py.isEmpty()) {
        out << "e-mails: skipped, python3 with aiosmtpd (python3-aiosmtpd) is missing\n";
    }
    // A 100 KB attachment, as a price list in PDF might be.
    QTemporaryDir files;
    const QString attachment = files.filePath(QStringLiteral("τιμοκατάλογος.pdf"));
    QFile attached(attachment);
    // The attachment is 100 × 1024 bytes of 'x'; failing to write it ends the benchmark with 1.
    if (!attached.open(QIODevice::WriteOnly) || attached.write(QByteArray(100 * 1024, 'x')) < 0)
        return 1;
    attached.close();
    const std::pair<const char *, QString> variants[] = {
        {"1,000 e-mails", QString()}, {"1,000 e-mails, 100 KB each", attachment}};
    for (const auto &[what, file] : variants) {
        // Skips both variants at once when no suitable interpreter was found.
        if (py.isEmpty())
            break;
        std::vector<double> seconds;
        QString note;
        for (int r = 0; r < runs; ++r) {
            QTemporaryDir mailbox;
            QProcess server;
            // Each run gets a fresh mailbox folder, so the JSON files counted below belong to this
            // run only.
            server.start(py, {QStringLiteral(KORDALIN_SMTP_SERVER), mailbox.path()});
            QByteArray ready;
            // Collects standard output until the first full line, waiting up to 20 s for each
            // read.
            while (!ready.contains('\n') && server.waitForReadyRead(20000))
                ready += server.readAllStandardOutput();
            // The port is the second space-separated word of that first line; when it is absent,
            // the value is 0 and is treated as a start failure.
            const int port = ready.trimmed().split(' ').value(1).toInt();
            if (port <= 0) {
                out << "the mail server did not start: " << server.readAllStandardError() << "\n";
                return 1;
            }
            // Uses the saved account with only the server replaced, so that it points at the local
            // port.
            SmtpMail::Account account = SmtpMail::savedAccount();
            account.server = QStringLiteral("smtp://127.0.0.1:%1").arg(port);
            QElapsedTimer t;
            t.start();
            // The timer runs from before `run` is called until the outcome arrives, so any setup
            // done inside `run` counts as well.
            const MergeMail::Outcome o = waited<MergeMail::Outcome>([&](auto then) {
                MergeMail::run(nullptr, account, cards, QStringLiteral("Πρόσκληση στα εγκαίνια"),
                               letterBody, file, then);
            });
            if (!o.signOn.isEmpty()) {
                out << "sign-on: " << o.signOn << "\n";
                return 1;
            }
            seconds.push_back(double(t.nsecsElapsed()) / 1e9);
            // The server's records: how many arrived and over how many connections.
            QSet<QByteArray> peers;
            const QDir dir(mailbox.path());
            const QStringList files = dir.entryList({QStringLiteral("*.json")}, QDir::Files);
            for (const QString &name : files) {
                QFile f(dir.filePath(name));
                if (f.open(QIODevice::ReadOnly)) {
                    const QByteArray json = f.readAll();
                    // The text from "peer" up to the next ']' is the set's key, so the set's size
                    // counts the distinct peers among the records received.
                    const qsizetype at = json.indexOf("\"peer\"");
                    peers.insert(json.mid(at, json.indexOf(']', at) - at));
                }
            }
            // Overwritten on every run, so the report shows the counts of the last run.
            note =
                QStringLiteral("sent %1, failed %2, received %3 over %4 connection(s)")
                    .arg(o.sent)
                    .arg(o.failed)
                    .arg(files.size())
                    .arg(peers.size()) +
                (o.firstError.isEmpty() ? QString() : QStringLiteral("; first: ") + o.firstError);
            // Closing the server's input asks it to stop; it is killed after 10 s and then given 2
            // more seconds to end.
            server.closeWriteChannel();
            if (!server.waitForFinished(10000))
                server.kill();
            server.waitForFinished(2000);
        }
        report(out, what, seconds, 30, note);
    }

    // Letters: the first 100 cards, to one PDF as on a machine without a printer (never to a
    // real printer, and no viewer opened).
    const QList<qint64> first = codes(false, 100);
    std::vector<double> seconds;
    QString note;
    for (int r = 0; r < runs; ++r) {
        const QString pdf = home.filePath(QStringLiteral("letters-%1.pdf").arg(r));
        // The factory is replaced on each run so that every run writes its own `letters-r.pdf`
        // under `home`; the name passed to the factory is ignored.
        PrintJobs::setFactory([pdf](const QString &) {
            std::unique_ptr<PrintSurface> s = PrintJobs::openPdf(pdf);
            s->setPdfInstead(pdf);
            return s;
        });
        QElapsedTimer t;
        t.start();
        const MergeLetters::Outcome o = waited<MergeLetters::Outcome>(
            [&](auto then) { MergeLetters::run(nullptr, first, letterBody, then); });
        seconds.push_back(double(t.nsecsElapsed()) / 1e9);
        note = QStringLiteral("printed %1, failed %2, PDF %3 KB")
                   .arg(o.printed)
                   .arg(o.failed)
                   .arg(QFileInfo(pdf).size() / 1024);
    }
    // An empty factory is set once the letter runs end.
    PrintJobs::setFactory({});
    report(out, "100 letters to PDF", seconds, 10, note);
    return 0;
}
