#include "callerid/TicketData.h"

#include "data/Cards.h"
#include "data/Database.h"
#include "data/Options.h"
#include "data/SqlValue.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

bool fail(QSqlQuery &q, QString *error)
{
    if (error)
        *error = q.lastError().text();
    return false;
}

// Rolls back unless committed.
class WriteTransaction
{
public:
    explicit WriteTransaction(QSqlDatabase db)
        : m_db(std::move(db))
    {
    }
    ~WriteTransaction()
    {
        if (m_open)
            QSqlQuery(QStringLiteral("ROLLBACK"), m_db);
    }
    // IMMEDIATE takes the write lock before the counter is read, waiting out another
    // program on the same file rather than failing half-way.
    bool begin(QString *error)
    {
        QSqlQuery q(m_db);
        if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
            return fail(q, error);
        m_open = true;
        return true;
    }
    bool commit(QString *error)
    {
        QSqlQuery q(m_db);
        if (!q.exec(QStringLiteral("COMMIT")))
            return fail(q, error);
        m_open = false;
        return true;
    }

private:
    QSqlDatabase m_db;
    bool m_open = false;
};

std::nullopt_t failed(QSqlQuery &q, QString *error)
{
    fail(q, error);
    return std::nullopt;
}

const QString NoCounter = QStringLiteral("Δεν υπάρχει ο αύξων αριθμός εντύπων στη βάση.");

} // namespace

namespace TicketData {

std::optional<Taken> take(qint64 code, const QDate &today, QString *error)
{
    QSqlDatabase db = Database::main();
    WriteTransaction tr(db);
    if (!tr.begin(error))
        return std::nullopt;

    Taken taken;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("UPDATE \"options\" SET \"aa\" = COALESCE(\"aa\", 0) + 1")))
        return failed(q, error);
    if (q.numRowsAffected() < 1) {
        if (error)
            *error = NoCounter;
        return std::nullopt;
    }
    if (!q.exec(QStringLiteral("SELECT \"aa\" - 1 FROM \"options\" LIMIT 1")) || !q.next())
        return failed(q, error);
    taken.number = q.value(0).toLongLong();

    q.prepare(QStringLiteral("SELECT \"επωνυμο\", \"ΤΕΛΕΥΤΑΙΑ_ΚΙΝΗΣΗ\", \"διευθυνση\", "
                             "\"περιοχη\", \"τηλεφωνο1\", \"τηλεφωνο3\", \"ΣΧΟΛΙΑ1\" "
                             "FROM \"Cards\" WHERE \"code\" = ?"));
    q.addBindValue(code);
    if (!q.exec())
        return failed(q, error);
    if (q.next()) {
        const Cards::Record r = Cards::read(q.record());
        taken.card =
            Customer{r.surname, r.lastMovement, r.address, r.area, r.phone1, r.phone3, r.comment};
        q.finish();
        q.prepare(
            QStringLiteral("UPDATE \"Cards\" SET \"ΤΕΛΕΥΤΑΙΑ_ΚΙΝΗΣΗ\" = ? WHERE \"code\" = ?"));
        q.addBindValue(SqlValue::date(today));
        q.addBindValue(code);
        if (!q.exec())
            return failed(q, error);
    }
    q.finish();
    if (!tr.commit(error))
        return std::nullopt;
    return taken;
}

std::optional<qint64> nextNumber(QString *error)
{
    QSqlQuery q(Database::main());
    if (!q.exec(QStringLiteral("SELECT \"aa\" FROM \"options\" LIMIT 1")))
        return failed(q, error);
    if (!q.next()) {
        if (error)
            *error = NoCounter;
        return std::nullopt;
    }
    return SqlValue::toInt(q.value(0));
}

bool setNextNumber(qint64 number, QString *error)
{
    QSqlQuery q(Database::main());
    q.prepare(QStringLiteral("UPDATE \"options\" SET \"aa\" = ?"));
    q.addBindValue(number);
    if (!q.exec())
        return fail(q, error);
    if (q.numRowsAffected() < 1) {
        if (error)
            *error = NoCounter;
        return false;
    }
    return true;
}

} // namespace TicketData
