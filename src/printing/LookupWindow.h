#pragma once

#include "core/FillGuard.h"
#include "core/ThreadedFill.h"
#include "printing/LookupStore.h"

#include <QList>
#include <QWidget>

class QLineEdit;
class QModelIndex;
class QTreeView;
class RecordsModel;

// The body the three look-up lists share: a search box, a list of the rows holding the text,
// sorted by a header, printed through the print and export window. A search of a large table
// fills on a thread of its own (ThreadedFill).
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
    ~LookupWindow() override;
    void closeEvent(QCloseEvent *event) override;
    [[nodiscard]] QTreeView *list() const { return m_list; }
    // The card of a row, in the card text search; 0 elsewhere.
    [[nodiscard]] static qint64 rowCode(const QModelIndex &index);

private:
    // The fill itself, under the guard.
    void load(const QString &what);
    [[nodiscard]] QString cell(int row, int column) const;

    Layout m_layout;
    QLineEdit *m_text1 = nullptr;
    QTreeView *m_list = nullptr;
    RecordsModel *m_model = nullptr;
    ThreadedFill::Rows<LookupStore::Row> m_rows;
    int m_sortColumn = 0;
    FillGuard m_fill;
    // The text of a refill asked for while a fill ran.
    QString m_next;
};
