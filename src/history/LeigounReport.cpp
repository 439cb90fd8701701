/*
 * Builds the printed report of cards falling due and the records that fill it. The two fieldsOf
 * overloads turn a full DueCard or a compact DueListed into the same seven strings in one order,
 * and recordsOf names those seven fields, so either kind of card yields identical records.
 * reportOf lays out the report header, page header, two-line detail band and page footer, and its
 * detail fields refer to the records by those same names. records() returns only the records, for
 * rows read elsewhere, while report() returns the whole layout.
 */
#include "history/LeigounReport.h"

#include "platform/GreekLocale.h"

#include <algorithm>

namespace LeigounReport {

namespace {

// A card's fields in the records' order.
QStringList fieldsOf(const JournalStore::DueCard &c)
{
    // The order here must match the seven names given in recordsOf, since each string is stored
    // under the name in the same position.
    return {
        c.surname, c.firstName, c.company, GreekLocale::date(c.due), GreekLocale::amount(c.amount),
        c.address, c.phone};
}
QStringList fieldsOf(const JournalStore::DueListed &c)
{
    using Row = JournalStore::DueListed;
    // Due date and amount are formatted here exactly as for a DueCard, so both overloads print
    // alike.
    return {c.text(Row::Surname),       c.text(Row::FirstName),        c.text(Row::Company),
            GreekLocale::date(c.due()), GreekLocale::amount(c.amount), c.text(Row::Address),
            c.text(Row::Phone)};
}

// Takes any container with size() and at() whose elements have a fieldsOf overload; an empty
// container still gives records with all seven names and no rows.
template<typename Cards> BandedReport::Records recordsOf(const Cards &cards)
{
    BandedReport::Records out({QStringLiteral("surname"), QStringLiteral("name"),
                               QStringLiteral("company"), QStringLiteral("due"),
                               QStringLiteral("amount"), QStringLiteral("address"),
                               QStringLiteral("phone")});
    // One record per card, so the size is known in advance.
    out.reserve(cards.size());
    for (qsizetype i = 0; i < cards.size(); ++i)
        out.append(fieldsOf(cards.at(i)));
    return out;
}

BandedReport::Report reportOf(const QVector<JournalStore::DueCard> &cards)
{
    using namespace BandedReport;
    Report r;
    r.title = QStringLiteral("Κατάσταση επισκέψεων");
    r.margin = 700;

    r.reportHeader.height = 1725;
    r.reportHeader.items = letterhead(15, 15, 5505, 915);
    // The title spans the full 8505 width and sits below the letterhead, within the 1725-high
    // header band.
    r.reportHeader.items << text(QStringLiteral("ΚΑΤΑΣΤΑΣΗ ΕΚΡΕΜΩΝ ΕΠΙΣΚΕΨΕΩΝ"), 0, 1260, 8505, 435,
                                 tahoma(14.25, true), Align::Centre);

    const PrintFont caption = tahoma(8.25, true);
    r.pageHeader.height = 315;
    r.pageHeader.items = {
        text(QStringLiteral("ΕΠΩΝΥΜΟ"), 0, 0, 1290, 240, caption),
        text(QStringLiteral("ΟΝΟΜΑ"), 1701, 0, 1305, 240, caption),
        text(QStringLiteral("ΕΤΑΙΡΙΑ"), 3402, 0, 1305, 240, caption),
        text(QStringLiteral("ΛΗΞΗ"), 6236, 0, 1125, 240, caption, Align::Right),
        text(QStringLiteral("ΠΟΣΟ"), 7370, 0, 1134, 240, caption, Align::Right),
        line(15, 285, 8535),
    };

    const PrintFont plain = tahoma(8.25);
    const PrintFont italic = tahoma(8.25, false, true);
    r.detail.height = 615;
    // Each field's name must be one of those in recordsOf, or it finds no value in the records.
    r.detail.items = {
        field(QStringLiteral("surname"), 0, 60, 1440, 240, plain),
        field(QStringLiteral("name"), 1695, 60, 1440, 240, plain),
        field(QStringLiteral("company"), 3405, 60, 2265, 240, plain),
        field(QStringLiteral("due"), 6240, 60, 1125, 240, plain, Align::Right),
        field(QStringLiteral("amount"), 7365, 60, 1140, 240, plain, Align::Right),
        text(QStringLiteral("Διεύθυνση:"), 0, 330, 1065, 240, caption),
        field(QStringLiteral("address"), 1200, 330, 4200, 240, italic, Align::Left, true),
        text(QStringLiteral("Τηλέφωνο:"), 5490, 330, 1065, 240, caption),
        field(QStringLiteral("phone"), 6600, 330, 1905, 240, italic, Align::Right),
        line(15, 600, 8535),
    };

    r.pageFooter.height = 330;
    r.pageFooter.items = {
        text(QStringLiteral("Σελίδα:"), 6570, 45, 660, 225, caption),
        text(QStringLiteral("%p"), 7185, 45, 465, 240, caption, Align::Right),
        text(QStringLiteral("/"), 7710, 45, 180, 240, caption, Align::Centre),
        text(QStringLiteral("%P"), 7905, 45, 615, 240, caption),
    };

    // The records go in last, once every band is laid out.
    r.records = recordsOf(cards);
    return r;
}

} // namespace

BandedReport::Report report(const QVector<JournalStore::DueCard> &cards)
{
    return reportOf(cards);
}

BandedReport::Records records(const ThreadedFill::Rows<JournalStore::DueListed> &cards)
{
    return recordsOf(cards);
}

QRect windowPlace(int mainWidthTwips)
{
    constexpr int Width = 11000;
    // Example: a main window 15000 wide gives (15000 - 11000) / 2 = 2000; one 9000 wide gives
    // -1000, which max turns into 0, so the window starts at the main window's left edge.
    return {std::max(0, (mainWidthTwips - Width) / 2), 1500, Width, 5870};
}

} // namespace LeigounReport
