#pragma once

#include <QSqlDatabase>

struct sqlite3;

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

} // namespace Database
