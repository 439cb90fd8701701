/*
 * Times one contact round trip on the data folder: three exports of the main database into a
 * folder that starts empty, then an import back from that folder. Each step prints its seconds and
 * its added, written and unchanged counts, and a note when it takes 15 s or more. The steps are
 * chained with &&, so the first failing step prints its error, the rest are skipped, and the exit
 * code becomes 1.
 */
#include "../common/BenchFolder.h"
#include "../common/StartAsProgram.h"
#include "data/Database.h"
#include "transfer/ContactSync.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    startAsTheProgram();
    QTextStream out(stdout);
    int exitCode = 0;
    // When the arguments do not open a folder, the helper has already set exitCode, and it is
    // returned unchanged.
    if (!openBenchArgs(app.arguments(), "kordalin_bench_contacts <data folder>", out, exitCode))
        return exitCode;
    // The folder starts empty and lives only as long as main, so every run exports into a fresh
    // folder.
    QTemporaryDir contacts;
    const QSqlDatabase db = Database::main();
    // Times one ContactSync call. r.value is read only after r.ok(), and a failed step returns
    // false, which stops the && chain below.
    const auto run = [&](const char *what, auto &&call) {
        QElapsedTimer t;
        t.start();
        const ContactSync::Result r = call();
        const double seconds = double(t.elapsed()) / 1000.0;
        if (!r.ok()) {
            out << what << ": " << r.error << "\n";
            return false;
        }
        // The label is padded to 26 characters so the figures line up in a column.
        out << QString::fromLatin1(what).leftJustified(26) << QString::number(seconds, 'f', 2)
            << " s  added " << r.value->added << ", written " << r.value->updated << ", unchanged "
            << r.value->unchanged << (seconds < 15 ? "" : "  (goal 15 s)") << "\n";
        out.flush();
        return true;
    };
    const QString folder = contacts.path();
    const bool ok =
        run("export to an empty folder",
            [&] { return ContactSync::exportCards(db, folder, {}); }) &&
        // A new contact gets no second home and work phones; the second export writes them
        // to the linked contacts, so the third is the one with nothing to write.
        run("export again, linked", [&] { return ContactSync::exportCards(db, folder, {}); }) &&
        run("export again, unchanged", [&] { return ContactSync::exportCards(db, folder, {}); }) &&
        run("import back", [&] { return ContactSync::importContacts(db, folder, {}); });
    return ok ? 0 : 1;
}
