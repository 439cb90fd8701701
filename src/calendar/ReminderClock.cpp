#include "calendar/ReminderClock.h"

#include "calendar/DatesListStore.h"
#include "data/Database.h"
#include "data/EngineHandle.h"
#include "platform/UiServices.h"
#include "session/MainMod.h"

#include <QTimeZone>
#include <QTimer>
#include <algorithm>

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

// The minute as the wall clock reads it, the way reminders are stored.
QDateTime wallMinute(qint64 secs, const QDateTime &like)
{
    const QDateTime t = QDateTime::fromSecsSinceEpoch(secs, like.timeZone());
    return QDateTime(t.date(), QTime(t.time().hour(), t.time().minute()), QTimeZone::utc());
}

qint64 minuteStart(const QDateTime &t)
{
    const qint64 secs = t.toSecsSinceEpoch();
    return secs - (((secs % 60) + 60) % 60);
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
    // The minutes are counted as they pass, not as the wall clock reads them: the hour the
    // clock repeats when summer time ends is checked too, and a reminder it already gave in
    // the first pass is not given again.
    const qint64 minute = minuteStart(now);
    qint64 after = m_last.isValid() ? m_last.toSecsSinceEpoch() : minute - 60;
    if (minute <= after) {
        // The clock set back a little waits for the minutes it has checked already.
        if (after - minute <= longestStepBack)
            return {};
        after = minute - 60;
    }
    after = std::max(after, minute - longestCatchUp);
    // The wall clock's spans over those minutes: one, unless its offset changed meanwhile.
    QList<std::pair<QDateTime, QDateTime>> spans;
    QDateTime from = wallMinute(after, now);
    QDateTime to = from;
    for (qint64 m = after + 60; m <= minute; m += 60) {
        const QDateTime wall = wallMinute(m, now);
        if (wall <= to) {
            spans.append({from, to});
            from = wall.addSecs(-60);
        }
        to = wall;
        // Without an offset change the rest is one span.
        if (wall.secsTo(wallMinute(minute, now)) == minute - m) {
            to = wallMinute(minute, now);
            break;
        }
    }
    spans.append({from, to});

    const QSqlDatabase db = MainMod::gConn();
    const Database::ShortWait shortWait(db, busyWaitMs);
    QList<Dates::Record> due;
    for (const auto &[spanAfter, upTo] : spans) {
        if (upTo <= spanAfter)
            continue;
        const auto rows = DatesListStore::remindersDue(db, MainMod::gUserName, spanAfter, upTo);
        // Not read (the file busy with a job or another copy's write, or closed for
        // maintenance): the next check covers these minutes too.
        if (!rows.ok()) {
            read = false;
            return {};
        }
        for (const Dates::Record &r : *rows.value) {
            const QDateTime at(r.day, QTime(r.remind.hour(), r.remind.minute()), QTimeZone::utc());
            if (m_given.value(r.aa) == at)
                continue;
            m_given.insert(r.aa, at);
            due.append(r);
        }
    }
    m_last = QDateTime::fromSecsSinceEpoch(minute, QTimeZone::utc());
    // A reminder given more than the repeated hour ago cannot come round again.
    const QDateTime wallNow = wallMinute(minute, now);
    m_given.removeIf(
        [&wallNow](const auto &given) { return given.value().secsTo(wallNow) > longestStepBack; });
    return due;
}
