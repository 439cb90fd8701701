/*
 * Sets up the card window's lists and sizes the drop-downs of its list fields. setup gives each
 * column its stored width from Settings, or else a default in twips, and a yielding column's
 * default shrinks to what the fixed columns leave. widenPopupToEntries widens only the open list,
 * measuring entries through one cache shared by every box.
 */
#include "cards/CardLists.h"

#include "kit/FormKit.h"
#include "platform/Settings.h"
#include "platform/Twips.h"

#include <QComboBox>
#include <QHash>
#include <QHeaderView>
#include <QScrollBar>
#include <QTreeWidget>

namespace CardLists {

void setup(QTreeWidget *list, const QString &section, const QList<Column> &columns)
{
    QStringList captions;
    for (const Column &c : columns)
        captions << c.caption;
    list->setHeaderLabels(captions);
    const QFontMetrics fm(list->font());
    QList<int> widths;
    // taken sums in pixels the widths of the fixed columns, stored or default, so the yielding
    // column can take only what is left.
    int taken = 0;
    for (const Column &c : columns) {
        const int width = FormKit::columnTwips(list->font(), c.width, c.widest);
        widths << width;
        if (!c.yields)
            taken += Twips::toPx(Settings::getInt(section, c.key, width));
    }
    // The list's inside width less the vertical scroll bar: 700 px with a 1 px frame and a 17 px
    // bar gives 681, and with 500 taken a yielding column gets at most 181 px, but never less than
    // its caption plus 16 px.
    const int room =
        list->width() - 2 * list->frameWidth() - list->verticalScrollBar()->sizeHint().width();
    for (int i = 0; i < columns.size(); ++i) {
        int width = widths[i];
        if (columns[i].yields)
            width = std::max(Twips::fromPx(fm.horizontalAdvance(columns[i].caption) + 16),
                             std::min(width, Twips::fromPx(room - taken)));
        // A stored width still wins over the computed one.
        list->setColumnWidth(i, Twips::toPx(Settings::getInt(section, columns[i].key, width)));
    }
    list->header()->setSectionsMovable(true);
    list->header()->setStretchLastSection(false);
}

qint64 rowKey(const QTreeWidgetItem *item)
{
    return item->data(0, Qt::UserRole).toLongLong();
}

void widenPopupToEntries(QComboBox *box, int minimumPx)
{
    const QFont font = box->view()->font();
    // Every card window lists the same categories and name days: their widths are measured
    // once (each text laid out, hundreds a window), again only when the face or the entries
    // change.
    static QHash<QStringList, int> measured;
    // The key is the font key followed by every entry, so the measuring below starts at index 1.
    QStringList key{font.key()};
    for (int i = 0; i < box->count(); ++i)
        key << box->itemText(i);
    auto found = measured.constFind(key);
    if (found == measured.cend()) {
        const QFontMetrics fm(font);
        int widest = 0;
        for (qsizetype i = 1; i < key.size(); ++i)
            widest = std::max(widest, fm.horizontalAdvance(key.at(i)));
        // The cache is emptied once it holds 64 keys, which keeps it bounded.
        if (measured.size() >= 64)
            measured.clear();
        found = measured.insert(key, widest);
    }
    const int widest = *found;
    // Frame, scroll bar and 16 px of margin are added to the widest entry.
    const int chrome =
        2 * box->view()->frameWidth() + box->view()->verticalScrollBar()->sizeHint().width() + 16;
    box->view()->setMinimumWidth(std::max(minimumPx, widest + chrome));
}

} // namespace CardLists
