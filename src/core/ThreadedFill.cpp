/*
 * Lets a window fill itself on another thread and act once the fill ends. OwnConnection opens the
 * database file, which fileOf recovers from an existing connection, under a fresh connection name
 * and closes it when destroyed; follow asks the FillGuard how the fill ended and then closes or
 * refills the window from the event loop.
 */
#include "core/ThreadedFill.h"

#include "core/ChildWindow.h"
#include "data/Database.h"

#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace ThreadedFill {

OwnConnection::OwnConnection(const QString &file)
{
    // Two windows may fill at once: each reader under a name of its own.
    static std::atomic<int> next = 0;
    // The counter only grows, so the first reader is ThreadedFill1, the next ThreadedFill2, and no
    // two live readers share a name.
    m_name = QStringLiteral("ThreadedFill%1").arg(++next);
    if (!Database::open(m_name, file, Database::OpenMode::Existing, &m_error) && m_error.isEmpty())
        m_error = QStringLiteral("Δεν ήταν δυνατή η ανάγνωση του αρχείου");
}

OwnConnection::~OwnConnection()
{
    Database::close(m_name);
}

QSqlDatabase OwnConnection::db() const
{
    return QSqlDatabase::database(m_name, false);
}

QString fileOf(const QSqlDatabase &db)
{
    const QUrl url(db.databaseName());
    return url.isLocalFile() ? url.toLocalFile() : db.databaseName();
}

void follow(FillGuard &guard, QWidget *window, const std::function<void()> &refill)
{
    switch (guard.end()) {
    case FillGuard::Then::Close:
        // Posted with the window as context object, so nothing runs once the window is gone.
        QTimer::singleShot(0, window, [window] { ChildWindow::close(window); });
        break;
    case FillGuard::Then::Refill:
        QTimer::singleShot(0, window, refill);
        break;
    case FillGuard::Then::Nothing:
        break;
    }
}

} // namespace ThreadedFill
