#pragma once

#include <atomic>
#include <mutex>
#include <sqlite3.h>
#include <string>
#include <vector>

// Records every statement the connection runs, with its bound values written in, so the raw
// side of a benchmark can run exactly what an action ran. Connections opened while it records
// are recorded too: a window may read on a thread over a connection of its own.
class Trace
{
public:
    explicit Trace(sqlite3 *db)
        : m_db(db)
    {
        {
            std::lock_guard<std::mutex> lock(mutex());
            current() = this;
        }
        sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &Trace::onStatement, nullptr);
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(&Trace::onOpen));
    }
    ~Trace()
    {
        sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&Trace::onOpen));
        sqlite3_trace_v2(m_db, 0, nullptr, nullptr);
        // A connection opened meanwhile may outlive the trace: its statements go nowhere.
        std::lock_guard<std::mutex> lock(mutex());
        current() = nullptr;
    }
    Trace(const Trace &) = delete;
    Trace &operator=(const Trace &) = delete;

    void clear()
    {
        std::lock_guard<std::mutex> lock(mutex());
        m_statements.clear();
        m_openedAtClear = opens().load();
    }
    [[nodiscard]] std::vector<std::string> statements() const
    {
        std::lock_guard<std::mutex> lock(mutex());
        return m_statements;
    }
    // A connection opened since the statements were last cleared (a window's new reader).
    [[nodiscard]] bool connectionOpened() const { return opens().load() != m_openedAtClear; }
    // While it lives, connections opened are neither recorded nor counted (the raw side's own).
    struct Unseen
    {
        Unseen() { unseen() = true; }
        ~Unseen() { unseen() = false; }
        Unseen(const Unseen &) = delete;
        Unseen &operator=(const Unseen &) = delete;
    };

private:
    static std::mutex &mutex()
    {
        static std::mutex m;
        return m;
    }
    static Trace *&current()
    {
        static Trace *t = nullptr;
        return t;
    }
    static std::atomic<int> &opens()
    {
        static std::atomic<int> n{0};
        return n;
    }
    static std::atomic<bool> &unseen()
    {
        static std::atomic<bool> u{false};
        return u;
    }
    static int onOpen(sqlite3 *db, const char **, const sqlite3_api_routines *)
    {
        if (unseen())
            return SQLITE_OK;
        ++opens();
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &Trace::onStatement, nullptr);
        return SQLITE_OK;
    }
    static int onStatement(unsigned, void *, void *stmt, void *)
    {
        char *sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt *>(stmt));
        // Trigger comments ("-- ...") are not statements of their own.
        if (sql && sql[0] != '-') {
            std::lock_guard<std::mutex> lock(mutex());
            if (current())
                current()->m_statements.emplace_back(sql);
        }
        sqlite3_free(sql);
        return 0;
    }

    sqlite3 *m_db;
    std::vector<std::string> m_statements;
    int m_openedAtClear = 0;
};

// Runs the statements on the connection's own handle, each stepped to its end with every
// column read, as the program reads them.
inline void replay(sqlite3 *db, const std::vector<std::string> &statements)
{
    for (const std::string &sql : statements) {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
            continue;
        const int cols = sqlite3_column_count(st);
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < cols; ++c)
                (void)sqlite3_column_blob(st, c);
        }
        sqlite3_finalize(st);
    }
}
