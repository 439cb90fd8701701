#include "queries/HandSql.h"

#include "data/Cards.h"
#include "data/Database.h"
#include "data/EngineHandle.h"
#include "data/SqlValue.h"
#include "data/StoreColumns.h"

#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QUrl>
#include <QUuid>
#include <QVariant>
#include <sqlite3.h>

namespace HandSql {

namespace {

// Reading is all a hand-written statement may do.
int readOnly(void *, int action, const char *, const char *, const char *, const char *)
{
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_FUNCTION:
    case SQLITE_RECURSIVE:
        return SQLITE_OK;
    default:
        return SQLITE_DENY;
    }
}

sqlite3 *handleOf(const QSqlDatabase &db)
{
    const QVariant v = db.driver() ? db.driver()->handle() : QVariant();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(v.constData());
}

QString refusal(const QString &why, const QString &reason = {})
{
    return reason.isEmpty() ? why : why + QStringLiteral("\n(") + reason + u')';
}

// Why SQLite would not prepare a statement, said in Greek.
QString prepareRefusal(const QString &reason)
{
    const QString r = reason.toLower();
    QString why = Refused;
    if (r.contains(QStringLiteral("authoriz")))
        why = NotAllowed;
    else if (r.startsWith(QStringLiteral("no such column")))
        why = UnknownColumn;
    else if (r.startsWith(QStringLiteral("no such table")))
        why = UnknownTable;
    else if (r.contains(QStringLiteral("syntax error")) ||
             r.contains(QStringLiteral("incomplete input")) ||
             r.contains(QStringLiteral("unrecognized token")))
        why = BadSyntax;
    return refusal(why, reason);
}

struct Stopper
{
    const StopAsked *asked = nullptr;
    bool stopped = false;
};

int askToStop(void *context)
{
    auto *stopper = static_cast<Stopper *>(context);
    if (!stopper->stopped && (*stopper->asked)())
        stopper->stopped = true;
    return stopper->stopped ? 1 : 0;
}

// The statement without blanks and semicolons at its end.
QString trimmedStatement(const QString &sql)
{
    QString s = sql.trimmed();
    while (s.endsWith(u';'))
        s = s.chopped(1).trimmed();
    return s;
}

// A read-only connection to the file the cards' connection holds, open while it lives.
class Reader
{
public:
    explicit Reader(const QSqlDatabase &cards)
        : m_name(QStringLiteral("HandSql-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        const auto main = Store::oneValue<QString>(
            cards, QStringLiteral("SELECT file FROM pragma_database_list WHERE name = 'main'"), {},
            SqlValue::toText);
        if (!main.ok() || !main.value) {
            m_error = main.ok() ? QStringLiteral("pragma_database_list: no main") : main.error;
            return;
        }
        const QString file = *main.value;
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded) +
                           QStringLiteral("?mode=ro"));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY"));
        if (!db.open()) {
            m_error = db.lastError().text();
            return;
        }
        if (!Database::configure(db, &m_error))
            return;
        m_handle = handleOf(db);
        if (!m_handle) {
            m_error = QStringLiteral("no SQLite handle");
            return;
        }
        sqlite3_set_authorizer(m_handle, readOnly, nullptr);
        m_db = db;
    }
    ~Reader()
    {
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    Reader(const Reader &) = delete;
    Reader &operator=(const Reader &) = delete;

    [[nodiscard]] const QString &error() const { return m_error; }
    [[nodiscard]] sqlite3 *handle() const { return m_handle; }
    [[nodiscard]] const QSqlDatabase &db() const { return m_db; }

    // The statement's column names, or the refusal in *why.
    QStringList check(const QString &sql, QString *why) const
    {
        const QByteArray text = sql.toUtf8();
        sqlite3_stmt *stmt = nullptr;
        const char *tail = nullptr;
        if (sqlite3_prepare_v2(m_handle, text.constData(), int(text.size()), &stmt, &tail) !=
            SQLITE_OK) {
            *why = prepareRefusal(QString::fromUtf8(sqlite3_errmsg(m_handle)));
            sqlite3_finalize(stmt);
            return {};
        }
        QStringList names;
        if (!stmt) {
            *why = NotSelect;
        } else if (tail && !QString::fromUtf8(tail).trimmed().isEmpty()) {
            *why = NotOne;
        } else if (!sqlite3_stmt_readonly(stmt) || sqlite3_column_count(stmt) == 0) {
            *why = NotAllowed;
        } else {
            for (int i = 0; i < sqlite3_column_count(stmt); ++i)
                names << QString::fromUtf8(sqlite3_column_name(stmt, i));
        }
        sqlite3_finalize(stmt);
        return names;
    }

private:
    QString m_name;
    QSqlDatabase m_db;
    sqlite3 *m_handle = nullptr;
    QString m_error;
};

