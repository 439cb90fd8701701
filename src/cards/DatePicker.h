#pragma once

#include <QDate>
#include <QToolButton>

class QCalendarWidget;

// The drop-down date picker that stands at the right end of a masked date box: only its
// button shows; the calendar drops down under it. It holds a date of its own, which the
// box beside it keeps in step with.
class DatePicker : public QToolButton
{
    Q_OBJECT
public:
    explicit DatePicker(QWidget *parent = nullptr);

    [[nodiscard]] QDate date() const { return m_date; }
    // Sets the value from code; no dateChanged.
    void setDate(const QDate &date);

signals:
    // The user picked a date in the calendar.
    void dateChanged(const QDate &date);

private:
    void openCalendar();

    QDate m_date;
    QCalendarWidget *m_calendar = nullptr;
};
