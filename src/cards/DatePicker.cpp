/*
 * Provides a drop-down button that opens a calendar in its menu, shows the date it holds when the
 * calendar opens, and on a click stores the picked date and emits dateChanged.
 */
#include "cards/DatePicker.h"

#include "platform/GreekLocale.h"

#include <QCalendarWidget>
#include <QMenu>
#include <QWidgetAction>

DatePicker::DatePicker(QWidget *parent)
    : QToolButton(parent)
{
    setArrowType(Qt::DownArrow);
    // InstantPopup opens the menu on the first click, with no press-and-hold.
    setPopupMode(QToolButton::InstantPopup);
    setFocusPolicy(Qt::StrongFocus);
    auto *menu = new QMenu(this);
    m_calendar = new QCalendarWidget(menu);
    m_calendar->setLocale(GreekLocale::locale());
    m_calendar->setGridVisible(true);
    auto *action = new QWidgetAction(menu);
    action->setDefaultWidget(m_calendar);
    menu->addAction(action);
    setMenu(menu);
    // The calendar selects the held date just before the menu is shown.
    connect(menu, &QMenu::aboutToShow, this, &DatePicker::openCalendar);
    connect(m_calendar, &QCalendarWidget::clicked, this, [this, menu](QDate d) {
        menu->hide();
        // The date is stored before the signal, so slots that call date() read the new value.
        m_date = d;
        emit dateChanged(d);
    });
}

void DatePicker::setDate(const QDate &date)
{
    m_date = date;
}

void DatePicker::openCalendar()
{
    // With an invalid date held, the calendar keeps whatever date it had selected before.
    if (m_date.isValid())
        m_calendar->setSelectedDate(m_date);
}
