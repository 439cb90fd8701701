/*
 * Times how long the list-to-HTML job takes, for each row count given, to hand back its pass, and
 * then how long the preview takes to show that pass. One table line is printed per count. The list
 * is built in memory by `makeList` and passed to `ListViewToHtml` with a completion handler. When
 * the handler has not run by the time the call returns, the application loop runs until the
 * handler exits it. Settings are written to a throw-away home.
 */
#include "../common/StartAsProgram.h"
#include "printing/ListPage.h"
#include "printing/PagePreview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Builds eight columns, each 1200 wide and left-aligned, and `rows` rows of eight texts. The
// surnames cycle every four rows and the fifth text is empty. The phone pads r to seven digits, so
// r = 42 gives "2100000042".
PrintGrid::List makeList(int rows)
{
    static const QString surnames[] = {QStringLiteral("Παπαδόπουλος"), QStringLiteral("Ιωάννου"),
                                       QStringLiteral("Γεωργίου & Σια"),
                                       QStringLiteral("Νικολάου")};
    PrintGrid::List list;
    for (int c = 0; c < 8; ++c)
        list.columns.append({QStringLiteral("Στήλη %1").arg(c + 1), 1200, PrintGrid::Align::Left});
    // Reserving up front keeps the list from growing step by step at counts such as 100000.
    list.rows.reserve(rows);
    for (int r = 0; r < rows; ++r) {
        QStringList texts;
        texts << surnames[r % 4] << QStringLiteral("Μαρία")
              << QStringLiteral("Ερμού %1, Αθήνα").arg(r)
              << QStringLiteral("210%1").arg(r, 7, 10, QLatin1Char('0')) << QString()
              << QStringLiteral("a%1@example.gr").arg(r) << QStringLiteral("<σημείωση>")
              << QString::number(r);
        list.rows.append({texts, {}});
    }
    return list;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    startAsTheProgram();
    QTemporaryDir home; // the settings go to a throw-away home
    qputenv("HOME", home.path().toUtf8());
    QList<int> counts;
    // Each argument is one row count; an argument that is not a number gives 0.
    for (int i = 1; i < argc; ++i)
        counts.append(QString::fromLocal8Bit(argv[i]).toInt());
    if (counts.isEmpty())
        counts = {10000, 25000, 50000, 100000};

    std::printf("%10s %12s %12s %12s\n", "rows", "page+files", "preview", "total ms");
    for (int rows : counts) {
        const PrintGrid::List list = makeList(rows);
        QTemporaryDir out;
        QElapsedTimer t;
        t.start();
        // The pass is a job: timed from its start to its handler, through the program's loop.
        PrintGrid::Pass made;
        bool over = false;
        // A false return ends the benchmark with 1 before any line is printed for this count.
        if (!PrintGrid::ListViewToHtml(nullptr, list.columns, PrintGrid::rowsOf(list),
                                       QStringLiteral("Λίστα επαφών"),
                                       {out.path(), out.filePath(QStringLiteral("test.html")),
                                        out.filePath(QStringLiteral("list.txt"))},
                                       [&](PrintGrid::Pass &&m) {
                                           made = std::move(m);
                                           over = true;
                                           // `over` records that the handler has already run, so
                                           // the `exec` below is skipped. An `exit` made before
                                           // any loop is running would not end a later `exec`,
                                           // which would then wait with nothing to stop it.
                                           QCoreApplication::exit(0);
                                       }))
            return 1;
        if (!over)
            QCoreApplication::exec();
        const qint64 written = t.elapsed();
        PagePreview preview;
        preview.resize(745, 420);
        preview.setHtml(made.preview);
        preview.show();
        // Gives the shown preview's pending events one turn, so that the second reading covers
        // showing it and not only setting its HTML.
        QCoreApplication::processEvents();
        const qint64 shown = t.elapsed();
        // The columns are the time up to the pass, the preview time as the difference of the two
        // readings, and the sum of both.
        std::printf("%10d %12lld %12lld %12lld\n", rows, written, shown - written, shown);
        // This check comes after printing, so a pass that failed still prints its line before the
        // exit with 1.
        if (!made.done || !made.error.isEmpty())
            return 1;
    }
    return 0;
}
