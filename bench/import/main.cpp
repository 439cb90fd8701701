// kordalin_bench_import [rows] [--runs N]: times the import of <rows> source rows (100,000 by
// default) with 20 paired fields into the cards of a new data folder, the source a SQLite file
// defined as "DbfCn" in a temporary odbc.ini on the SQLite ODBC driver, beside a plain
// INSERT ... SELECT of the same rows over ATTACH. Each sample starts from an empty Cards table.

#include "../common/Median.h"
#include "../common/StartAsProgram.h"
#include "data/Cards.h"
#include "data/Database.h"
#include "transfer/ImportRun.h"
#include "transfer/ImportSource.h"
#include "transfer/ImportStore.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <vector>

namespace {

// Caps the pairing at 20 fields; fewer are paired when the Cards table offers fewer columns that
// are neither binary nor yes/no.
constexpr int kFields = 20;

// Returns the driver's full path from the first of the three library folders that holds it, or an
// empty string when none does, on which main reports and exits.
QString driverPath()
{
    for (const QString &d :
         {QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc"),
          QStringLiteral("/usr/lib/aarch64-linux-gnu/odbc"), QStringLiteral("/usr/lib/odbc")}) {
        if (QFile::exists(d + QStringLiteral("/libsqlite3odbc.so")))
            return d + QStringLiteral("/libsqlite3odbc.so");
    }
    return {};
}

bool write(const QString &file, const QByteArray &text)
{
    QFile f(file);
    // True only when the file opens and every byte is written; an empty text writes zero bytes and
    // so still succeeds, which is how user.ini and odbcinst.ini are made empty.
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

// Dates and numbers keep their kind in the source table; every other kind becomes text of the card
// column's length, or 255 when that length is zero or less.
QString sourceType(const ImportConvert::Column &c)
{
    switch (c.kind) {
    case ImportConvert::Kind::Date:
        return QStringLiteral("DATE");
    case ImportConvert::Kind::Number:
        return QStringLiteral("DOUBLE");
    default:
        return QStringLiteral("VARCHAR(%1)").arg(c.length > 0 ? c.length : 255);
    }
}

// Each value is shaped to fit the column it is paired with. For row 30, field 2: a date is
// "2010-07-03 10:30:00" (year 10 + 30 % 15 = 10, month 1 + 30 % 12 = 7, day 1 + 30 % 28 = 3), and
// a number is 30 * 1.5 + 2 = 47.
QVariant sourceValue(const ImportConvert::Column &c, int row, int field)
{
    switch (c.kind) {
    case ImportConvert::Kind::Date:
        return QStringLiteral("20%1-%2-%3 10:30:00")
            .arg(10 + row % 15)
            .arg(1 + row % 12, 2, 10, QLatin1Char('0'))
            .arg(1 + row % 28, 2, 10, QLatin1Char('0'));
    case ImportConvert::Kind::Number:
        return row * 1.5 + field;
    default: {
        const QString t = QStringLiteral("Παπαδόπουλος Γεώργιος %1-%2").arg(row).arg(field);
        // Text is cut to the column's length, so no source value is longer than the column it
        // lands in.
        return c.length > 0 ? t.left(c.length) : t;
    }
    }
}

// Returns the first column of the first row as an integer, or -1 when the query fails or yields no
// row.
qint64 scalar(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    return q.exec(sql) && q.next() ? q.value(0).toLongLong() : -1;
}

} // namespace

int main(int argc, char *argv[])
{
    // Set before QApplication is built, so the bar and label below need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    startAsTheProgram();
    QTextStream out(stdout);
    const QStringList args = QCoreApplication::arguments();
    int rows = 100000, runs = 3;
    // A later bare argument replaces an earlier row count; one that is not a number gives 0 rows.
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--runs") && i + 1 < args.size())
            runs = args.at(++i).toInt();
        else
            rows = args.at(i).toInt();
    }
    const QString driver = driverPath();
    if (driver.isEmpty()) {
        out << "libsqliteodbc is not installed\n";
        return 1;
    }

