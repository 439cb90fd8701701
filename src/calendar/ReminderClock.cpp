#include "calendar/ReminderClock.h"

#include "calendar/DatesListStore.h"
#include "platform/UiServices.h"
#include "session/MainMod.h"

#include <QTimeZone>
#include <QTimer>

namespace {

// A run that slept longer than this (a suspended machine) catches up this far back only.
constexpr qint64 longestCatchUp = 24 * 60 * 60;
// A clock set back further than this starts afresh; a smaller step back (summer time ending)
// waits, so that no minute runs twice.
constexpr qint64 longestStepBack = 2 * 60 * 60;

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
    m_timer->start(untilNextMinute(now));
    const QList<Dates::Record> rows = dueSince(now);
    if (!rows.isEmpty())
        emit due(rows);
    emit checked(now);
}

QList<Dates::Record> ReminderClock::dueSince(const QDateTime &now)
{
    const QDateTime minute = minuteOf(now);
    QDateTime after = m_last.isValid() ? m_last : minute.addSecs(-60);
    if (minute <= after) {
        if (after.secsTo(minute) >= -longestStepBack)
            return {};
        after = minute.addSecs(-60);
    }
    after = qMax(after, minute.addSecs(-longestCatchUp));
    const auto rows =
        DatesListStore::remindersDue(MainMod::gConn(), MainMod::gUserName, after, minute);
    // Not read (the file closed for maintenance): the next check covers these minutes too.
    if (!rows.ok())
        return {};
    m_last = minute;
    return *rows.value;
}
