#include "calendar/ThinksReport.h"

#include "core/MainMod.h"
#include "platform/Settings.h"

namespace ThinksReport {

namespace {

PrintFont tahoma(double size, bool bold = false, bool italic = false)
{
    PrintFont f;
    f.name = QStringLiteral("Tahoma");
    f.size = size;
    f.bold = bold;
    f.italic = italic;
    return f;
}

QString owner(const char *key)
{
    return Settings::get(QStringLiteral("Settings"), QString::fromLatin1(key), QString());
}

} // namespace

BandedReport::Report report(const QList<ThinksToDo::Record> &toDos)
{
    using namespace BandedReport;
    Report r;
    r.title = QStringLiteral("Κατάσταση Εκρεμοτήτων");
    r.margin = 700;

    QString title = QStringLiteral("ΚΑΤΑΣΤΑΣΗ ΕΚΡΕΜΩΝ ΕΡΓΑΣΙΩΝ");
    if (MainMod::gUsersOn)
        title += QStringLiteral(" (") + MainMod::gUserName + QLatin1Char(')');
    r.reportHeader.height = 1665;
    r.reportHeader.items = {
        text(owner("Name"), 15, 0, 6300, 270, tahoma(11.25, true)),
        text(owner("Address"), 15, 300, 6240, 270, tahoma(9, true)),
        text(owner("Phone"), 15, 570, 6225, 270, tahoma(9, true)),
        text(owner("Email"), 15, 810, 5325, 270, tahoma(9, true)),
        text(QStringLiteral("%D"), 5505, 900, 3000, 240, tahoma(9, true, true), Align::Right),
        text(title, 30, 1200, 8505, 420, tahoma(14.25, true), Align::Centre),
        line(15, 1650, 8535),
    };
    // An owner's text or a user's name never passes for a page number or the date.
    for (int i : {0, 1, 2, 3, 5})
        r.reportHeader.items[i].kind = Item::Field;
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
    r.detail.items << text(QStringLiteral("Σημειώσεις:"), 585, 750, 1050, 240, caption)
                   << field(QStringLiteral("notes"), 1710, 735, 6735, 240,
                            tahoma(8.25, false, true), Align::Left, true)
                   << line(0, 1100, 8535);

    r.pageFooter.height = 285;
    r.pageFooter.items = {
        text(QStringLiteral("Σελίδα:"), 6060, 0, 660, 240, caption),
        text(QStringLiteral("%p"), 6675, 0, 465, 240, caption, Align::Right),
        text(QStringLiteral("/"), 7200, 0, 180, 240, caption),
        text(QStringLiteral("%P"), 7395, 0, 840, 240, caption),
    };
    r.reportFooter.height = 360;

    r.records.reserve(toDos.size());
    for (const ThinksToDo::Record &t : toDos)
        r.records.append({{QStringLiteral("subject"), t.subject},
                          {QStringLiteral("priority"), t.priority},
                          {QStringLiteral("entoleas"), t.entoleas},
                          {QStringLiteral("notes"), t.notes}});
    return r;
}

} // namespace ThinksReport
