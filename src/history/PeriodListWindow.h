#pragma once

#include "kit/BigListWindow.h"
#include "kit/ListKit.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <utility>

class PeriodBoxes;
class ListWindowBase;

namespace PeriodList {

// The window around the list: its name, caption and size, the period boxes and the three
// actions ("Εμφάνιση Λίστας", "Εκτύπωση Λίστας", "Έξοδος"); a double-click on a row that keeps
// a card's code shows that card in the card window.
PeriodBoxes *build(ListWindowBase *window, const QString &name, const QString &caption,
                   const std::function<void()> &print);

// Whether the days from..to (in either order) are a week or fewer.
[[nodiscard]] bool withinWeek(const QDate &from, const QDate &to);

// The days from..to (in either order) as the ranges a list of them is read in at once
// (ThreadedFill::Parts): a period longer than a week in parts by day, three for each reader, a
// shorter one whole; each range's first and last day, in order.
[[nodiscard]] QList<std::pair<QDate, QDate>> ranges(const QDate &from, const QDate &to);

} // namespace PeriodList

// What the journal, the due list and the appointment list share: a big list over a period
// (BigListWindow), at 360, 1245, whose rows keep their card's code, under the period boxes.
// Each list writes only its columns, its read and its print.
template<typename Row> class PeriodListWindow : public BigListWindow<Row>
{
public:
    [[nodiscard]] PeriodBoxes *period() const { return m_period; }

protected:
    // The window's name, caption, list settings section and columns, and a row's card code.
    // The first fill is queued, so the window paints before its rows arrive.
    PeriodListWindow(const QString &name, const QString &caption, const QString &widthsSection,
                     ListKit::Columns<Row> columns, std::function<qint64(const Row &)> code = {})
        : BigListWindow<Row>(std::move(columns), widthsSection, std::move(code))
    {
        this->makeList(QStringLiteral("ListView1"), 360, 1245, 10455, 5460);
        m_period = PeriodList::build(this, name, caption, [this] { print(); });
    }

    virtual void print() = 0;

private:
    PeriodBoxes *m_period = nullptr;
};
