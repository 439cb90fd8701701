#include "platform/DatePicker.h"

#include "platform/GreekLocale.h"

#include <QCalendarWidget>
#include <QMenu>
#include <QWidgetAction>

DatePicker::DatePicker(QWidget *parent)
    : QToolButton(parent)
{
    setArrowType(Qt::DownArrow);
    setPopupMode(QToolButton::InstantPopup);
    setFocusPolicy(Qt::NoFocus);
    setToolTip(QStringLiteral("Ημερολόγιο (F4)"));
    setAccessibleName(QStringLiteral("Ημερολόγιο"));
    auto *menu = new QMenu(this);
    setMenu(menu);
    connect(menu, &QMenu::aboutToShow, this, &DatePicker::prepareCalendar);
}

QCalendarWidget *DatePicker::calendar()
{
    if (m_calendar)
        return m_calendar;
    m_calendar = new QCalendarWidget(menu());
    m_calendar->setLocale(GreekLocale::locale());
    m_calendar->setGridVisible(true);
    auto *action = new QWidgetAction(menu());
    action->setDefaultWidget(m_calendar);
    menu()->addAction(action);
    connect(m_calendar, &QCalendarWidget::clicked, this, &DatePicker::pick);
    connect(m_calendar, &QCalendarWidget::activated, this, &DatePicker::pick);
    return m_calendar;
}

void DatePicker::setDate(const QDate &date)
{
    m_date = date;
}

void DatePicker::openCalendar()
{
    showMenu();
}

void DatePicker::prepareCalendar()
{
    emit aboutToOpen();
    QCalendarWidget *days = calendar();
    if (m_date.isValid())
        days->setSelectedDate(m_date);
    // The menu around the calendar would take the keys: the days do, the moment it shows, so
    // arrows, Page Up/Down and Enter work at once (Escape passes on to the menu and closes it).
    QMetaObject::invokeMethod(
        days,
        [days] {
            if (days->isVisible())
                days->setFocus(Qt::PopupFocusReason);
        },
        Qt::QueuedConnection);
}

void DatePicker::pick(QDate date)
{
    menu()->hide();
    m_date = date;
    emit dateChanged(date);
}
