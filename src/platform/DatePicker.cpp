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
    m_calendar = new QCalendarWidget(menu);
    m_calendar->setLocale(GreekLocale::locale());
    m_calendar->setGridVisible(true);
    auto *action = new QWidgetAction(menu);
    action->setDefaultWidget(m_calendar);
    menu->addAction(action);
    setMenu(menu);
    connect(menu, &QMenu::aboutToShow, this, &DatePicker::prepareCalendar);
    connect(m_calendar, &QCalendarWidget::clicked, this, &DatePicker::pick);
    connect(m_calendar, &QCalendarWidget::activated, this, &DatePicker::pick);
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
    if (m_date.isValid())
        m_calendar->setSelectedDate(m_date);
    // The menu around the calendar would take the keys: the days do, the moment it shows, so
    // arrows, Page Up/Down and Enter work at once (Escape passes on to the menu and closes it).
    QMetaObject::invokeMethod(
        m_calendar,
        [calendar = m_calendar] {
            if (calendar->isVisible())
                calendar->setFocus(Qt::PopupFocusReason);
        },
        Qt::QueuedConnection);
}

void DatePicker::pick(QDate date)
{
    menu()->hide();
    m_date = date;
    emit dateChanged(date);
}
