#pragma once

#include "data/Database.h"
#include "kit/FillGuard.h"
#include "kit/FormKit.h"
#include "kit/FreedMemory.h"
#include "kit/OffThread.h"
#include "kit/ThreadedFill.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <algorithm>
#include <functional>
#include <utility>

class QFont;
class QTreeView;
class QWidget;

// The one description of a list's columns, and the model that shows a window's rows through it.
// A list column is one line of its window's (or its store's) columns: the header, the widths and
// their settings keys, the sort, the cells, the texts kept once down the list and, for a store
// that builds its statement from them (ContactsStore), the SELECT and its reader are all made
// from that line. A window over one big list is a BigListWindow (src/kit/BigListWindow.h); a
// window of several lists holds a List for each and a Fill (src/calendar/frmTodayShow.cpp).
// Example: src/history/frmHmerologio.cpp.
namespace ListKit {

// What the view and the settings need of a column, whatever its rows.
struct Header
{
    QString caption{};
    // The width's settings key.
    QString key{};
    // The width in twips while the user has set none, or more for the widest value (and the
    // caption when wholeCaption).
    int twips = 1000;
    bool right = false;
    QString widest{};
    bool wholeCaption = false;
};

// A column of a list of Row records.
template<typename Row> struct Column
{
    QString caption;
    // The value: a text the row holds, shown as it is and kept once down the list (a name, a
    // city) ...
    QString Row::*text = nullptr;
    // ... or a value made from the row (a date, an amount).
    std::function<QString(const Row &)> shown{};
    // The width's settings key; the caption when empty.
    QString key{};
    // The column the read sorts by when its header is clicked; empty for none.
    QString sort{};
    // The widest value the column must show whole (FormKit::widestDate, widestAmount).
    QString widest{};
    bool right = false;
    int twips = 1000;
    // The width shows the caption whole too.
    bool wholeCaption = false;
    // What a store that builds its statement from the columns reads into `text`.
    QString source{};

    [[nodiscard]] QString value(const Row &row) const
    {
        if (text)
            return row.*text;
        return shown ? shown(row) : QString();
    }
    [[nodiscard]] Header header() const
    {
        return {caption, key.isEmpty() ? caption : key, twips, right, widest, wholeCaption};
    }
};

template<typename Row> using Columns = QList<Column<Row>>;

// A column's `.shown` for a compact row (PackedTexts): its text at that place.
template<typename Row>
[[nodiscard]] std::function<QString(const Row &)> textAt(typename Row::Text at)
{
    return [at](const Row &row) { return row.text(at); };
}

template<typename Row> [[nodiscard]] QList<Header> headers(const Columns<Row> &columns)
{
    QList<Header> out;
    out.reserve(columns.size());
    for (const Column<Row> &c : columns)
        out.append(c.header());
    return out;
}

// Every text column of the row kept once down the list: `shared` is a ThreadedFill::SharedTexts.
template<typename Row, typename Shared>
void share(const Columns<Row> &columns, Row &row, Shared &shared)
{
    for (const Column<Row> &c : columns) {
        if (c.text)
            row.*c.text = shared(row.*c.text);
    }
}

// The column's width while the user has set none, in the list's face.
[[nodiscard]] int defaultTwips(const Header &header, const QFont &listFont);

// A read-only table over rows the window keeps: each cell's text is made only when a view asks
// for it, so a list of a hundred thousand rows costs no more than the rows on screen. Rows are
// told by number; the window says how many there are (all at once, or more as they arrive).
class Model : public QAbstractTableModel
{
    Q_OBJECT
public:
    // The text of a cell, and the card code a row keeps (0 for none).
    using Text = std::function<QString(int row, int column)>;
    using Code = std::function<qint64(int row)>;

    // The card code of a row, under this role.
    static constexpr int CodeRole = Qt::UserRole + 1;
    // Rows up to this many are freed as they are let go, on the window's thread (releaseLater).
    static constexpr qsizetype FreedAtOnce = 4096;
    // Rows up to this many are freed at once on another thread, their memory kept for the next
    // fill (releaseLater).
    static constexpr qsizetype FreedBeside = 32768;

    Model(const QList<Header> &columns, Text text, Code code, QObject *parent = nullptr);

    // The rows are now these many, all new.
    void reset(int rows);
    // More rows arrived after those shown.
    void grow(int rows);
    // Adds what a fill has brought, in its blocks, to the window's rows and shows them.
    template<typename Rows, typename Row> void append(Rows &rows, QList<QList<Row>> &&arrived)
    {
        rows.append(std::move(arrived));
        grow(int(rows.size()));
    }

