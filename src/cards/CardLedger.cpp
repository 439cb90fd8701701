#include "cards/CardLedger.h"

#include "data/Cards.h"
#include "data/Database.h"
#include "platform/GreekLocale.h"

#include <QSqlError>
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

bool failed(const QSqlQuery &q, QString *error)
{
    if (error) {
        *error = q.lastError().text();
        if (error->trimmed().isEmpty())
            *error = QStringLiteral("SQL error");
    }
    return false;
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

bool movements(const QSqlDatabase &db, qint64 code, QList<History::Record> *out, QString *error)
{
    // The ledger needs neither the pictures nor the custom fields.
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT %1, %2, %3, %4, %5 FROM %6 WHERE %7 = ? ORDER BY %2, %1")
                       .arg(History::Aa, Database::quoted(History::Date),
                            Database::quoted(History::Reason), Database::quoted(History::Debit),
                            Database::quoted(History::Credit), History::Table, History::CodeCards)))
        return failed(q, error);
    q.addBindValue(code);
    if (!q.exec())
        return failed(q, error);
    out->clear();
    while (q.next())
        out->append(History::read(q.record()));
    return true;
}

bool writeTotal(const QSqlDatabase &db, qint64 code, double balance, QString *error)
{
    QSqlQuery q(db);
    if (!q.prepare(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                       .arg(Cards::Table, Cards::Total, Cards::Code)))
        return failed(q, error);
    q.addBindValue(GreekLocale::round2(balance));
    q.addBindValue(code);
    return q.exec() || failed(q, error);
}

bool deleteMovement(const QSqlDatabase &db, qint64 aa, QString *error)
{
    QSqlQuery q(db);
    if (!q.prepare(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(History::Table, History::Aa)))
        return failed(q, error);
    q.addBindValue(aa);
    return q.exec() || failed(q, error);
}

Fill fill(const QSqlDatabase &db, qint64 code, const QDate &from, const QDate &to)
{
    Fill f;
    QList<History::Record> list;
    if (!movements(db, code, &list, &f.error))
        return f;
    f.ledger = build(list, from, to);
    // The balance belongs to the card the fill started with, whatever is shown meanwhile.
    if (!writeTotal(db, code, f.ledger.balance, &f.error))
        return f;
    return f;
}

QString printTitle(const QString &from, const QString &to)
{
    return QStringLiteral("ΙΣΤΟΡΙΚΟ ΕΠΑΦΗΣ από ") + from + QStringLiteral(" έως ") + to;
}

} // namespace CardLedger
