#include "calendar/ReminderClock.h"

#include "calendar/DatesListStore.h"
#include "data/Database.h"
#include "data/EngineHandle.h"
#include "platform/UiServices.h"
#include "session/MainMod.h"

#include <QTimeZone>
#include <QTimer>
#include <algorithm>
#include <sqlite3.h>

namespace {

// A run that slept longer than this (a suspended machine) catches up this far back only.
constexpr qint64 longestCatchUp = 24 * 60 * 60;
// A clock set back further than this starts afresh; a smaller step back (summer time ending)
// waits, so that no minute runs twice.
constexpr qint64 longestStepBack = 2 * 60 * 60;
// The longest the check waits for a file another job or copy is writing: less than a frame,
// so the window never stops for it. A busy file is tried again this much later.
constexpr int busyWaitMs = 10;
constexpr int retryMs = 1000;

// The main connection waits no longer than busyWaitMs while it lives.
class ShortWait
{
public:
    explicit ShortWait(const QSqlDatabase &db)
        : m_handle(Database::handleOf(db))
    {
        if (m_handle)
            sqlite3_busy_timeout(m_handle, busyWaitMs);
    }
    ~ShortWait()
    {
        if (m_handle)
            sqlite3_busy_timeout(m_handle, Database::BusyTimeoutMs);
    }
    ShortWait(const ShortWait &) = delete;
    ShortWait &operator=(const ShortWait &) = delete;

private:
    sqlite3 *m_handle;
};

// The minute as the wall clock reads it, the way reminders are stored: the hour repeated when
// summer time ends then reads as a step back, and is not checked twice.
QDateTime minuteOf(const QDateTime &t)
{
    return QDateTime(t.date(), QTime(t.time().hour(), t.time().minute()), QTimeZone::utc());
}

} // namespace

ReminderClock::ReminderClock(QObject *parent)
    : QObject(parent)
    , m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("ReminderClock"));
    m_timer->setSingleShot(true);
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &ReminderClock::check);
}

ReminderClock::~ReminderClock() = default;

void ReminderClock::start()
{
    check();
}

int ReminderClock::untilNextMinute(const QDateTime &now)
{
    const QTime t = now.time();
    const int into = (t.second() * 1000) + t.msec();
    // A little past the turn, so that the clock already reads the new minute.
    return 60000 - into + 50;
}

void ReminderClock::check()
{
    const QDateTime now = ui().now();
    bool read = true;
    const QList<Dates::Record> rows = dueSince(now, read);
    // A turn the file was busy for is tried again soon; the minutes it missed come with it.
    m_timer->start(read ? untilNextMinute(now) : std::min(retryMs, untilNextMinute(now)));
    if (!rows.isEmpty())
        emit due(rows);
    emit checked(now);
}

QList<Dates::Record> ReminderClock::dueSince(const QDateTime &now, bool &read)
{
    const QDateTime minute = minuteOf(now);
    QDateTime after = m_last.isValid() ? m_last : minute.addSecs(-60);
    if (minute <= after) {
        if (after.secsTo(minute) >= -longestStepBack)
            return {};
        after = minute.addSecs(-60);
    }
    after = qMax(after, minute.addSecs(-longestCatchUp));
    const QSqlDatabase db = MainMod::gConn();
    const ShortWait shortWait(db);
    const auto rows = DatesListStore::remindersDue(db, MainMod::gUserName, after, minute);
    // Not read (the file busy with a job or another copy's write, or closed for maintenance):
    // the next check covers these minutes too.
    if (!rows.ok()) {
        read = false;
        return {};
    }
    m_last = minute;
    return *rows.value;
}
