#pragma once

#include "kit/ListKit.h"
#include "kit/ThreadedFill.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <utility>

class QModelIndex;
class QTreeView;

// What every big list window shares, whatever its rows: one fill at a time under a guard
// (ListKit::Fill), a close asked during a fill followed once the fill has stopped, the list's
// widths saved at the close. The list, its rows and their read are BigListWindow's.
class ListWindowBase : public QWidget
{
    Q_OBJECT
public:
    [[nodiscard]] QTreeView *view() const { return m_list ? m_list->view() : nullptr; }
    [[nodiscard]] ListKit::Model *model() const { return m_list ? m_list->model() : nullptr; }
    // The card code a row keeps; 0 for none.
    [[nodiscard]] static qint64 rowCode(const QModelIndex &index);

    // Fills under the guard: a fill asked for during a fill stops that one and follows it, a
    // close asked meanwhile closes the window once it has ended.
    void fill();
    // Runs `then` now, or at a turn of events after the fill under way (and a refill asked
    // meanwhile) has ended: a print clicked while the list still fills prints the whole list,
    // never the first rows nor nothing. Dropped when the window closes first.
    void whenFilled(std::function<void()> then);

protected:
    ListWindowBase();

    // The window's list, once made.
    void setList(const ListKit::ListBase *list) { m_list = list; }
    // The fill itself, under fillGuard().
    virtual void load() = 0;
    // A header was clicked: by default the list is read again.
    virtual void sortBy(int column);
    // The running fill was told to stop (a refill or a close asked for): a read that must
    // break off its statement hears it here.
    virtual void breakOff() {}
    [[nodiscard]] FillGuard &fillGuard() { return m_fill.guard(); }
    [[nodiscard]] ListKit::Fill &filler() { return m_fill; }
    void closeEvent(QCloseEvent *event) override;

private:
    void takeWaiting();

    const ListKit::ListBase *m_list = nullptr;
    ListKit::Fill m_fill;
    std::function<void()> m_whenFilled;
};

// A window over a list that can hold more than a screen of rows. It keeps its rows as plain
// records in blocks (ListKit::List), shows them through the list's columns (a cell's text is
// made only when it is on screen) and fills them on a reading thread (ThreadedFill::run): the
// window says what to read (reader), and may sum what arrives (arrived) and show the outcome
// (filled). The rows go on another thread when the list is refilled or closed.
// Example: src/history/frmHmerologio.cpp.
template<typename Row> class BigListWindow : public ListWindowBase
{
public:
    [[nodiscard]] const ThreadedFill::Rows<Row> &rows() const { return m_list.rows(); }
    [[nodiscard]] const ListKit::Columns<Row> &columns() const { return m_list.columns(); }

protected:
    // The columns, the settings section of their widths, and the card code a row keeps.
    BigListWindow(ListKit::Columns<Row> columns, QString widthsSection,
                  std::function<qint64(const Row &)> code = {})
        : m_list(std::move(columns), std::move(widthsSection), std::move(code))
    {
    }

    // Columns known only once the window has read what it lists (before makeList).
    void setColumns(ListKit::Columns<Row> columns) { m_list.setColumns(std::move(columns)); }
    // The list at its place, over the rows.
    QTreeView *makeList(const QString &name, int left, int top, int width, int height,
                        const FormKit::ListLook &look = {})
    {
        m_list.setExtraCell([this](int row, int column) { return extraCell(row, column); });
        QTreeView *view = m_list.make(this, name, left, top, width, height, look,
                                      [this](int column) { sortBy(column); });
        setList(&m_list);
        return view;
    }

    // What a fill reads, on reading threads, handing each row to `each`: one read, or a long
    // list's parts (ThreadedFill::Parts); none when there is nothing to read (the window has said
    // why). Every text column is kept once down the list.
    [[nodiscard]] virtual ThreadedFill::Parts<Row> reader() = 0;
    // Whether the list the next fill reads is known to be short (ThreadedFill::Expected).
    [[nodiscard]] virtual ThreadedFill::Expected expected() const
    {
        return ThreadedFill::Expected::Long;
    }
    // Rows that arrived, on the window's thread, before they show (totals).
    virtual void arrived(const QList<Row> &rows) { Q_UNUSED(rows); }
    // The fill has ended: complete, stopped, or failed with its reason (the rows are gone).
    virtual void filled(ThreadedFill::Outcome outcome, const QString &error) = 0;
    // The text of a row past the rows read (a totals row the window added).
    [[nodiscard]] virtual QString extraCell(int row, int column) const
    {
        Q_UNUSED(row);
        Q_UNUSED(column);
        return {};
    }
    // Empties the list.
    void release() { m_list.release(); }

private:
    void load() final
    {
        // The rows there stay on screen until the new ones take their place (ListKit::Fill).
        const ThreadedFill::Parts<Row> parts = reader();
        if (parts.isEmpty()) {
            release();
            return;
        }
        QString error;
        const auto outcome = filler().template into<Row>(
            m_list, parts, [this](const QList<Row> &rows) { arrived(rows); }, &error, expected());
        filled(outcome, error);
    }

    ListKit::List<Row> m_list;
};
