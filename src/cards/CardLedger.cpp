#include "cards/CardLedger.h"

#include "data/Cards.h"
#include "data/Database.h"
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

Ledger build(const QList<History::Record> &movements, const QDate &from, const QDate &to)
{
    Ledger l;
    const bool period = from.isValid() && to.isValid();
    l.from = period ? std::min(from, to) : from;
    l.to = period ? std::max(from, to) : to;
    const auto amount = [](double v) { return GreekLocale::amount(v); };

    double running = 0;
    bool listed = false;
    for (const History::Record &m : movements) {
        const bool inPeriod = period && m.date.isValid() && l.from <= m.date && m.date <= l.to;
        if (inPeriod && !listed) {
            l.lines << line(Line::CarriedForward, {kBlankDate, QStringLiteral("ΑΠΟ ΜΕΤΑΦΟΡΑ"),
                                                   QString(), QString(), amount(running)});
            l.lines << line(Line::Blank, {kBlankDate});
            listed = true;
        }
        running += m.debit - m.credit;
        if (inPeriod) {
            l.lines << line(Line::Movement,
                            {GreekLocale::date(m.date), m.reason, amount(m.debit), amount(m.credit),
                             amount(running)},
                            m.aa);
            l.debits += m.debit;
            l.credits += m.credit;
        }
    }
    l.balance = GreekLocale::round2(running);
    l.lines << line(Line::Blank, {kBlankDate});
    l.lines << line(Line::Totals, {kBlankDate, QStringLiteral("ΣΥΝΟΛΑ"), amount(l.debits),
                                   amount(l.credits), amount(l.balance)});
    return l;
}

Store::Result<QList<History::Record>> movements(const QSqlDatabase &db, qint64 code)
{
    // The ledger needs neither the pictures nor the custom fields.
    QSqlQuery q(db);
    if (!Store::exec(
            q,
            QStringLiteral("SELECT %1, %2, %3, %4, %5 FROM %6 WHERE %7 = ? ORDER BY %2, %1")
                .arg(Database::quoted(History::Aa), Database::quoted(History::Date),
                     Database::quoted(History::Reason), Database::quoted(History::Debit),
                     Database::quoted(History::Credit), Database::quoted(History::Table),
                     Database::quoted(History::CodeCards)),
            {code}))
        return Store::failure<QList<History::Record>>(q);
    QList<History::Record> out;
    while (q.next())
        out.append(History::read(q.record()));
    return Store::success(std::move(out));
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
    const Store::Result<QList<History::Record>> list = movements(db, code);
    if (!list.ok())
        return Store::failure<Ledger>(list.error);
    Store::Result<Ledger> f = Store::success(build(*list.value, from, to));
    // The balance belongs to the card the fill started with, whatever is shown meanwhile.
    if (const auto total = writeTotal(db, code, f.value->balance); !total.ok())
        f.error = total.error;
    return f;
}

QString printTitle(const QString &from, const QString &to)
{
    return QStringLiteral("ΙΣΤΟΡΙΚΟ ΕΠΑΦΗΣ από ") + from + QStringLiteral(" έως ") + to;
}

} // namespace CardLedger