    // A data folder from the templates, and the ODBC files unixODBC reads once per process.
    QTemporaryDir tmp;
    const QString dir = tmp.path();
    QString error;
    QDir().mkpath(dir + QStringLiteral("/data"));
    QDir().mkpath(dir + QStringLiteral("/sys"));
    // The main database must be open here, because Database::main() below supplies both the card
    // columns and the table both paths fill.
    if (!Database::seedFolder(dir + QStringLiteral("/data"), &error) ||
        !Database::openMain(
            Database::findFile(dir + QStringLiteral("/data"), Database::MainFileName), &error)) {
        out << "cannot make the data folder: " << error << "\n";
        return 1;
    }
    const QString sourceFile = dir + QStringLiteral("/source.db");
    if (!write(dir + QStringLiteral("/user.ini"), {}) ||
        !write(dir + QStringLiteral("/sys/odbcinst.ini"), {}) ||
        !write(
            dir + QStringLiteral("/sys/odbc.ini"),
            QStringLiteral("[DbfCn]\nDriver=%1\nDatabase=%2\n").arg(driver, sourceFile).toUtf8()))
        return 1;
    // Set after the three files exist and before ImportSource::connect opens the first ODBC
    // connection.
    qputenv("ODBCINI", (dir + QStringLiteral("/user.ini")).toUtf8());
    qputenv("ODBCSYSINI", (dir + QStringLiteral("/sys")).toUtf8());

