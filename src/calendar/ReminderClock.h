#pragma once

#include "data/Dates.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>

class QTimer;

// The minute check of the reminders. It runs once a minute, re-aimed at the start of the next
// minute by the clock every time, so the ticks never creep; each check covers every minute
// since the last one it ran (a late or lost tick is caught up) and never a minute twice,
// counting minutes as they pass: the hour the clock repeats in autumn is checked in both
// passes, and a reminder of a minute that occurs twice is given once. It lives apart from the
// reminder window, so closing that window stops no reminder.
class ReminderClock : public QObject
{
    Q_OBJECT
public:
    explicit ReminderClock(QObject *parent = nullptr);
    ~ReminderClock() override;

    // Checks now and then every minute.
    void start();
    // One check: the logged-in user's reminders of the minutes since the last check up to the
    // current one. It never waits on a file another job or copy is writing: a busy or failed
    // read is tried again a second later, and then covers the minutes it missed.
    void check();

    // The milliseconds from now to just past the start of the next minute.
    [[nodiscard]] static int untilNextMinute(const QDateTime &now);

signals:
    // The time of every check, due reminders or not (after them).
    void checked(const QDateTime &now);
    // Reminders that fell due, in order.
    void due(const QList<Dates::Record> &appointments);

private:
    // The reminders of the minutes not checked yet, up to now's.
    // `read` false when the file could not be read now.
    [[nodiscard]] QList<Dates::Record> dueSince(const QDateTime &now, bool &read);

    QTimer *m_timer = nullptr;
    // The start of the last minute checked; null before the first check.
    QDateTime m_last;
    // The reminders given lately (key, the wall-clock minute given for), so that the hour the
    // clock repeats gives none twice.
    QHash<qint64, QDateTime> m_given;
};
