#pragma once

#include <QColor>
#include <QDate>
#include <QTableWidget>

// The month as a grid of days, Monday first, with today's and the picked day's marks. The
// headings stand in the grid's header; week row 1 is the table's first row.
class MonthGrid : public QTableWidget
{
    Q_OBJECT
public:
    explicit MonthGrid(QWidget *parent = nullptr);

    // Writes the month's days, marks today when it falls in it, and takes the height of five
    // or six week rows.
    void draw(int month, int year, const QDate &today);
    // The week rows the month needed: 5 or 6.
    [[nodiscard]] int weekRows() const { return rowCount(); }
    // The height of a grid of five and of six week rows, in twips.
    [[nodiscard]] static int heightTwips(int weekRows);

    [[nodiscard]] static QColor plainColour();
    [[nodiscard]] static QColor todayColour();
    [[nodiscard]] static QColor pickedColour();

signals:
    // A day cell was clicked; the grid has marked it picked.
    void dayPicked(int day);

private:
    // An empty week row in the plain colour.
    void addRow();
    void pick(int row, int column);

    // The week row (from 1) and column of the cell picked last; 0 before the first pick.
    int m_chosenRow = 0;
    int m_chosenCol = 0;
};
