#pragma once

#include "data/Database.h"
#include "kit/FillGuard.h"
#include "kit/FormKit.h"
#include "kit/ListKit.h"
#include "kit/ThreadedFill.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <utility>

class QModelIndex;
class QTreeView;

// What every big list window shares, whatever its rows: the list made from its columns
// (header, widths kept in a settings section under each column's key), one fill at a time
// under a guard, a close asked during a fill followed once the fill has stopped, the widths
// saved at the close. The rows and their read are BigListWindow's.
class ListWindowBase : public QWidget
{
    Q_OBJECT
public:
    [[nodiscard]] QTreeView *view() const { return m_view; }
    [[nodiscard]] ListKit::Model *model() const { return m_model; }
    // The card code a row keeps; 0 for none.
    [[nodiscard]] static qint64 rowCode(const QModelIndex &index);

    // Fills under the guard: a fill asked for during a fill stops that one and follows it, a
    // close asked meanwhile closes the window once it has ended.
    void fill();

protected:
    explicit ListWindowBase(QString widthsSection);

    // The list over the model at its place in twips, its columns at their stored widths; a
    // header click sorts by that column (sortBy).
    QTreeView *makeList(ListKit::Model *model, const QString &name, int left, int top, int width,
                        int height, const FormKit::ListLook &look = {});
    // The fill itself, under fillGuard().
    virtual void load() = 0;
    // A header was clicked: by default the list is read again.
    virtual void sortBy(int column);
    // The running fill was told to stop (a refill or a close asked for): a read that must
    // break off its statement hears it here.
    virtual void breakOff() {}
    [[nodiscard]] FillGuard &fillGuard() { return m_fill; }
    void closeEvent(QCloseEvent *event) override;

private:
    void saveWidths();

    QString m_widthsSection;
    QTreeView *m_view = nullptr;
    ListKit::Model *m_model = nullptr;
    FillGuard m_fill;
};

// A window over a list that can hold more than a screen of rows. It keeps its rows as plain
// records in blocks (ThreadedFill::Rows), shows them through the list's columns (a cell's text
// is made only when it is on screen) and fills them on a reading thread (ThreadedFill::run):
// the window says what to read (reader), and may sum what arrives (arrived) and show the
// outcome (filled). The rows go on another thread when the list is refilled or closed.
// Example: src/history/frmHmerologio.cpp.
template<typename Row> class BigListWindow : public ListWindowBase
{
public:
    [[nodiscard]] const ThreadedFill::Rows<Row> &rows() const { return m_rows; }
    [[nodiscard]] const ListKit::Columns<Row> &columns() const { return m_columns; }

protected:
    // The columns, the settings section of their widths, and the card code a row keeps.
    BigListWindow(ListKit::Columns<Row> columns, QString widthsSection,
                  std::function<qint64(const Row &)> code = {})
        : ListWindowBase(std::move(widthsSection))
        , m_columns(std::move(columns))
        , m_code(std::move(code))
    {
    }
    // The list is a child and outlives the rows: it must not ask for them while it closes.
    ~BigListWindow() override
    {
        if (model())
            model()->release(m_rows);
    }

    // Columns known only once the window has read what it lists (before makeList).
    void setColumns(ListKit::Columns<Row> columns) { m_columns = std::move(columns); }
    // The list at its place, over the rows.
    QTreeView *makeList(const QString &name, int left, int top, int width, int height,
                        const FormKit::ListLook &look = {})
    {
        auto *model = new ListKit::Model(
            ListKit::headers(m_columns),
            [this](int row, int column) {
                if (row < m_rows.size())
                    return m_columns.at(column).value(m_rows.at(row));
                return extraCell(row, column);
            },
            [this](int row) {
                return m_code && row < m_rows.size() ? m_code(m_rows.at(row)) : qint64(0);
            },
            this);
        return ListWindowBase::makeList(model, name, left, top, width, height, look);
    }

    // What a fill reads, on the reading thread, handing each row to `each`; empty when there is
    // nothing to read (the window has said why). Every text column is kept once down the list.
    [[nodiscard]] virtual ThreadedFill::Read<Row> reader() = 0;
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
    void release() { model()->release(m_rows); }

private:
    void load() final
    {
        release();
        ThreadedFill::Read<Row> read = reader();
        if (!read)
            return;
        QString error;
        const auto outcome = ThreadedFill::run<Row>(
            Database::main(), fillGuard(),
            [read = std::move(read), columns = m_columns](const QSqlDatabase &db,
                                                          const ThreadedFill::Each<Row> &each) {
                ThreadedFill::SharedTexts shared;
                return read(db, [&](Row &&row) {
                    ListKit::share(columns, row, shared);
                    return each(std::move(row));
                });
            },
            [this](QList<Row> &&rows) {
                arrived(rows);
                model()->append(m_rows, std::move(rows));
            },
            &error);
        if (outcome == ThreadedFill::Outcome::Failed)
            release();
        filled(outcome, error);
    }

    ListKit::Columns<Row> m_columns;
    std::function<qint64(const Row &)> m_code;
    ThreadedFill::Rows<Row> m_rows;
};
