#pragma once

#include "data/CustomFields.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// How the import window shows the destination columns and reads the pointer over its grids:
// plain rules, so the window only applies them.
namespace ImportMapping {

// A destination column as the mapping grid lists it.
struct Row
{
    QString caption;
    QString column;
};

// The caption a column is listed under, or no value when it is not listed. Names are compared
// exactly, letter case included; user-defined fields follow their shown flags and captions.
[[nodiscard]] std::optional<QString> caption(const QString &column,
                                             const CustomFields::Record &fields);
// The listed columns of a table, in the order given.
[[nodiscard]] QList<Row> rows(const QStringList &columns, const CustomFields::Record &fields);

// Every grid row is 300 twips high.
inline constexpr int RowTwips = 300;

// Which way the destination grid scrolls for a pointer at (x, y) twips inside its frame: one
// line down (+1) or up (-1), one column right (+1) or left (-1), or not at all (0).
struct Scroll
{
    int lines = 0;
    int columns = 0;
};
[[nodiscard]] Scroll autoScroll(double xTwips, double yTwips);

// The destination grid's place inside its frame, in twips.
inline constexpr int GridLeft = 120;
inline constexpr int GridTop = 240;
inline constexpr int GridWidth = 3735;
inline constexpr int GridHeight = 3855;

// The bar's value after a record whose share of the run rounds to percent: 0 moves the bar
// one step, above 100 is 100.
[[nodiscard]] int progressValue(int current, int percent);
// A record's share of the run, i * 100 / n rounded to the nearest whole, halves to even.
[[nodiscard]] int percentOf(qint64 i, qint64 n);

// The bar as a run that reports every record moves it: a value only when the bar moves, so a
// window running the work elsewhere is told at most a couple of hundred times.
class Bar
{
public:
    explicit Bar(int value)
        : m_value(value)
    {
    }
    // The bar's new value after a record of that share; no value when it stays.
    [[nodiscard]] std::optional<int> next(int percent)
    {
        const int moved = progressValue(m_value, percent);
        if (moved == m_value)
            return std::nullopt;
        m_value = moved;
        return moved;
    }

private:
    int m_value;
};

} // namespace ImportMapping
