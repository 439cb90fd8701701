/*
 * Builds the banded appointments report. Each band's items sit at fixed coordinates. records()
 * turns the appointments into rows whose column names match the field names the bands refer to.
 * The bands and the records agree only through those names, so renaming one side breaks the other.
 * Grouping is done on the day column.
 */
#include "calendar/DatesReport.h"

#include "platform/GreekLocale.h"

namespace DatesReport {

namespace {

// A missing time gives an empty cell; for example, 9:05 prints as "09:05".
QString hhmm(const QTime &t)
{
    return t.isValid() ? t.toString(QStringLiteral("HH:mm")) : QString();
}

// This one name is shared by the group field, the group header's date field and the first record
// column.
const QString Day = QStringLiteral("day");

} // namespace

BandedReport::Report report(const QList<Dates::Record> &appointments, const QString &loggedInUser)
{
    using namespace BandedReport;
    // The user's name decides both the title suffix and whether the entoleas line is printed.
    const bool users = !loggedInUser.isEmpty();
    Report r;
    r.title = QStringLiteral("Κατάσταση Συναντήσεων");
    r.margin = 700;

    r.reportHeader.height = 1365;
    r.reportHeader.items = letterhead(0, 30, 5340, 915);

    QString title = QStringLiteral("ΚΑΤΑΣΤΑΣΗ ΣΥΝΑΝΤΗΣΕΩΝ");
    if (users)
        title += QStringLiteral(" (") + loggedInUser + QLatin1Char(')');
    r.pageHeader.height = 570;
    r.pageHeader.items = {text(title, 0, 0, 8280, 330, tahoma(14.25, true), Align::Centre)};
    r.pageHeader.items[0].kind = Item::Field;

    const PrintFont caption = tahoma(8.25, true);
    // Each record carries its day as formatted text, so appointments on the same day have equal
    // values in this field.
    r.groupField = Day;
    r.groupHeader.height = 840;
    r.groupHeader.items = {
        line(30, 0, 8850),
        text(QStringLiteral("Ημερομηνία:"), 0, 270, 1305, 240, tahoma(9, true)),
        field(Day, 1410, 270, 1530, 240, tahoma(9, true)),
        text(QStringLiteral("Επαφή"), 45, 525, 1900, 240, caption),
        text(QStringLiteral("Θέμα"), 1980, 525, 2750, 240, caption),
        text(QStringLiteral("Τόπος"), 4770, 525, 2000, 240, caption),
        text(QStringLiteral("Έναρξη"), 6825, 525, 1000, 240, caption),
        text(QStringLiteral("Τέλος"), 7845, 525, 1000, 240, caption),
    };

    const PrintFont plain = tahoma(8.25);
    r.detail.height = 825;
    r.detail.items = {
        line(20, 30, 8850),
        field(QStringLiteral("contact"), 45, 45, 1935, 240, caption),
        field(QStringLiteral("subject"), 1995, 30, 2775, 240, plain),
        field(QStringLiteral("location"), 4800, 30, 2010, 240, plain),
        field(QStringLiteral("start"), 6855, 30, 885, 240, plain),
        field(QStringLiteral("end"), 7890, 30, 975, 240, plain),
    };
    // Without user log-in nobody is named, so the line stays blank.
    if (users)
        r.detail.items << text(QStringLiteral("Εντολέας:"), 330, 300, 1290, 240, caption)
                       << field(QStringLiteral("entoleas"), 1710, 300, 5115, 240, caption);
    // The notes line stays at the same height whether or not the entoleas line above it is
    // printed.
    r.detail.items << text(QStringLiteral("Σημειώσεις:"), 315, 585, 1290, 240, caption)
                   << field(QStringLiteral("notes"), 1665, 585, 7125, 240,
                            tahoma(8.25, false, true), Align::Left, true);

    r.pageFooter.height = 300;
    r.pageFooter.items = {
        text(QStringLiteral("Σελίδα:"), 6105, 30, 600, 240, caption),
        text(QStringLiteral("%p"), 6720, 30, 480, 240, caption, Align::Right),
        text(QStringLiteral("/"), 7245, 30, 180, 240, caption),
        text(QStringLiteral("%P"), 7440, 30, 600, 240, caption),
    };
    r.reportFooter.height = 360;

    // The rows come from records(), so their columns follow the names and order set there.
    r.records = records(appointments);
    return r;
}

BandedReport::Records records(const QList<Dates::Record> &appointments)
{
    // The names are listed in the same order in which each appended row fills its values. The two
    // lists must keep matching. "entoleas" is always filled, even when the report does not print
    // it.
    BandedReport::Records out({Day, QStringLiteral("contact"), QStringLiteral("subject"),
                               QStringLiteral("location"), QStringLiteral("start"),
                               QStringLiteral("end"), QStringLiteral("entoleas"),
                               QStringLiteral("notes")});
    out.reserve(appointments.size());
    for (const Dates::Record &a : appointments)
        out.append({GreekLocale::date(a.day), a.contact, a.subject, a.location, hhmm(a.start),
                    hhmm(a.end), a.entoleas, a.notes});
    return out;
}

} // namespace DatesReport
