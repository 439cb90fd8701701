#include "cards/CardLedger.h"

#include "data/Cards.h"
#include "data/Database.h"
#include "data/SqlValue.h"
#include "data/StoreColumns.h"
#include "platform/GreekLocale.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace CardLedger {

namespace {

const QString kBlankDate = QStringLiteral(" ");

Line line(Line::Kind kind, const QStringList &texts, qint64 aa = 0)
{
    Line l;
    l.kind = kind;
    l.texts = texts;
    l.aa = aa;
    return l;
}

} // namespace

Ledger build(const Sums &sums, const QList<History::Record> &period, const QDate &from,
             const QDate &to)
{
    Ledger l;
    const bool inOrder = from.isValid() && to.isValid();
    l.from = inOrder ? std::min(from, to) : from;
    l.to = inOrder ? std::max(from, to) : to;
    const auto amount = [](double v) { return GreekLocale::amount(v); };

    double running = sums.carried;
    bool listed = false;
    for (const History::Record &m : period) {
        // A date the file holds in a form that reads as no date is never listed.
        const bool shown = inOrder && m.date.isValid() && l.from <= m.date && m.date <= l.to;
        if (shown && !listed) {
            l.lines << line(Line::CarriedForward, {kBlankDate, QStringLiteral("ΑΠΟ ΜΕΤΑΦΟΡΑ"),
                                                   QString(), QString(), amount(running)});
            l.lines << line(Line::Blank, {kBlankDate});
            listed = true;
        }
        running += m.debit - m.credit;
        if (shown) {
            l.lines << line(Line::Movement,
                            {GreekLocale::date(m.date), m.reason, amount(m.debit), amount(m.credit),
                             amount(running)},
                            m.aa);
            l.debits += m.debit;
            l.credits += m.credit;
        }
    }
    l.balance = GreekLocale::round2(sums.balance);
    l.lines << line(Line::Blank, {kBlankDate});
    l.lines << line(Line::Totals, {kBlankDate, QStringLiteral("ΣΥΝΟΛΑ"), amount(l.debits),
                                   amount(l.credits), amount(l.balance)});
    return l;
}

Store::Result<Sums> sums(const QSqlDatabase &db, qint64 code, const QDate &from)
{
    // Dates are stored as "yyyy-mm-dd" text, so text order is date order, and a Null date
    // comes before every other, as in the ledger's order.
    // The movements' sums beside the card's stored total and its type (bound in that order:
    // the date, then the card's code for each of the two reads of the total).
    struct Read
    {
        double carried = 0, balance = 0, total = 0;
        QString totalType;
    };
    // Built once: the sums are read for every card shown.
    static const Store::Columns<Read> columns = [] {
        const QString date = Database::quoted(History::Date);
        const QString amount =
            QStringLiteral("ifnull(%1, 0) - ifnull(%2, 0)")
                .arg(Database::quoted(History::Debit), Database::quoted(History::Credit));
        const QString total =
            QStringLiteral("(SELECT %1 FROM %2 WHERE %3 = ?)")
                .arg(Database::quoted(Cards::Total), Database::quoted(Cards::Table),
                     Database::quoted(Cards::Code));
        return Store::Columns<Read>{
            Store::real(QStringLiteral("total(CASE WHEN %1 IS NULL OR %1 < ? THEN %2 END)")
                            .arg(date, amount),
                        &Read::carried),
            Store::real(QStringLiteral("total(%1)").arg(amount), &Read::balance),
            Store::real(total, &Read::total),
            Store::text(QStringLiteral("typeof(%1)").arg(total), &Read::totalType)};
    }();
    static const QString sql =
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
            .arg(Store::selectList(columns), Database::quoted(History::Table),
                 Database::quoted(History::CodeCards));
    const auto read = Store::firstRow<Read>(
        db, sql, {SqlValue::date(from), code, code, code},
        [](const Store::Cells &cells) { return Store::readRow(cells, columns); });
    if (!read.ok())
        return Store::failure<Sums>(read.error);
    if (!read.value)
        return Store::failure<Sums>(QStringLiteral("history: no sums"));
    Sums s;
    s.carried = read.value->carried;
    s.balance = read.value->balance;
    s.totalCurrent = read.value->totalType == QLatin1String("real") &&
                     read.value->total == GreekLocale::round2(s.balance);
    return Store::success(s);
}

Store::Result<QList<History::Record>> movements(const QSqlDatabase &db, qint64 code,
                                                const QDate &from, const QDate &to)
{
    // The ledger needs neither the pictures nor the custom fields. A date with a time part
    // still belongs to its day: the upper bound is the next day, not included.
    using History::Record;
    const auto c = [](const QString &name) { return Database::quoted(name); };
    static const Store::Columns<Record> columns{Store::integer(c(History::Aa), &Record::aa),
                                                Store::date(c(History::Date), &Record::date),
                                                Store::text(c(History::Reason), &Record::reason),
                                                Store::real(c(History::Debit), &Record::debit),
                                                Store::real(c(History::Credit), &Record::credit)};
    static const QString sql =
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 >= ? AND %4 < ? ORDER BY %4, %5")
            .arg(Store::selectList(columns), c(History::Table), c(History::CodeCards),
                 c(History::Date), c(History::Aa));
    return Store::rows<Record>(
        db, sql, {code, SqlValue::date(from), SqlValue::date(to.addDays(1))},
        [](const Store::Cells &cells) { return Store::readRow(cells, columns); });
}

Store::Result<Store::Done> writeTotal(const QSqlDatabase &db, qint64 code, double balance)
{
    QSqlQuery q(db);
    if (!Store::exec(q,
                     QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                         .arg(Database::quoted(Cards::Table), Database::quoted(Cards::Total),
                              Database::quoted(Cards::Code)),
                     {GreekLocale::round2(balance), code}))
        return Store::failure<Store::Done>(q);
    return Store::success(Store::Done{});
}

Store::Result<Store::Done> deleteMovement(const QSqlDatabase &db, qint64 aa)
{
    QSqlQuery q(db);
    if (!Store::exec(q,
                     QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                         .arg(Database::quoted(History::Table), Database::quoted(History::Aa)),
                     {aa}))
        return Store::failure<Store::Done>(q);
    return Store::success(Store::Done{});
}

Store::Result<Ledger> fill(const QSqlDatabase &db, qint64 code, const QDate &from, const QDate &to)
{
    const bool period = from.isValid() && to.isValid();
    const QDate first = period ? std::min(from, to) : QDate();
    const Store::Result<Sums> s = sums(db, code, first);
    if (!s.ok())
        return Store::failure<Ledger>(s.error);
    QList<History::Record> listed;
    if (period) {
        const auto read = movements(db, code, first, std::max(from, to));
        if (!read.ok())
            return Store::failure<Ledger>(read.error);
        listed = *read.value;
    }
    Store::Result<Ledger> f = Store::success(build(*s.value, listed, from, to));
    // The balance belongs to the card the fill started with, whatever is shown meanwhile. An
    // unchanged total is not written: a write locks the whole file for every other user. A
    // read-only file keeps its stored total.
    if (!s.value->totalCurrent && !Database::isReadOnly(db)) {
        if (const auto total = writeTotal(db, code, f.value->balance); !total.ok())
            f.error = total.error;
    }
    return f;
}

QString printTitle(const QString &from, const QString &to)
{
    return QStringLiteral("ΙΣΤΟΡΙΚΟ ΕΠΑΦΗΣ από ") + from + QStringLiteral(" έως ") + to;
}

} // namespace CardLedger
