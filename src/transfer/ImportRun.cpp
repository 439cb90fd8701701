/*
 * Copies the rows of one source table into a destination table, following a plan that pairs source
 * fields with destination columns. run() first checks every pair against both catalogues. It then
 * reads the source once to vote on how each number column's texts are written, and a second time
 * to convert each row with ImportConvert and insert it through one prepared statement. All inserts
 * happen inside one transaction, and any early return comes before the commit. What had to change
 * is tallied into Changes, whose text() builds the closing message.
 */
#include "transfer/ImportRun.h"

#include "data/Cards.h"
#include "data/Database.h"
#include "data/SqlValue.h"
#include "data/StoreColumns.h"
#include "transfer/ImportConvert.h"
#include "transfer/ImportSource.h"
#include "transfer/ImportStore.h"

#include <QSqlError>
#include <QSqlQuery>

namespace ImportRun {

// The message holds because a stop returns before the transaction's commit.
QString stoppedText()
{
    return QStringLiteral("Η εισαγωγή διακόπηκε· δεν καταχωρήθηκε καμία εγγραφή.");
}

namespace {

// How a source field is read (see run).
enum class Form { Plain, AsText, AsBytes };

// How many of the values left empty the closing message quotes.
constexpr int DateExamples = 3;

// Keeps each field once, in the order it was first seen.
void note(QStringList &fields, const QString &field)
{
    if (!fields.contains(field))
        fields << field;
}

QString fieldsOf(const QStringList &fields)
{
    return fields.join(QStringLiteral(", "));
}

} // namespace

// A line is written only for a count above zero; when nothing changed the text is empty, so the
// caller can show no message.
QString Changes::text() const
{
    QStringList lines;
    if (withoutName > 0)
        lines << QStringLiteral("- %1 εγγραφές χωρίς επώνυμο, όνομα ή εταιρία δεν εισήχθησαν.")
                     .arg(withoutName);
    if (notADate > 0)
        lines << QStringLiteral("- %1 ημερομηνίες που δεν είναι έγκυρες έμειναν κενές (πεδία: %2; "
                                "π.χ. %3).")
                     .arg(notADate)
                     .arg(fieldsOf(dateFields), QStringLiteral("«") +
                                                    dateExamples.join(QStringLiteral("», «")) +
                                                    QStringLiteral("»"));
    if (cutAtNul > 0)
        lines << QStringLiteral("- %1 κείμενα με χαρακτήρα NUL κόπηκαν σε αυτόν (πεδία: %2).")
                     .arg(cutAtNul)
                     .arg(fieldsOf(nulFields));
    if (cut > 0)
        lines << QStringLiteral("- %1 κείμενα μεγαλύτερα από τη στήλη τους κόπηκαν στο μήκος της "
                                "(πεδία: %2).")
                     .arg(cut)
                     .arg(fieldsOf(cutFields));
    if (lines.isEmpty())
        return {};
    return QStringLiteral("Κατά την εισαγωγή άλλαξαν:\n") + lines.join(u'\n');
}

Store::Result<qint64> run(const QSqlDatabase &source, const QSqlDatabase &destination,
                          const Plan &plan, const Progress &progress, Changes *changes)
{
    // The tally is kept locally and copied out only after the commit, so a failed run leaves
    // *changes as it was.
    Changes counted;
    using R = Store::Result<qint64>;
    // The destination and its columns from the fixed lists.
    const auto columns = ImportStore::destinationColumns(destination, plan.destinationTable);
    if (!columns.ok())
        return Store::failure<qint64>(columns.error);
    // The look succeeded but found no such table.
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
    // Every pair is checked before anything is read: the source field must exist, the destination
    // column must be listed, and no column may be filled twice. One source field may feed several
    // columns; it is selected once, and fromSelected maps each target to its place in the select.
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
    // Only the cards table gets a category, which is bound after the paired columns.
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

    // The count only scales the progress. The rows actually read may outnumber it, which is why
    // the progress report later uses max(total, seen).
    const auto count = Store::oneValue<qint64>(
        source, QStringLiteral("SELECT COUNT(*) FROM ") + *table, {}, SqlValue::toInt);
    if (!count.ok())
        return Store::failure<qint64>(count.error);
    const qint64 total = count.value.value_or(0);

    // A driver reads a date column through its own date type and a text up to a NUL, and what
    // it cannot read arrives empty, unseen. Where the source takes the standard CAST, a date is
    // read as its text and a text as its bytes, so that what had to change can be counted.
    QList<Form> forms(selected.size(), Form::Plain);
    // A date target outranks a text target on a shared field: a field feeding both a date column
    // and a text column is read as text, not as bytes.
    for (int i = 0; i < targets.size(); ++i) {
        Form &form = forms[fromSelected[i]];
        if (targets[i].kind == ImportConvert::Kind::Date)
            form = Form::AsText;
        else if (targets[i].kind == ImportConvert::Kind::Text && form == Form::Plain)
            form = Form::AsBytes;
    }
    const auto columnsOf = [&](bool cast) {
        QStringList list;
        for (int f = 0; f < fieldList.size(); ++f)
            list << (!cast || forms[f] == Form::Plain ? fieldList[f]
                     : forms[f] == Form::AsText
                         ? QStringLiteral("CAST(%1 AS VARCHAR(40))").arg(fieldList[f])
                         : QStringLiteral("CAST(%1 AS BLOB)").arg(fieldList[f]));
        return Store::valueList(list);
    };
    // With no pairs the select is "SELECT 1 FROM" the table, which still gives one row for each
    // source row.
    const auto selectOf = [&table](const Store::Columns<QVariantList> &columns) {
        return QStringLiteral("SELECT %1 FROM %2")
            .arg(columns.isEmpty() ? QStringLiteral("1") : Store::selectList(columns), *table);
    };
    Store::Columns<QVariantList> selectedColumns = columnsOf(true);
    QString select = selectOf(selectedColumns);
    // A source that rejects the CAST gets the plain select, and every form is reset to Plain, so
    // valueOf passes the values through unchanged.
    if (QSqlQuery probe(source); !Store::exec(probe, select)) {
        selectedColumns = columnsOf(false);
        select = selectOf(selectedColumns);
        forms.fill(Form::Plain);
    }
    // Each row holds the fields of `selected` in the SELECT's order.
    const auto asRead = [&selectedColumns](const QSqlQuery &q) {
        return Store::readRow(q, selectedColumns);
    };
    // Bytes from the BLOB cast are decoded as UTF-8 back into a string that keeps any NUL, so
    // convert can count the cut; a Null becomes a Null string.
    const auto valueOf = [&](const QVariantList &row, int f) {
        const QVariant v = row.at(f);
        if (forms[f] != Form::AsBytes || v.typeId() != QMetaType::QByteArray)
            return v;
        return v.isNull() ? QVariant(QMetaType(QMetaType::QString))
                          : QVariant(QString::fromUtf8(v.toByteArray()));
    };

    // A number column's texts are all read one way, decided over the whole field first: a
    // Greek "1.234" next to "1.234,56" is a thousand, not one and a bit.
    QList<ImportConvert::NumberFormVote> votes(targets.size());
    // The voting pass is skipped when no target is a number or yes/no column.
    const bool numbers = std::any_of(targets.cbegin(), targets.cend(), [](const auto &t) {
        return t.kind == ImportConvert::Kind::Number || t.kind == ImportConvert::Kind::YesNo;
    });
    if (numbers) {
        QSqlQuery look(source);
        if (!Store::exec(look, select))
            return Store::failure<qint64>(look);
        bool stopped = false;
        // Progress is reported with 0 done during the vote, so that the window can react and stop
        // the run.
        const auto looked = Store::eachRow(look, asRead, [&](const QVariantList &row) {
            for (int i = 0; i < targets.size(); ++i)
                votes[i].see(valueOf(row, fromSelected[i]));
            // The window stays live while the source is read twice.
            stopped = progress && !progress(0, total);
            return !stopped;
        });
        if (stopped)
            return Store::failure<qint64>(stoppedText());
        if (!looked.ok())
            return Store::failure<qint64>(looked.error);
        // The voting query is closed before the second query runs the same select.
        look.finish();
        for (int i = 0; i < targets.size(); ++i)
            targets[i].numbers = votes[i].form();
    }
    QSqlQuery read(source);
    if (!Store::exec(read, select))
        return Store::failure<qint64>(read);

    // The insert's columns are the targets in pair order and then the category, which matches the
    // bind positions 0 to n-1 and n used below.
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

    // A card is named by one of these; a row that fills none of them is skipped.
    QList<int> names;
    // This applies only to cards: it gathers the targets that are surname, first name or company.
    // With none of them paired, names stays empty and every card row is skipped as unnamed.
    for (int i = 0; i < targets.size(); ++i)
        if (withCategory &&
            (targets[i].name == Cards::Surname || targets[i].name == Cards::FirstName ||
             targets[i].name == Cards::Company))
            names << i;

    qint64 done = 0;
    qint64 seen = 0;
    QList<ImportConvert::Value> values(targets.size());
    // Why the run ended before the source did: a value that cannot be taken, a failed write
    // or the stop.
    QString ended;
    // Returning false ends eachRow early, and ended records why: a conversion error, a failed
    // insert or the stop.
    const auto each = [&](const QVariantList &row) {
        ++seen;
        for (int i = 0; i < targets.size(); ++i) {
            // The first value a column cannot take ends the whole run, not just its row.
            values[i] =
                ImportConvert::convert(targets[i], valueOf(row, fromSelected[i]), plan.thisYear);
            if (!values[i].error.isEmpty()) {
                ended = values[i].error;
                return false;
            }
        }
        // A name counts when its converted value is non-blank after trimming; for any other table
        // every row is written.
        const bool named = !withCategory || std::any_of(names.cbegin(), names.cend(), [&](int i) {
            return !values[i].value.toString().trimmed().isEmpty();
        });
        // Changes are counted only for rows that are written, so a skipped row adds only to
        // withoutName.
        if (named) {
            for (int i = 0; i < targets.size(); ++i) {
                const ImportConvert::Value &v = values[i];
                const QString &field = selected[fromSelected[i]];
                if (v.cutAtNul) {
                    ++counted.cutAtNul;
                    note(counted.nulFields, field);
                }
                if (v.cut) {
                    ++counted.cut;
                    note(counted.cutFields, field);
                }
                if (v.notADate) {
                    ++counted.notADate;
                    note(counted.dateFields, field);
                    if (counted.dateExamples.size() < DateExamples)
                        counted.dateExamples << valueOf(row, fromSelected[i]).toString();
                }
                insert.bindValue(i, v.value);
            }
            if (withCategory)
                insert.bindValue(static_cast<int>(targets.size()), *plan.category);
            if (!insert.exec()) {
                ended = Store::errorText(insert);
                return false;
            }
            ++done;
        } else {
            ++counted.withoutName;
        }
        // The count may be below the rows seen if the table grew after it was taken; max keeps
        // done from ever exceeding total.
        if (progress && !progress(seen, std::max(total, seen))) {
            ended = stoppedText();
            return false;
        }
        return true;
    };
    const auto copied = Store::eachRow(read, asRead, each);
    // ended is checked first, since it names the reason the callback gave for ending the read.
    if (!ended.isEmpty())
        return Store::failure<qint64>(ended);
    if (!copied.ok())
        return Store::failure<qint64>(copied.error);
    read.finish();
    if (!transaction.commit())
        return Store::failure<qint64>(transaction.error());
    if (changes)
        *changes = counted;
    // Fresh statistics for the planner, from a sample of each index; the rows are in whatever
    // this says.
    QSqlQuery analyze(destination);
    if (analyze.exec(QStringLiteral("PRAGMA analysis_limit = 1000")))
        analyze.exec(QStringLiteral("ANALYZE"));
    return R{done, {}};
}

} // namespace ImportRun
