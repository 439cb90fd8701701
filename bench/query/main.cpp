/*
 * Measures one built query against a data folder in three ways. It reads the rows through the
 * program's store, runs the same WHERE text with the same values through raw sqlite3, and fills
 * the list window. The query has four rows: a surname that contains a text, a lower and an upper
 * birth date, and a category. It is built from the catalogue read from the database, with category
 * names turned into codes by `ContactsStore`. The query text is printed first, then each timing as
 * a median.
 */
#include "../common/BenchFolder.h"
#include "../common/StartAsProgram.h"
#include "printing/ContactsStore.h"
#include "queries/QueryBuild.h"
#include "queries/QueryCatalogue.h"
#include "queries/QueryOperators.h"
#include "queries/QueryStore.h"
#include "queries/frmList2.h"
#include "session/MainMod.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <QTreeWidget>
#include <algorithm>

namespace {

// `v` arrives by value and is sorted in place. For an even size the upper middle value is taken;
// callers pass 5 or 3 values.
double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    startAsTheProgram();
    QTextStream out(stdout);
    int exitCode = 0;
    // When no connection comes back, `main` returns whatever `exitCode` holds after the call.
    sqlite3 *raw = openBenchArgs(app.arguments(),
                                 "kordalin_bench_query <data folder> [surname text] [category]",
                                 out, exitCode);
    if (!raw)
        return exitCode;
    // The surname text and the category name come from the optional arguments, with fixed defaults
    // when they are absent.
    const QString contains = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("ου");
    const QString category = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("ΕΠΑΦΕΣ");
    const QSqlDatabase db = MainMod::gConn();
    const auto catalogue = QueryCatalogue::read(db);
    if (!catalogue.ok()) {
        out << catalogue.error << "\n";
        return 1;
    }
    using QueryOperators::Op;
    // Dates are given as day/month/year text. The last row carries the category name in its third
    // place and ends the chain with `End`.
    const QList<QueryRow> rows{
        {QStringLiteral("επωνυμο"), QStringLiteral("επωνυμο"), QueryOperators::label(Op::Contains),
         contains, QueryOperators::And, QueryOperators::Text},
        {QStringLiteral("ΗΜ_ΓΕΝΗΣΗΣ"), QStringLiteral("ΗΜ_ΓΕΝΗΣΗΣ"),
         QueryOperators::label(Op::GreaterEqual), QStringLiteral("01/01/1940"), QueryOperators::And,
         QueryOperators::Date},
        {QStringLiteral("ΗΜ_ΓΕΝΗΣΗΣ"), QStringLiteral("ΗΜ_ΓΕΝΗΣΗΣ"),
         QueryOperators::label(Op::LessEqual), QStringLiteral("31/12/2000"), QueryOperators::And,
         QueryOperators::Date},
        {QueryOperators::CategoryCaption, QString(), category, QString(), QueryOperators::End,
         QueryOperators::Categories}};
    const QueryBuild::Outcome built = QueryBuild::build(
        *catalogue.value,
        {QStringLiteral("επωνυμο"), QStringLiteral("ονομα"), QStringLiteral("πολη"),
         QStringLiteral("τηλεφωνο1")},
        rows, [&db](const QString &d) { return ContactsStore::categoryCode(db, d); });
    if (!built.ok()) {
        out << built.message << built.error << "\n";
        return 1;
    }
    out << built.text << "\n";

    QList<double> reads;
    qsizetype count = 0;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer t;
        t.start();
        const auto r = Store::rows<QueryStore::ResultRow>(QueryStore::eachCard, db, built.query,
                                                          QStringLiteral("επωνυμο"));
        reads << double(t.nsecsElapsed()) / 1e6;
        // Only the last read sets the count; -1 means the read gave no value.
        count = r.value ? r.value->size() : -1;
    }

    // The same statement through raw sqlite3, values bound the same way.
    QString sql = QStringLiteral("SELECT \"code\", \"επωνυμο\", \"ονομα\", \"πολη\", "
                                 "\"τηλεφωνο1\" FROM \"Cards\" WHERE ") +
                  built.query.where + QStringLiteral(" ORDER BY \"επωνυμο\"");
    QList<double> raws;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer t;
        t.start();
        sqlite3_stmt *stmt = nullptr;
        const QByteArray text = sql.toUtf8();
        sqlite3_prepare_v2(raw, text.constData(), -1, &stmt, nullptr);
        int k = 1;
        // Values are bound in order, starting at index 1. Strings go in as UTF-8 with
        // `SQLITE_TRANSIENT`, so sqlite copies `b` before it leaves scope; any other type is bound
        // through `toLongLong`.
        for (const QVariant &v : built.query.values) {
            if (v.typeId() == QMetaType::QString) {
                const QByteArray b = v.toString().toUtf8();
                sqlite3_bind_text(stmt, k++, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            } else {
                sqlite3_bind_int64(stmt, k++, v.toLongLong());
            }
        }
        // Each of the five columns is fetched as text, so that every row is converted as a program
        // read would be, not just stepped over.
        while (sqlite3_step(stmt) == SQLITE_ROW)
            for (int c = 0; c < 5; ++c)
                (void)sqlite3_column_text(stmt, c);
        sqlite3_finalize(stmt);
        raws << double(t.nsecsElapsed()) / 1e6;
    }

    QList<double> fills;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer t;
        t.start();
        // A fresh window is made for each fill and deleted after timing, so no earlier fill
        // carries over into the next.
        auto *list = new frmList2(built.query);
        list->FillList();
        fills << double(t.nsecsElapsed()) / 1e6;
        delete list;
    }
    out << "rows " << count << "\n"
        << "read (program) " << QString::number(median(reads), 'f', 1) << " ms median of 5\n"
        << "read (raw sqlite3) " << QString::number(median(raws), 'f', 1) << " ms median of 5\n"
        << "list filled " << QString::number(median(fills), 'f', 1) << " ms median of 3"
        << (median(fills) < 1000 ? "" : "  (goal 1 s)") << "\n";
    return 0;
}