    // Empties the list and lets the window's rows go (releaseLater).
    template<typename Rows> void release(Rows &rows)
    {
        reset(0);
        releaseLater(std::exchange(rows, {}));
    }
    // The window's rows become what a new fill brought first, in one step: the old rows stay
    // on screen until then, and go (releaseLater).
    template<typename Rows, typename Row> void replace(Rows &rows, QList<QList<Row>> &&arrived)
    {
        beginResetModel();
        Rows old = std::exchange(rows, {});
        rows.append(std::move(arrived));
        m_rows = int(rows.size());
        endResetModel();
        releaseLater(std::move(old));
    }

    // Frees rows a window no longer shows. A short list's are freed here, in a few
    // microseconds. A longer one's memory stays in the heap for the next fill, which would
    // otherwise take fresh pages from the system, each a page fault (a week's refill took some
    // nine, a month of appointments some two hundred): a middle-sized list's rows are freed at
    // once on another thread, since freeing a month of appointments here took most of a
    // millisecond that its repaint waited for. A long list takes tens of milliseconds to free
    // and holds tens of megabytes: it is freed a moment later, and its pages go back to the
    // system.
    template<typename Rows> static void releaseLater(Rows rows)
    {
        const qsizetype count = rows.size();
        if (count <= FreedAtOnce)
            return;
        if (count <= FreedBeside)
            OffThread::letGo(std::move(rows));
        else
            FreedMemory::giveBackLater([spent = std::move(rows)]() mutable { spent.clear(); });
    }

    [[nodiscard]] const QList<Header> &columns() const { return m_columns; }

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role) const override;

private:
    QList<Header> m_columns;
    Text m_text;
    Code m_code;
    int m_rows = 0;
};

// What every list shares, whatever its rows: the view over its model at its place, each
// column's width kept in a settings section under the column's key.
class ListBase
{
public:
    ListBase(const ListBase &) = delete;
    ListBase &operator=(const ListBase &) = delete;

    [[nodiscard]] QTreeView *view() const { return m_view; }
    [[nodiscard]] Model *model() const { return m_model; }
    // Stores the widths, by key wherever the user dragged the column.
    void saveWidths() const;

protected:
    explicit ListBase(QString widthsSection);
    ~ListBase() = default;

    // The view over the model at its place in twips, its columns at their stored widths; a
    // header click hands the column to `sortBy` when there is one.
    QTreeView *make(QWidget *parent, Model *model, const QString &name, int left, int top,
                    int width, int height, const FormKit::ListLook &look,
                    const std::function<void(int column)> &sortBy);
    // A new fill is read from its first row: the place scrolled to in the old rows means
    // nothing in the new ones (and would open the list partway down).
    void toTop() const;
    // Lays the rows out at once rather than at the view's next turn, so they reach the screen
    // in the same paint as what the window changed with them (a period list's totals).
    void showNow() const;

private:
    QString m_widthsSection;
    QTreeView *m_view = nullptr;
    Model *m_model = nullptr;
};

