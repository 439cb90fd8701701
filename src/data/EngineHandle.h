#pragma once

#include <QByteArray>
#include <QSqlDatabase>

struct sqlite3;
struct sqlite3_stmt;

namespace Database {

// The engine's handle of an open connection, for what the driver does not offer (breaking off
// a statement from another thread); nullptr for none.
[[nodiscard]] sqlite3 *handleOf(const QSqlDatabase &db);

// How many engine steps run between two looks of a progress handler (a Cancel, a deadline): a
// few microseconds.
inline constexpr int StepsBetweenLooks = 1000;

// While it lives, db waits at most `ms` for a file another connection is writing; then again
// as long as every connection does (BusyTimeoutMs).
class ShortWait
{
public:
    ShortWait(const QSqlDatabase &db, int ms);
    ~ShortWait();
    ShortWait(const ShortWait &) = delete;
    ShortWait &operator=(const ShortWait &) = delete;

private:
    sqlite3 *m_handle;
};

// A statement of db prepared from `sql`, for one run while it lives. A connection Database::open
// made keeps the statements it has prepared so, each reset when its run ends, and prepares each
// text once: a week of cards falling due spent a quarter of its read preparing its statement.
// Past KeptPerConnection texts, a new one takes the place of the one not running taken longest
// ago. Database::close finalizes them; any other connection's statement, or one whose kept twin
// is still running (the same text read inside its own read), is its own and finalized when it
// goes.
class Prepared
{
public:
    static constexpr int KeptPerConnection = 16;

    Prepared(const QSqlDatabase &db, const QByteArray &sql);
    ~Prepared();
    Prepared(const Prepared &) = delete;
    Prepared &operator=(const Prepared &) = delete;

    // nullptr when it could not be prepared (the connection's error says why).
    [[nodiscard]] sqlite3_stmt *statement() const { return m_statement; }

private:
    sqlite3 *m_handle;
    sqlite3_stmt *m_statement = nullptr;
    bool m_kept = false;
};

// How many statements the connection keeps prepared (Prepared).
[[nodiscard]] int keptStatements(const QSqlDatabase &db);

} // namespace Database
