/*
 * Draws one month as a grid of days. The constructor sets up a fixed seven-column table with
 * weekday headings and sends cell clicks to pick. draw rebuilds the rows for a given month and
 * writes the day numbers into them. pick marks the clicked day and emits its number. The place of
 * the last pick is kept between calls, and draw leaves it as it is.
 */
#include "calendar/MonthGrid.h"

#include "calendar/frmCalend.h"
#include "platform/Fonts.h"
#include "platform/GreekLocale.h"
#include "platform/Twips.h"

#include <QDate>
#include <QHeaderView>

namespace {

// Sizes in twips, turned into pixels through Twips::toPx where they are used.
constexpr int kColumnTwips = 400;
constexpr int kRowTwips = 210;
constexpr int kHeadingTwips = 230;

// "ΔΕΥ" ... "ΚΥΡ": the locale's short weekday name in capitals, as capitals are written in
// Greek, without accents.
QString heading(int weekday)
{
    // Form D splits each accented letter into its base letter and a non-spacing mark, so the loop
    // below can drop the accents.
    const QString name = GreekLocale::locale()
                             .dayName(weekday, QLocale::ShortFormat)
                             .normalized(QString::NormalizationForm_D);
    QString out;
    for (const QChar c : name) {
        if (c.category() != QChar::Mark_NonSpacing && c != QLatin1Char('.'))
            out += c.toUpper();
    }
    // Keeps at most three letters of a longer short name.
    return out.left(3);
}

} // namespace

MonthGrid::MonthGrid(QWidget *parent)
    : QTableWidget(parent)
{
    setObjectName(QStringLiteral("MSFlexGrid1"));
    setFont(Fonts::font(QStringLiteral("Tahoma Greek"), 7));
    setColumnCount(7);
    QStringList headings;
    // Weekday numbers 1 to 7 run from Monday to Sunday, so column 0 is Monday and column 6 is
    // Sunday.
    for (int d = 1; d <= 7; ++d)
        headings << heading(d);
    setHorizontalHeaderLabels(headings);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setShowGrid(true);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // A minimum of 1 keeps the small twip sizes from being raised to the header's default minimum.
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(Twips::toPx(kRowTwips));
    QHeaderView *top = horizontalHeader();
    top->setSectionResizeMode(QHeaderView::Fixed);
    top->setMinimumSectionSize(1);
    top->setDefaultSectionSize(Twips::toPx(kColumnTwips));
    top->setDefaultAlignment(Qt::AlignCenter);
    top->setFixedHeight(Twips::toPx(kHeadingTwips));
    top->setFont(font());
    top->setSectionsClickable(false);
    connect(this, &QTableWidget::cellClicked, this, &MonthGrid::pick);
}

int MonthGrid::heightTwips(int weekRows)
{
    return weekRows > 5 ? 1490 : 1280;
}

QColor MonthGrid::plainColour()
{
    return QColor(Qt::white);
}

QColor MonthGrid::todayColour()
{
    return QColor(0xFF, 0x80, 0x80);
}

QColor MonthGrid::pickedColour()
{
    return QColor(0x80, 0x80, 0xFF);
}

void MonthGrid::draw(int month, int year, const QDate &today)
{
    // Dropping every row discards the last month's items; five fresh rows follow, and the loop
    // adds a sixth only when the days run past them.
    setRowCount(0);
    for (int r = 0; r < 5; ++r)
        addRow();
    const QDate first(year, month, 1);
    // dayOfWeek gives 1 for Monday, so a month that starts on a Wednesday starts in column 2.
    int column = first.dayOfWeek() - 1;
    // The row is counted from 1, hence row - 1 in item().
    int row = 1;
    const int days = frmCalend::HowManyDays(month, year);
    for (int d = 1; d <= days; ++d) {
        QTableWidgetItem *cell = item(row - 1, column);
        cell->setText(QString::number(d));
        if (today == QDate(year, month, d))
            cell->setBackground(todayColour());
        QFont f = font();
        // Sunday's numbers are bold.
        f.setBold(column == 6);
        cell->setFont(f);
        if (column == 6) {
            // A 31-day month that starts on a Saturday fills rows 1 to 5 up to day 30, a Sunday.
            // That adds row 6, and day 31 lands in its column 0.
            ++row;
            // A month ending on a Sunday still gets the week row a further day would take.
            if (row > rowCount())
                addRow();
            column = 0;
        } else {
            ++column;
        }
    }
    // Six rows take the taller height.
    setFixedHeight(Twips::toPx(heightTwips(rowCount())));
}

void MonthGrid::addRow()
{
    const int r = rowCount();
    setRowCount(r + 1);
    for (int c = 0; c < 7; ++c) {
        auto *cell = new QTableWidgetItem;
        cell->setTextAlignment(Qt::AlignCenter);
        cell->setBackground(plainColour());
        setItem(r, c, cell);
    }
}

void MonthGrid::pick(int row, int column)
{
    QTableWidgetItem *cell = item(row, column);
    // Cells outside the month have no text, so clicks on them are ignored.
    if (!cell || cell->text().isEmpty())
        return;
    // The earlier pick's place loses its mark, whatever the month shows there now.
    if (m_chosenRow > 0 && m_chosenRow <= rowCount()) {
        if (QTableWidgetItem *before = item(m_chosenRow - 1, m_chosenCol))
            before->setBackground(plainColour());
    }
    // The signal is emitted before the new cell is coloured.
    emit dayPicked(cell->text().toInt());
    cell->setBackground(pickedColour());
    // Stored from 1, so that 0 can mean nothing has been picked yet.
    m_chosenRow = row + 1;
    m_chosenCol = column;
}
