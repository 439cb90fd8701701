#pragma once

#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QThreadPool>
#include <QTimer>
#include <functional>
#include <utility>

// A read-only table over rows the window keeps: each cell's text is made only when a view asks
// for it, so a list of a hundred thousand rows costs no more than the rows on screen. Rows are
// told by number; the window says how many there are (all at once, or more as they arrive).
class RecordsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    struct Column
    {
        QString caption;
        bool right = false;
    };
    // The text of a cell, and the card code a row keeps (0 for none).
    using Text = std::function<QString(int row, int column)>;
    using Code = std::function<qint64(int row)>;

    // The card code of a row, under this role.
    static constexpr int CodeRole = Qt::UserRole + 1;

    RecordsModel(const QList<Column> &columns, Text text, Code code, QObject *parent = nullptr);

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

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role) const override;

private:
    // Hands the heap's free pages back to the system: a long list's rows leave holes that the
    // allocator would otherwise keep for the life of the program.
    static void giveBackFreed();

    QList<Column> m_columns;
    Text m_text;
    Code m_code;
    int m_rows = 0;
};
