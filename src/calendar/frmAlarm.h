#pragma once

#include "data/Dates.h"

#include <QList>
#include <QWidget>

class MDIMain;
class QLabel;
class QTimer;
class QTreeWidget;
class ReminderClock;

// "Υπενθύμιση!": lists the reminders that fell due, blinks the first one's subject and plays
// the reminder sound; also where the user chooses that sound. It waits hidden; the minute
// check (ReminderClock) lives apart and brings the window back when it was closed.
class frmAlarm : public QWidget
{
    Q_OBJECT
public:
    frmAlarm();
    ~frmAlarm() override;

    [[nodiscard]] static frmAlarm *instance();
    // Start-up: loads the window hidden in the main window and starts the main window's
    // minute check (a loaded one checks at once, catching up).
    static void load(MDIMain &main);
    // Sends the clock's reminders and times to this window, loading it when due.
    static void attach(ReminderClock *clock);
    // The reminders that fell due: listed under those not dismissed, the window shown in
    // front, blinking, and the sound played once.
    static void remind(const QList<Dates::Record> &appointments);
    // From the menu, for the choice of sound.
    static void showForSound();

    // The sound file in use.
    [[nodiscard]] QString alarmSound() const { return m_sound; }

    // The action bar: dismiss and show the calendar; choose the sound; dismiss.
    void showCalendar();
    void chooseSound();
    void dismiss();

private:
    static frmAlarm *loaded();
    void addRows(const QList<Dates::Record> &appointments);
    void blink();

    QLabel *m_alarm = nullptr;
    QLabel *m_shadow = nullptr;
    QTreeWidget *m_list = nullptr;
    QTimer *m_blink = nullptr;
    QString m_sound;
};
