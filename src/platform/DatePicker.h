#pragma once

#include <QDate>
#include <QToolButton>

class QCalendarWidget;

// The drop-down date picker that stands at the right end of a masked date box: only its
// button shows; the calendar drops down under it. It holds a date of its own, which the
// box beside it keeps in step with (see DateBox). It takes no focus: the box's F4 or Alt+Down
// drops its calendar, which takes the keys as it shows: arrows and Page Up/Down move the day
// and the month, Enter picks, Escape closes it.
class DatePicker : public QToolButton
{
    Q_OBJECT
public:
    explicit DatePicker(QWidget *parent = nullptr);

    [[nodiscard]] QDate date() const { return m_date; }
    // Sets the value from code; no dateChanged.
    void setDate(const QDate &date);
    // Drops the calendar down, as a click on the button does.
    void openCalendar();
    // Made as it first drops down (or here): a window holds several pickers, and a calendar
    // is among the costliest controls to make, most of them never opened.
    [[nodiscard]] QCalendarWidget *calendar();

signals:
    // The calendar is about to drop down (the box beside it hands over its date here).
    void aboutToOpen();
    // The user picked a date in the calendar.
    void dateChanged(const QDate &date);

private:
    void prepareCalendar();
    void pick(QDate date);

    QDate m_date;
    QCalendarWidget *m_calendar = nullptr;
};
