/*
 * Shows one day as a two-column table of half-hour slots. The first column shows each slot's start
 * time; the second is coloured when an appointment covers the slot. clearSlots resets the widths
 * and colours and scrolls to the morning. markBusy only adds colour, so a caller clears the table
 * before marking a new day. A double-click on any cell emits slotDoubleClicked with that row's
 * slot number.
 */
#include "calendar/DayView.h"

#include "platform/Twips.h"

#include <QHeaderView>
#include <algorithm>

DayView::DayView(QWidget *parent)
    : QTableWidget(Slots, 2, parent)
{
    setObjectName(QStringLiteral("MSFlexGrid2"));
    // The arrows move among the hours; Tab goes on to the window's next control, as the grid
    // would otherwise keep it for ever, wrapping round its cells.
    setTabKeyNavigation(false);
    setHorizontalHeaderLabels({QStringLiteral(" "), QStringLiteral(" ")});
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background: #ababab; border: none; }"));
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    // Each row is at least 240 twips high, or taller when the font needs it, so the times are
    // never clipped.
    verticalHeader()->setDefaultSectionSize(std::max(Twips::toPx(240), fontMetrics().height() + 2));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The items are made once here and later only recoloured, so item(s, 0) and item(s, 1) are
    // always present.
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
    // Slot 0 is 00:00, slot 17 is 08:30.
    return QTime(slot / 2, slot % 2 ? 30 : 0);
}

bool DayView::covers(int slot, const QTime &start, const QTime &end)
{
    if (!start.isValid() || !end.isValid())
        return false;
    // The start is included and the end is not. For example, 09:00–10:00 covers slots 18 and 19
    // but not 20. An appointment of 09:10–09:20 covers no slot, because 540 is before its start
    // and 570 is not before its end.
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
    // The stand-in face may need more room for "00:00" than the column was made for.
    const int times = std::max(Twips::toPx(550), fontMetrics().horizontalAdvance(slotText(0)) + 8);
    setColumnWidth(0, times);
    setColumnWidth(1, width() - Twips::toPx(840) - (times - Twips::toPx(550)));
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
    // Overlapping appointments simply paint the same slots again in the same colours.
    for (int s = 0; s < Slots; ++s) {
        if (covers(s, start, end)) {
            item(s, 0)->setBackground(busyTimeColour());
            item(s, 1)->setBackground(busyColour());
        }
    }
}
