#include "transfer/ImportRun.h"

#include "data/Cards.h"
#include "data/Database.h"
#include "transfer/ImportConvert.h"
#include "transfer/ImportSource.h"
#include "transfer/ImportStore.h"

#include <QSqlError>
#include <QSqlQuery>

namespace ImportRun {

QString stoppedText()
{
    return QStringLiteral("Η εισαγωγή διακόπηκε· δεν καταχωρήθηκε καμία εγγραφή.");
}

Store::Result<qint64> run(const QSqlDatabase &source, const QSqlDatabase &destination,
                          const Plan &plan, const Progress &progress)
{
    using R = Store::Result<qint64>;
    // The destination and its columns from the fixed lists.
    const auto columns = ImportStore::destinationColumns(destination, plan.destinationTable);
    if (!columns.ok())
        return Store::failure<qint64>(columns.error);
    if (!columns.value)
        return Store::failure<qint64>(QStringLiteral("no destination table ") +
                                      plan.destinationTable);
    // The source table and fields from its catalogue.
    const auto sourceColumns = ImportSource::columns(source, plan.sourceTable);
    if (!sourceColumns.ok())
        return Store::failure<qint64>(sourceColumns.error);

    QStringList selected; // distinct source fields, in pairing order
    QList<int> fromSelected;
    QList<ImportConvert::Column> targets;
    for (const Pair &p : plan.pairs) {
        if (!sourceColumns.value->contains(p.sourceField))
            return Store::failure<qint64>(QStringLiteral("no field ") + p.sourceField +
                                          QStringLiteral(" in ") + plan.sourceTable);
        const auto it = std::find_if(columns.value->cbegin(), columns.value->cend(),
                                     [&](const auto &c) { return c.name == p.destinationColumn; });
        if (it == columns.value->cend())
            return Store::failure<qint64>(QStringLiteral("no column ") + p.destinationColumn +
                                          QStringLiteral(" in ") + plan.destinationTable);
        if (std::any_of(targets.cbegin(), targets.cend(),
                        [&](const auto &t) { return t.name == it->name; }))
            return Store::failure<qint64>(QStringLiteral("column paired twice: ") + it->name);
        qsizetype at = selected.indexOf(p.sourceField);
        if (at < 0) {
            at = selected.size();
            selected << p.sourceField;
        }
        fromSelected << static_cast<int>(at);
        targets << *it;
    }
    const bool withCategory = plan.destinationTable == Cards::Table;
    if (withCategory && !plan.category)
        return Store::failure<qint64>(QStringLiteral("no category"));

    const auto table = ImportSource::quoted(source, plan.sourceTable);
    if (!table)
        return Store::failure<qint64>(QStringLiteral("the source cannot quote ") +
                                      plan.sourceTable);
    QStringList fieldList;
    for (const QString &f : selected) {
        const auto q = ImportSource::quoted(source, f);
        if (!q)
            return Store::failure<qint64>(QStringLiteral("the source cannot quote ") + f);
        fieldList << *q;
    }

    QSqlQuery count(source);
    if (!Store::exec(count, QStringLiteral("SELECT COUNT(*) FROM ") + *table) || !count.next())
        return Store::failure<qint64>(count);
    const qint64 total = count.value(0).toLongLong();
    count.finish();

    const QString select =
        QStringLiteral("SELECT %1 FROM %2")
            .arg(fieldList.isEmpty() ? QStringLiteral("1") : fieldList.join(QStringLiteral(", ")),
                 *table);

    // A number column's texts are all read one way, decided over the whole field first: a
    // Greek "1.234" next to "1.234,56" is a thousand, not one and a bit.
    QList<ImportConvert::NumberFormVote> votes(targets.size());
    const bool numbers = std::any_of(targets.cbegin(), targets.cend(), [](const auto &t) {
        return t.kind == ImportConvert::Kind::Number || t.kind == ImportConvert::Kind::YesNo;
    });
    if (numbers) {
        QSqlQuery look(source);
        if (!Store::exec(look, select))
            return Store::failure<qint64>(look);
        while (look.next()) {
            for (int i = 0; i < targets.size(); ++i)
                votes[i].see(look.value(fromSelected[i]));
            // The window stays live while the source is read twice.
            if (progress && !progress(0, total))
                return Store::failure<qint64>(stoppedText());
        }
        if (look.lastError().isValid())
            return Store::failure<qint64>(look);
        look.finish();
        for (int i = 0; i < targets.size(); ++i)
            targets[i].numbers = votes[i].form();
    }
    QSqlQuery read(source);
    if (!Store::exec(read, select))
        return Store::failure<qint64>(read);

    QStringList written;
    for (const auto &t : targets)
        written << t.name;
    if (withCategory)
        written << Cards::Category;

    Store::Transaction transaction(destination, Store::Transaction::Lock::Immediate);
    if (!transaction.open())
        return Store::failure<qint64>(transaction.error());
    QSqlQuery insert(destination);
    // One statement prepared for the whole run.
    const QString sql = written.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES")
                                                .arg(Database::quoted(plan.destinationTable))
                                          : Database::insertSql(plan.destinationTable, written);
    if (!insert.prepare(sql))
        return Store::failure<qint64>(insert);

    qint64 done = 0;
    while (read.next()) {
        for (int i = 0; i < targets.size(); ++i) {
            const auto v =
                ImportConvert::convert(targets[i], read.value(fromSelected[i]), plan.thisYear);
            if (!v.error.isEmpty())
                return Store::failure<qint64>(v.error);
            insert.bindValue(i, v.value);
        }
        if (withCategory)
            insert.bindValue(static_cast<int>(targets.size()), *plan.category);
        if (!insert.exec())
            return Store::failure<qint64>(insert);
        ++done;
        if (progress && !progress(done, std::max(total, done)))
            return Store::failure<qint64>(stoppedText());
    }
    if (read.lastError().isValid())
        return Store::failure<qint64>(read);
    read.finish();
    if (!transaction.commit())
        return Store::failure<qint64>(transaction.error());
    // Fresh statistics for the planner, from a sample of each index; the rows are in whatever
    // this says.
    QSqlQuery analyze(destination);
    if (analyze.exec(QStringLiteral("PRAGMA analysis_limit = 1000")))
        analyze.exec(QStringLiteral("ANALYZE"));
    return R{done, {}};
}

} // namespace ImportRun
