#pragma once

#include <QList>
#include <QString>

class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// The report-view lists of the calendar's windows: whole-row selection, grid lines, movable
// columns, nothing editable, and each column's width kept in settings under its own key.
namespace ReportList {

struct Column
{
    QString caption;
    QString section;
    QString key;
    int width = 1000;
    bool right = false;
    // The widest value the column must show whole (FormKit::widestDate, widestAmount).
    QString widest{};
};

// The list at its place in twips, its columns at their stored widths.
QTreeWidget *make(QWidget *parent, const QString &name, int left, int top, int width, int height,
                  const QList<Column> &columns);
// Stores the widths of the first `count` columns (all when -1), wherever they were dragged.
void saveWidths(const QTreeWidget *list, const QList<Column> &columns, int count = -1);

// The key or code a row keeps (0 for no row).
void setRowKey(QTreeWidgetItem *item, qint64 key);
[[nodiscard]] qint64 rowKey(const QTreeWidgetItem *item);

} // namespace ReportList
