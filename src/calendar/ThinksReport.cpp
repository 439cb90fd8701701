/*
 * Builds the print layout of the to-do list. The report header holds a letterhead and a title.
 * Each to-do gets a detail band showing subject, priority, the giver when log-in is on, and notes.
 * A page footer closes each page. The records carry four named columns, and the detail fields read
 * them by those names.
 */
#include "calendar/ThinksReport.h"

#include "session/MainMod.h"

namespace ThinksReport {

BandedReport::Report report(const QList<ThinksToDo::Record> &toDos)
{
    using namespace BandedReport;
    Report r;
    r.title = QStringLiteral("Κατάσταση Εκρεμοτήτων");
    r.margin = 700;

    QString title = QStringLiteral("ΚΑΤΑΣΤΑΣΗ ΕΚΡΕΜΩΝ ΕΡΓΑΣΙΩΝ");
    // With log-in on, the title names the logged-in user in brackets.
    if (MainMod::gUsersOn)
        title += QStringLiteral(" (") + MainMod::gUserName + QLatin1Char(')');
    r.reportHeader.height = 1665;
    r.reportHeader.items = letterhead(15, 0, 5505, 900);
    Item heading = text(title, 30, 1200, 8505, 420, tahoma(14.25, true), Align::Centre);
    // A user's name never passes for a page number or the date.
    heading.kind = Item::Field;
    // The rule at the foot of the header spans the width of the text area.
    r.reportHeader.items << heading << line(15, 1650, 8535);
    // The page header is all but empty; the title appears in the report header only.
    r.pageHeader.height = 3;

    const PrintFont caption = tahoma(8.25, true);
    const PrintFont plain = tahoma(8.25);
    r.detail.height = 1107;
    r.detail.items = {
        text(QStringLiteral("Θέμα:"), 585, 165, 720, 240, caption),
        field(QStringLiteral("subject"), 1680, 180, 3735, 240, plain),
        text(QStringLiteral("Προτεραιότητα:"), 5640, 165, 1455, 240, caption),
        field(QStringLiteral("priority"), 7275, 165, 570, 240, plain),
    };
    // Without log-in no one is the giver: the line stays blank.
    if (MainMod::gUsersOn)
        r.detail.items << text(QStringLiteral("Εντολέας:"), 600, 450, 930, 240, caption)
                       << field(QStringLiteral("entoleas"), 1680, 450, 3735, 240, caption);
    // The notes field uses the italic form of the font.
    r.detail.items << text(QStringLiteral("Σημειώσεις:"), 585, 750, 1050, 240, caption)
                   << field(QStringLiteral("notes"), 1710, 735, 6735, 240,
                            tahoma(8.25, false, true), Align::Left, true)
                   << line(0, 1100, 8535);

    r.pageFooter.height = 285;
    // The footer shows the Σελίδα caption, then the %p and %P placeholders on either side of a
    // slash.
    r.pageFooter.items = {
        text(QStringLiteral("Σελίδα:"), 6060, 0, 660, 240, caption),
        text(QStringLiteral("%p"), 6675, 0, 465, 240, caption, Align::Right),
        text(QStringLiteral("/"), 7200, 0, 180, 240, caption),
        text(QStringLiteral("%P"), 7395, 0, 840, 240, caption),
    };
    r.reportFooter.height = 360;

    // The column names must match the field names used in the detail band. Each row below is
    // appended in this same order, and entoleas is filled even when its field is not placed.
    r.records = Records({QStringLiteral("subject"), QStringLiteral("priority"),
                         QStringLiteral("entoleas"), QStringLiteral("notes")});
    r.records.reserve(toDos.size());
    for (const ThinksToDo::Record &t : toDos)
        r.records.append({t.subject, t.priority, t.entoleas, t.notes});
    return r;
}

} // namespace ThinksReport
