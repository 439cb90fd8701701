#pragma once

#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QThreadPool>
#include <QTimer>
#include <functional>
#include <utility>

class QFont;

// The one description of a list's columns, and the model that shows a window's rows through it.
// A list column is one line of its window's (or its store's) columns: the header, the widths and
// their settings keys, the sort, the cells, the texts kept once down the list and, for a store
// that builds its statement from them (ContactsStore), the SELECT and its reader are all made
// from that line. Example: src/history/frmHmerologio.cpp.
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

    Model(const QList<Header> &columns, Text text, Code code, QObject *parent = nullptr);

    // The rows are now these many, all new.
    void reset(int rows);
    // More rows arrived after those shown.
    void grow(int rows);
    // Adds what a fill has brought to the window's rows and shows them.
    template<typename Rows, typename Row> void append(Rows &rows, QList<Row> &&arrived)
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

    // Frees rows a window no longer shows on another thread, a moment later: a long list
    // takes tens of milliseconds to free, which the next list's first paint should not wait
    // for.
    template<typename Rows> static void releaseLater(Rows rows)
    {
        if (rows.isEmpty())
            return;
        QTimer::singleShot(1000, QCoreApplication::instance(), [old = std::move(rows)]() mutable {
            QThreadPool::globalInstance()->start([spent = std::move(old)]() mutable {
                spent.clear();
                giveBackFreed();
            });
        });
    }

    [[nodiscard]] const QList<Header> &columns() const { return m_columns; }

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role) const override;

private:
    // Hands the heap's free pages back to the system: a long list's rows leave holes that the
    // allocator would otherwise keep for the life of the program.
    static void giveBackFreed();

    QList<Header> m_columns;
    Text m_text;
    Code m_code;
    int m_rows = 0;
};

} // namespace ListKit
