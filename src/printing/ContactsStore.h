#pragma once

#include "data/PackedTexts.h"
#include "data/Store.h"
#include "kit/ListKit.h"

#include <QByteArray>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <utility>

// The reads of the contacts list: its rows under a filter and a sort column, and the entries
// of its three drop-down menus.
namespace ContactsStore {

// A row of the list, compact (PackedTexts): its code and the texts of columns(), made only when
// a cell shows.
class Contact
{
public:
    static constexpr int Texts = 8;

    Contact() = default;
    Contact(qint64 code, const std::array<QByteArrayView, Texts> &texts, PackedTexts::Arena &arena);

    // The text of the column of columns() at that place.
    [[nodiscard]] QString text(int column) const { return m_texts.text(column); }

    qint64 code = 0;

private:
    PackedTexts m_texts;
};
// The place of the category's description in columns(); empty when the card has none or it is
// gone.
inline constexpr int CategoryColumn = 2;

struct Category
{
    QString description;
    qint64 code = 0;
};

// The filter: empty values take no part.
struct Filter
{
    QString category; // a category code, as text
    QString city;
    QString area;
    QString order; // one of sortColumns()
};

// The list's columns in order, in one place: the header's caption, the card column that is
// the sort order and the width's settings key, the row's text and what the read selects into it
// (the statement and its reader are made from these, so a column cannot miss either).
[[nodiscard]] const ListKit::Columns<Contact> &columns();
// The card columns of columns(), in order.
[[nodiscard]] const QStringList &sortColumns();
// The stored sort column when it is one of the eight, else the first name.
[[nodiscard]] QString checkedOrder(const QString &stored);
// The stored category filter when it is a whole number, else empty.
[[nodiscard]] QString checkedCategory(const QString &stored);

// A run of the list in its sort column's order, for a long list read in parts at once: the rows
// from `from` up to before `before` (values as the file holds them), an end left open when
// absent; the run with no start holds the cards with no value in the column too.
struct Run
{
    std::optional<QByteArray> from;
    std::optional<QByteArray> before;
};
// Fewer cards than this are read in one run: waking more readers costs more than it saves.
inline constexpr qsizetype RunsFrom = 16384;
// The runs that cut the list under `filter` by its sort column where `cuts` say (shares of its
// cards, rising: 0.5 for two halves), in order, which together hold each of its rows once,
// whatever the file holds since (a run is a range of values, never of rows). The shares are of
// every card, or of the city's or the area's cards for a list of one. One whole run for fewer
// than `least` cards, for a column no index of the cards begins with (each run would read every
// card), and for a list of one city or area sorted by other than the first name (which follows
// the city or the area in its index).
[[nodiscard]] Store::Result<QList<Run>> runs(const QSqlDatabase &db, const Filter &filter,
                                             const QList<double> &cuts, qsizetype least = RunsFrom);

// The rows under the filter (within the run), handed over one by one as they are read, so a
// long list can show its first rows at once; each returns false to stop the read.
[[nodiscard]] Store::Result<Store::Done> eachContact(const QSqlDatabase &db, const Filter &filter,
                                                     const std::function<bool(Contact &&)> &each);
[[nodiscard]] Store::Result<Store::Done> eachContact(const QSqlDatabase &db, const Filter &filter,
                                                     const Run &run,
                                                     const std::function<bool(Contact &&)> &each);
// Categories by description.
[[nodiscard]] Store::Result<QList<Category>> categories(const QSqlDatabase &db);
// The distinct cities (or areas) of all cards, in order; a Null one as an empty text.
[[nodiscard]] Store::Result<QStringList> cities(const QSqlDatabase &db);
[[nodiscard]] Store::Result<QStringList> areas(const QSqlDatabase &db);
// The code of the first category of that description; none when there is none.
[[nodiscard]] Store::Result<qint64> categoryCode(const QSqlDatabase &db,
                                                 const QString &description);

} // namespace ContactsStore

// Moved as bytes within a block of rows.
Q_DECLARE_TYPEINFO(ContactsStore::Contact, Q_RELOCATABLE_TYPE);