// Where the field list starts: the statement must begin with "Select" and a blank (or a line
// break); -1 when it does not.
qsizetype fieldsStart(const QString &sql)
{
    static const QRegularExpression head(QStringLiteral("^select\\s+"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = head.match(sql);
    return m.hasMatch() ? m.capturedEnd() : -1;
}

// The statement with the card's code as its first column. The statement is the user's own,
// which this connection exists to run: it can only read (read-only file, the authorizer), and
// nothing but fixed text and a column's place is ever added to it.
QString listedStatement(const QString &statement, qsizetype fields)
{
    return QStringLiteral("Select code, ") + statement.mid(fields);
}

// The statement's columns, checked also with the card's code in front; the refusal in *why.
QStringList checked(const Reader &reader, const QString &statement, qsizetype fields, QString *why)
{
    const QStringList names = reader.check(statement, why);
    if (!why->isEmpty())
        return {};
    reader.check(listedStatement(statement, fields), why);
    // The list needs each row's card: a statement that reads no cards is refused as such rather
    // than with a column it never named.
    if (why->startsWith(UnknownColumn) && why->contains(QStringLiteral("column: code)")))
        *why = NoCards;
    return why->isEmpty() ? names : QStringList();
}

} // namespace

Store::Result<Shape> shape(const QSqlDatabase &cards, const QString &sql)
{
    const QString statement = trimmedStatement(sql);
    const qsizetype fields = fieldsStart(statement);
    if (fields < 0)
        return Store::failure<Shape>(NotSelect);
    Reader reader(cards);
    if (!reader.error().isEmpty())
        return Store::failure<Shape>(reader.error());
    QString why;
    Shape out;
    out.columns = checked(reader, statement, fields, &why);
    if (!why.isEmpty())
        return Store::failure<Shape>(why);
    // A sort of ours put after the statement is refused only when it ends in its own ORDER BY
    // or LIMIT.
    reader.check(listedStatement(statement, fields) + QStringLiteral("\norder by 1"), &why);
    out.ownOrder = !why.isEmpty();
    return Store::success(out);
}

Store::Result<QStringList> columns(const QSqlDatabase &cards, const QString &sql)
{
    const auto s = shape(cards, sql);
    if (!s.ok())
        return Store::failure<QStringList>(s.error);
    return Store::success(s.value->columns);
}

Store::Result<Store::Done> eachRow(const QSqlDatabase &cards, const QString &sql,
                                   const QString &sortColumn, const StopAsked &stopAsked,
                                   const std::function<bool(QueryStore::ResultRow &&)> &each)
{
    using Done = Store::Done;
    const QString statement = trimmedStatement(sql);
    const qsizetype fields = fieldsStart(statement);
    if (fields < 0)
        return Store::failure<Done>(NotSelect);
    Reader reader(cards);
    if (!reader.error().isEmpty())
        return Store::failure<Done>(reader.error());
    QString why;
    const QStringList names = checked(reader, statement, fields, &why);
    if (!why.isEmpty())
        return Store::failure<Done>(why);
    if (!sortColumn.isEmpty() && !names.contains(sortColumn))
        return Store::failure<Done>(NotAllowed);
    QString listed = listedStatement(statement, fields);
    // The sort goes round the statement, so its own ORDER BY and LIMIT still choose the rows;
    // the closing bracket on a line of its own, past any "--" note at the statement's end.
    // Sorted by the column's place, never by its name: no text from the statement goes into
    // the order (the card's code is column 1).
    if (!sortColumn.isEmpty())
        listed = QStringLiteral("SELECT * FROM (") + listed +
                 QStringLiteral("\n) ORDER BY %1").arg(names.indexOf(sortColumn) + 2);
    reader.check(listed, &why);
    if (!why.isEmpty())
        return Store::failure<Done>(why);
    Stopper stopper;
    stopper.asked = &stopAsked;
    if (stopAsked)
        sqlite3_progress_handler(reader.handle(), Database::StepsBetweenLooks, askToStop, &stopper);
    // The statement is the user's own: the columns name what it selects, in its order.
    const Store::Columns<QueryStore::ResultRow> columns =
        QueryStore::resultColumns(Database::quoted(Cards::Code), names);
    auto read = Store::each(
        reader.db(), listed, {},
        [&columns](const QSqlQuery &r) { return Store::readRow(r, columns); }, each);
    sqlite3_progress_handler(reader.handle(), 0, nullptr, nullptr);
    if (stopper.stopped)
        return Store::failure<Done>(Stopped);
    if (!read.ok())
        return Store::failure<Done>(refusal(RunFailed, read.error));
    return read;
}

Store::Result<QList<QueryStore::ResultRow>> rows(const QSqlDatabase &cards, const QString &sql,
                                                 const QString &sortColumn,
                                                 const StopAsked &stopAsked)
{
    QList<QueryStore::ResultRow> out;
    const auto read = eachRow(cards, sql, sortColumn, stopAsked, [&out](QueryStore::ResultRow &&r) {
        out.append(std::move(r));
        return true;
    });
    if (!read.ok())
        return Store::failure<QList<QueryStore::ResultRow>>(read.error);
    return Store::success(std::move(out));
}

} // namespace HandSql
