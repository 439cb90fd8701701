#pragma once

#include "kit/FormKit.h"

#include <QList>
#include <QString>

class QComboBox;
class QTreeWidget;
class QTreeWidgetItem;

// The look of the card window's lists (history, links, appointments, list fields) and their
// rows.
namespace CardLists {

struct Column
{
    QString caption;
    QString key; // settings key of its width
    int width;   // twips, when none is stored
    // The widest text the column must show whole (a date, the largest amount): the width
    // when none is stored is at least that, in the list's face.
    QString widest = {};
    // The column that gives up what the others take beyond the list's width, when none is
    // stored for it.
    bool yields = false;
};

// The look of every card list: grid lines in a box (made with FormKit::list).
inline constexpr FormKit::ListLook Look{.lines = FormKit::ListLook::Lines::Grid, .box = true};

// The list's columns at their stored widths.
void setup(QTreeWidget *list, const QString &section, const QList<Column> &columns);
// The key a row keeps in its first column.
[[nodiscard]] qint64 rowKey(const QTreeWidgetItem *item);

// The drop-down of a list field wide enough for its longest entry; the closed box keeps its
// place.
void widenPopupToEntries(QComboBox *box, int minimumPx);

} // namespace CardLists
