#pragma once

#include "core/FillGuard.h"

#include "queries/CardQuery.h"

#include <QList>
#include <QStringList>
#include <QWidget>

class MergePanel;
class QTreeWidget;

// The result list of the query builder: one row per card the query finds and one column per
// field it selects, sorted by a header; opens a card, prints the list, and hands exactly its
// cards to the labels and the mail merge.
class frmList2 : public QWidget
{
    Q_OBJECT
public:
    explicit frmList2(const CardQuery &query);

    // Opens the list for this query; an open list closes first and the new one follows it.
    static void showQuery(const CardQuery &query);

    // Refills the list from the query, sorted by the sort field.
    void FillList();
    // The codes of the listed cards, in list order; the whole result also while the list is
    // still filling.
    [[nodiscard]] QList<qint64> cardCodes() const;

    // Yields to events after this many rows.
    static constexpr int RowsPerYield = 64;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void loadColumns();
    void headerClicked(int column);
    void openCard();
    void handOverToLabels();
    void openMerge(bool mail);
    void saveWidths();

    CardQuery m_query;
    // The query's fields in order, and those shown as columns (all but the card's code).
    QStringList m_fields;
    QStringList m_shown;
    QString m_sortField;
    QTreeWidget *m_list = nullptr;
    MergePanel *m_merge = nullptr;
    // The cards of the last fill, all of them from its start on.
    QList<qint64> m_codes;
    bool m_loaded = false;
    bool m_filled = false;
    FillGuard m_fill;
};
