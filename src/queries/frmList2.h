#pragma once

#include "kit/BigListWindow.h"
#include "kit/ThreadedFill.h"

#include "queries/CardQuery.h"
#include "queries/QueryStore.h"

#include <QList>
#include <QStringList>
#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>

class MergePanel;
class QueryWait;

// The result list of the query builder: one row per card the query finds and one column per
// field it selects, sorted by a header; opens a card, prints the list, and hands exactly its
// cards to the labels and the mail merge.
class frmList2 : public BigListWindow<QueryStore::ResultRow>
{
    Q_OBJECT
public:
    explicit frmList2(const CardQuery &query);
    ~frmList2() override;

    // Opens the list for this query; an open list closes first and the new one follows it.
    static void showQuery(const CardQuery &query);

    // Refills the list from the query, sorted by the sort field.
    void FillList();
    // Hands `then` the codes of the listed cards, in list order: the whole result also while
    // the list is still filling or after a fill that stopped part-way (read then on their own,
    // as a job; `then` runs at its end). Empty after the user stopped the read, as the list is.
    void cardCodes(std::function<void(QList<qint64>)> then);

    // The fill shows a screenful of this many rows first (see ThreadedFill).
    static constexpr int RowsPerYield = ThreadedFill::RowsPerYield;

protected:
    void showEvent(QShowEvent *event) override;
    [[nodiscard]] ThreadedFill::Parts<QueryStore::ResultRow> reader() override;
    void filled(ThreadedFill::Outcome outcome, const QString &error) override;
    void sortBy(int column) override;
    // A stop of the running fill asked meanwhile (a refill, a close or the wait box's
    // "Άκυρο"): the reading thread hears it too, also inside a long statement.
    void breakOff() override;

private:
    [[nodiscard]] ListKit::Columns<QueryStore::ResultRow> loadColumns();
    void openCard();
    void handOverToLabels();
    void openMerge(bool mail);
    // The whole result's codes, read apart from the list.
    void readCodes(std::function<void(QList<qint64>)> then);

    CardQuery m_query;
    // The query's fields in order, and those shown as columns (all but the card's code).
    QStringList m_fields;
    QStringList m_shown;
    QString m_sortField;
    MergePanel *m_merge = nullptr;
    // A hand-written statement's wait box, while its fill runs.
    std::unique_ptr<QueryWait> m_wait;
    // The rows hold the whole result: the last fill read it to its end (or the user stopped a
    // statement, and the list is empty by choice).
    bool m_whole = false;
    bool m_cancelled = false;
    // Set on the window's thread, read on the reading thread.
    std::atomic<bool> m_stopRead = false;
    bool m_loaded = false;
    bool m_filled = false;
};