// A list of a window over Row records: its columns, its rows kept in blocks as they arrive
// (ThreadedFill::Rows), shown through a Model, freed on another thread when they go.
template<typename Row> class List : public ListBase
{
public:
    // The columns, the settings section of their widths, and the card code a row keeps.
    explicit List(Columns<Row> columns, QString widthsSection,
                  std::function<qint64(const Row &)> code = {})
        : ListBase(std::move(widthsSection))
        , m_columns(std::move(columns))
        , m_code(std::move(code))
    {
    }
    // The view is the window's child and outlives the rows: it must not ask for them after.
    ~List()
    {
        if (model())
            model()->release(m_rows);
    }

    [[nodiscard]] const ThreadedFill::Rows<Row> &rows() const { return m_rows; }
    [[nodiscard]] const Columns<Row> &columns() const { return m_columns; }
    // The row an index of the view stands for; nullptr for none (or a row past those read).
    [[nodiscard]] const Row *at(const QModelIndex &index) const
    {
        return index.isValid() && index.row() < m_rows.size() ? &m_rows.at(index.row()) : nullptr;
    }

    // Columns known only once the window has read what it lists (before make).
    void setColumns(Columns<Row> columns) { m_columns = std::move(columns); }
    // The text of a row past the rows read (a totals row the window adds with model()->grow).
    void setExtraCell(std::function<QString(int row, int column)> extra)
    {
        m_extra = std::move(extra);
    }
    // The view at its place, over the rows.
    QTreeView *make(QWidget *parent, const QString &name, int left, int top, int width, int height,
                    const FormKit::ListLook &look = {},
                    const std::function<void(int column)> &sortBy = {})
    {
        auto *model = new Model(
            headers(m_columns),
            [this](int row, int column) {
                if (row < m_rows.size())
                    return m_columns.at(column).value(m_rows.at(row));
                return m_extra ? m_extra(row, column) : QString();
            },
            [this](int row) {
                return m_code && row < m_rows.size() ? m_code(m_rows.at(row)) : qint64(0);
            });
        return ListBase::make(parent, model, name, left, top, width, height, look, sortBy);
    }

    // Rows that arrived at one turn, in their blocks, shown after those there.
    void append(QList<QList<Row>> &&arrived) { model()->append(m_rows, std::move(arrived)); }
    // The first rows of a new fill, in their blocks, in place of those there, the place back at
    // the top.
    void replace(QList<QList<Row>> &&arrived)
    {
        toTop();
        model()->replace(m_rows, std::move(arrived));
        showNow();
    }
    // Empties the list, its place back at the top for the next rows.
    void release()
    {
        if (!model())
            return;
        toTop();
        model()->release(m_rows);
    }

    // The read with every text column kept once down the list.
    [[nodiscard]] ThreadedFill::Read<Row> sharing(ThreadedFill::Read<Row> read) const
    {
        // A list of compact rows (the contacts list) has no text to keep once.
        if (std::none_of(m_columns.cbegin(), m_columns.cend(),
                         [](const Column<Row> &c) { return c.text != nullptr; }))
            return read;
        return [read = std::move(read), columns = m_columns](const QSqlDatabase &db,
                                                             const ThreadedFill::Each<Row> &each) {
            ThreadedFill::SharedTexts shared;
            return read(db, [&](Row &&row) {
                share(columns, row, shared);
                return each(std::move(row));
            });
        };
    }

private:
    Columns<Row> m_columns;
    std::function<qint64(const Row &)> m_code;
    std::function<QString(int, int)> m_extra;
    ThreadedFill::Rows<Row> m_rows;
};

// One fill at a time of a window's lists: a fill asked for during a fill stops that one and a
// new one follows; a close asked meanwhile closes the window once it has stopped. The rows are
// read on a reading thread (ThreadedFill::run) and taken in chunks between turns of the events.
class Fill
{
public:
    // `load` is the fill itself (it reads with read); `breakOff` hears a stop the read must hear
    // itself (a statement broken off).
    Fill(QWidget *window, std::function<void()> load, std::function<void()> breakOff = {});

    // Fills under the guard.
    void fill();
    // True when the window may close now; otherwise the fill stops and the close follows it.
    [[nodiscard]] bool mayClose();
    [[nodiscard]] FillGuard &guard() { return m_guard; }

    // Reads the parts on reading threads and hands the rows to `take` as they arrive; returns
    // once the read ended, failed (the reason in *error) or was stopped.
    template<typename Row>
    ThreadedFill::Outcome read(const ThreadedFill::Parts<Row> &parts,
                               const ThreadedFill::Take<Row> &take, QString *error,
                               ThreadedFill::Expected expected = ThreadedFill::Expected::Long)
    {
        return ThreadedFill::run<Row>(Database::main(), m_guard, parts, take, error, expected);
    }
    // One list's fill: its rows read (each text column kept once), `arrived` told of each chunk
    // before it shows (totals). The rows there stay until the first new ones take their place in
    // one step, so a refill never shows an empty list between the two; a fill that brings no
    // rows, or fails, leaves the list empty.
    template<typename Row>
    ThreadedFill::Outcome into(List<Row> &list, const ThreadedFill::Parts<Row> &parts,
                               const std::function<void(const QList<Row> &)> &arrived,
                               QString *error,
                               ThreadedFill::Expected expected = ThreadedFill::Expected::Long)
    {
        ThreadedFill::Parts<Row> shared;
        for (const ThreadedFill::Read<Row> &part : parts)
            shared.append(list.sharing(part));
        bool fresh = true;
        const auto outcome = this->read<Row>(
            shared,
            [&list, &arrived, &fresh](QList<QList<Row>> &&rows) {
                if (arrived)
                    for (const QList<Row> &block : std::as_const(rows))
                        arrived(block);
                if (std::exchange(fresh, false))
                    list.replace(std::move(rows));
                else
                    list.append(std::move(rows));
            },
            error, expected);
        if (fresh || outcome == ThreadedFill::Outcome::Failed)
            list.release();
        return outcome;
    }

private:
    QWidget *m_window;
    std::function<void()> m_load;
    std::function<void()> m_breakOff;
    FillGuard m_guard;
};

} // namespace ListKit
