#pragma once

#include "kit/BigListWindow.h"
#include "kit/ListKit.h"
#include "kit/ThreadedFill.h"
#include "printing/LookupStore.h"

#include <QList>

class QLineEdit;

// The body the three look-up lists share: a search box, a list of the rows holding the text,
// sorted by a header, printed through the print and export window. A search of a large table
// fills on a thread of its own (ThreadedFill).
class LookupWindow : public BigListWindow<LookupStore::Row>
{
    Q_OBJECT
public:
    struct Layout
    {
        QString name;
        QString caption;
        QString leftKey;
        QString topKey;
        QString widthSection;
        // The member's columns in order: each shows the row's cell of its place.
        QList<ListKit::Header> columns;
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
    // The card of a row is rowCode(), in the card text search; 0 elsewhere.
    [[nodiscard]] QTreeView *list() const { return view(); }
    [[nodiscard]] ThreadedFill::Parts<LookupStore::Row> reader() override;
    void filled(ThreadedFill::Outcome outcome, const QString &error) override;
    void sortBy(int column) override;

private:
    Layout m_layout;
    QLineEdit *m_text1 = nullptr;
    int m_sortColumn = 0;
    // The text of the fill, and of a refill asked for while a fill ran.
    QString m_next;
};