    // The first 20 card columns a pairing may name, and a source table with one field each.
    const QSqlDatabase main = Database::main();
    const auto columns = ImportStore::destinationColumns(main, Cards::Table);
    if (!columns.ok() || !columns.value) {
        out << "no card columns: " << columns.error << "\n";
        return 1;
    }
    QList<ImportConvert::Column> paired;
    // Columns are taken in the order destinationColumns gives them, skipping binary and yes/no
    // kinds, until 20 are paired.
    for (const auto &c : *columns.value) {
        if (paired.size() < kFields && c.kind != ImportConvert::Kind::Binary &&
            c.kind != ImportConvert::Kind::YesNo)
            paired << c;
    }
    ImportRun::Plan plan{
        QStringLiteral("people"), Cards::Table, {}, 1, QDate::currentDate().year()};
    QStringList defs, names, targets;
    // Source field fN is paired in the plan with card column N, and targets keeps the same columns
    // quoted, so the raw insert fills exactly what the import fills.
    for (int f = 0; f < paired.size(); ++f) {
        names << QStringLiteral("f%1").arg(f + 1);
        defs << names.last() + QLatin1Char(' ') + sourceType(paired[f]);
        targets << Database::quoted(paired[f].name);
        plan.pairs.append({names.last(), paired[f].name});
    }
    {
        // The handle lives only in this block, so no QSqlDatabase copy is left when removeDatabase
        // runs below.
        QSqlDatabase src =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("src"));
        src.setDatabaseName(sourceFile);
        src.open();
        QSqlQuery q(src);
        q.exec(QStringLiteral("CREATE TABLE people (%1)").arg(defs.join(QStringLiteral(", "))));
        // One transaction around all inserts; without it every row would commit on its own and
        // building 100,000 rows would take far longer.
        src.transaction();
        // One placeholder per paired field, bound by position for each row.
        q.prepare(QStringLiteral("INSERT INTO people VALUES (%1)")
                      .arg(QStringList(paired.size(), QStringLiteral("?")).join(QLatin1Char(','))));
        for (int r = 0; r < rows; ++r) {
            for (int f = 0; f < paired.size(); ++f)
                q.bindValue(f, sourceValue(paired[f], r, f));
            q.exec();
        }
        src.commit();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("src"));

    const auto source = ImportSource::connect();
    if (!source.ok()) {
        out << "cannot open DbfCn: " << source.error << "\n";
        return 1;
    }

    // The run's progress as the window shows it: the bar and its percentage, the window kept
    // live when the percentage moves or every 50 ms.
    QProgressBar bar;
    QLabel percent;
    bar.setRange(0, 100);
    std::vector<double> program, raw;
    qint64 added = 0;
    for (int i = 0; i < runs; ++i) {
        // Emptied before each path, so the import and the raw insert both start from an empty
        // Cards table.
        QSqlQuery(main).exec(QStringLiteral("DELETE FROM Cards"));
        QElapsedTimer sinceYield;
        sinceYield.start();
        QElapsedTimer t;
        t.start();
        const auto result =
            ImportRun::run(*source.value, main, plan, [&](qint64 done, qint64 total) {
                const int before = bar.value();
                bar.setValue(int(done * 100 / std::max<qint64>(total, 1)));
                percent.setText(QString::number(bar.value()) + QStringLiteral("%"));
                if (before != bar.value() || sinceYield.elapsed() > 50) {
                    QApplication::processEvents();
                    sinceYield.restart();
                }
                return true;
            });
        // The sample is kept even when the run failed; a failure then ends the benchmark before
        // the raw path runs.
        program.push_back(t.nsecsElapsed() / 1e6);
        if (!result.ok()) {
            out << "the import failed: " << result.error << "\n";
            return 1;
        }
        // Only the last sample's added count reaches the report.
        added = *result.value;

        QSqlQuery(main).exec(QStringLiteral("DELETE FROM Cards"));
        QSqlQuery q(main);
        // ATTACH and DETACH lie outside the timed span; only BEGIN IMMEDIATE through COMMIT is
        // measured.
        q.exec(QStringLiteral("ATTACH DATABASE '%1' AS src").arg(sourceFile));
        t.restart();
        q.exec(QStringLiteral("BEGIN IMMEDIATE"));
        // Each copied row also gets 1 in the Category column, and the source fields are selected
        // in the same order as the target columns.
        q.exec(QStringLiteral("INSERT INTO Cards (%1, %2) SELECT %3, 1 FROM src.people")
                   .arg(targets.join(QStringLiteral(", ")), Database::quoted(Cards::Category),
                        names.join(QStringLiteral(", "))));
        if (q.lastError().isValid())
            out << "raw insert: " << q.lastError().text() << "\n";
        q.exec(QStringLiteral("COMMIT"));
        raw.push_back(t.nsecsElapsed() / 1e6);
        q.exec(QStringLiteral("DETACH DATABASE src"));
    }
    // Counted after the last raw insert, so this is the raw path's row count, printed as "raw".
    const qint64 cards = scalar(main, QStringLiteral("SELECT count(*) FROM Cards"));

    const double m = median(program), r = median(raw);
    const auto [lo, hi] = std::minmax_element(program.begin(), program.end());
    const auto [rlo, rhi] = std::minmax_element(raw.begin(), raw.end());
    out << "source: " << rows << " rows, " << paired.size() << " paired fields ("
        << QStringList(targets).join(QStringLiteral(" ")) << "); " << runs << " samples\n\n";
    out << "| action | goal | median ms | min–max ms | rows/s | raw median ms | raw min–max ms | "
           "× raw | met |\n|---|---|---|---|---|---|---|---|---|\n";
    out << QStringLiteral("| import of %1 rows through DbfCn into Cards (%2 added; raw %3) | "
                          "< 10 s | %4 | %5–%6 | %7 | %8 | %9–%10 | %11 | %12 |\n")
               .arg(rows)
               .arg(added)
               .arg(cards)
               .arg(m, 0, 'f', 0)
               .arg(*lo, 0, 'f', 0)
               .arg(*hi, 0, 'f', 0)
               .arg(rows / (m / 1000), 0, 'f', 0)
               .arg(r, 0, 'f', 0)
               .arg(*rlo, 0, 'f', 0)
               .arg(*rhi, 0, 'f', 0)
               .arg(m / r, 0, 'f', 1)
               .arg(m < 10000 ? QStringLiteral("yes") : QStringLiteral("NO"));
    return 0;
}
