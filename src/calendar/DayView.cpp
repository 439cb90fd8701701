#include "calendar/DayView.h"

#include "platform/Twips.h"

#include <QHeaderView>

DayView::DayView(QWidget *parent)
    : QTableWidget(Slots, 2, parent)
{
    setObjectName(QStringLiteral("MSFlexGrid2"));
    setHorizontalHeaderLabels({QStringLiteral(" "), QStringLiteral(" ")});
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background: #ababab; border: none; }"));
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int s = 0; s < Slots; ++s) {
        auto *time = new QTableWidgetItem(slotText(s));
        auto *free = new QTableWidgetItem;
        setItem(s, 0, time);
        setItem(s, 1, free);
    }
    connect(this, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { emit slotDoubleClicked(row); });
}

QString DayView::slotText(int slot)
{
    return slotTime(slot).toString(QStringLiteral("HH:mm"));
}

QTime DayView::slotTime(int slot)
{
    return QTime(slot / 2, slot % 2 ? 30 : 0);
}

bool DayView::covers(int slot, const QTime &start, const QTime &end)
{
    if (!start.isValid() || !end.isValid())
        return false;
    const int at = slot * 30;
    return at >= start.hour() * 60 + start.minute() && at < end.hour() * 60 + end.minute();
}

QColor DayView::freeColour()
{
    return QColor(Qt::white);
}

QColor DayView::busyTimeColour()
{
    return QColor(0xFF, 0xC0, 0x80);
}

QColor DayView::busyColour()
{
    return QColor(0x80, 0x80, 0xFF);
}

void DayView::clearSlots()
{
    setColumnWidth(0, Twips::toPx(550));
    setColumnWidth(1, width() - Twips::toPx(840));
    for (int s = 0; s < Slots; ++s) {
        item(s, 0)->setBackground(freeColour());
        item(s, 1)->setBackground(freeColour());
    }
    clearSelection();
    // The working day starts in view.
    scrollToItem(item(16, 0), QAbstractItemView::PositionAtTop);
}

void DayView::markBusy(const QTime &start, const QTime &end)
{
    for (int s = 0; s < Slots; ++s) {
        if (covers(s, start, end)) {
            item(s, 0)->setBackground(busyTimeColour());
            item(s, 1)->setBackground(busyColour());
        }
    }
}

bool DayView::isBusy(int slot) const
{
    return item(slot, 1)->background().color() == busyColour();
}
