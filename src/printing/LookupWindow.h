#pragma once

#include "printing/LookupStore.h"

#include <QList>
#include <QWidget>

class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

// The body the three look-up lists share: a search box, a list of the rows holding the text,
// sorted by a header, printed through the print and export window.
class LookupWindow : public QWidget
{
    Q_OBJECT
public:
    struct Column
    {
        QString caption;
        QString widthKey;
        int width;
    };
    struct Layout
    {
        QString name;
        QString caption;
        QString leftKey;
        QString topKey;
        QString widthSection;
        QList<Column> columns;
        LookupStore::Member member;
        QString printTitle;
        int frameTop = 320;
        int listLeft = 120;
        int listWidth = 11055;
    };

    // Empties the list and fills it with the rows holding what.
    void FillList(const QString &what);

protected:
    explicit LookupWindow(const Layout &layout);
    void closeEvent(QCloseEvent *event) override;
    [[nodiscard]] QTreeWidget *list() const { return m_list; }
    // The card of a row, in the card text search.
    [[nodiscard]] static qint64 rowCode(const QTreeWidgetItem *item);

private:
    Layout m_layout;
    QLineEdit *m_text1 = nullptr;
    QTreeWidget *m_list = nullptr;
    int m_sortColumn = 0;
};
