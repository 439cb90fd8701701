/*
 * Builds the calendar's report lists and keeps their column widths. make creates the list through
 * FormKit and sizes each column from its settings key. When the key is not set, it uses a width
 * computed from the column's default twips and its widest value. saveWidths writes the widths back
 * under the same keys. setRowKey and rowKey keep a row's key in a custom data role of column 0.
 */
#include "calendar/ReportList.h"

#include "kit/FormKit.h"
#include "platform/Settings.h"
#include "platform/Twips.h"

#include <QHeaderView>
#include <QTreeWidget>

namespace ReportList {

namespace {

// A role past Qt::UserRole, kept apart from the shown text.
constexpr int KeyRole = Qt::UserRole + 1;

} // namespace

QTreeWidget *make(QWidget *parent, const QString &name, int left, int top, int width, int height,
                  const QList<Column> &columns)
{
    auto *list = FormKit::list(parent, name, left, top, width, height,
                               {.lines = FormKit::ListLook::Lines::Grid});
    list->header()->setSectionsMovable(true);
    list->header()->setSectionsClickable(true);
    list->header()->setStretchLastSection(false);
    QStringList captions;
    for (const Column &c : columns)
        captions << c.caption;
    list->setHeaderLabels(captions);
    for (int i = 0; i < columns.size(); ++i) {
        const Column &c = columns.at(i);
        list->setColumnWidth(
            i, Twips::toPx(Settings::getInt(
                   c.section, c.key, FormKit::columnTwips(list->font(), c.width, c.widest))));
        // Only the caption is aligned here; the rows' cells are aligned wherever they are filled.
        if (c.right)
            list->headerItem()->setTextAlignment(i, Qt::AlignRight | Qt::AlignVCenter);
    }
    return list;
}

void saveWidths(const QTreeWidget *list, const QList<Column> &columns, int count)
{
    // A negative count means every column; a count larger than the column list is capped at its
    // size.
    const int n = count < 0 ? int(columns.size()) : qMin(count, int(columns.size()));
    for (int i = 0; i < n; ++i) {
        const Column &c = columns.at(i);
        // A column left as it was keeps its twips: pixels would round them down a little at
        // every close.
        const int stored = Settings::getInt(c.section, c.key,
                                            FormKit::columnTwips(list->font(), c.width, c.widest));
        const int px = list->columnWidth(i);
        // For example, a column stored as 1000 twips that the user never dragged keeps 1000; a
        // dragged one is stored as its new pixel width converted to twips.
        Settings::set(c.section, c.key, Twips::toPx(stored) == px ? stored : Twips::fromPx(px));
    }
}

void setRowKey(QTreeWidgetItem *item, qint64 key)
{
    item->setData(0, KeyRole, key);
}

qint64 rowKey(const QTreeWidgetItem *item)
{
    // A null item gives 0, and so does an item that never had a key set.
    return item ? item->data(0, KeyRole).toLongLong() : 0;
}

} // namespace ReportList
