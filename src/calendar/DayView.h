#pragma once

#include <QColor>
#include <QTableWidget>
#include <QTime>

// The day's 48 half-hour slots, coloured where an appointment falls.
class DayView : public QTableWidget
{
    Q_OBJECT
public:
    static constexpr int Slots = 48;

    explicit DayView(QWidget *parent = nullptr);

    // "HH:mm" of the slot (0 = 00:00 ... 47 = 23:30).
    [[nodiscard]] static QString slotText(int slot);
    [[nodiscard]] static QTime slotTime(int slot);
    // Whether the slot lies within start..end: from the start's slot up to the one before the
    // end, to the minute. Without a start or an end no slot does.
    [[nodiscard]] static bool covers(int slot, const QTime &start, const QTime &end);

    // Every slot free, the morning in view.
    void clearSlots();
    // Colours the slots the appointment covers; slots coloured already stay so.
    void markBusy(const QTime &start, const QTime &end);

    [[nodiscard]] static QColor freeColour();
    [[nodiscard]] static QColor busyTimeColour();
    [[nodiscard]] static QColor busyColour();

signals:
    void slotDoubleClicked(int slot);
};
