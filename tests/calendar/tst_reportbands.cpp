// The reports that print notes (to-dos, appointments, cards falling due): a band grows with its
// text, and what follows it (its own rule, the next item) starts below the last line.
#include "calendar/DatesReport.h"
#include "calendar/ThinksReport.h"
#include "history/LeigounReport.h"
#include "platform/RecordingSurface.h"
#include "printing/BandedReport.h"
#include "session/MainMod.h"
#include "support/WindowFixture.h"

#include <QTest>

class tst_reportbands : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init() { startFixture(WindowFixture::Data::None); }
    void cleanup() { finishFixture(); }

    void nextItemBelowTheText_data();
    void nextItemBelowTheText();
};

namespace {

QString numbered(int lines)
{
    QStringList out;
    for (int i = 1; i <= lines; ++i)
        out << QStringLiteral("γραμμή %1 των σημειώσεων").arg(i);
    return out.join(u'\n');
}

// Two items, the first with its notes (or address) of that text.
BandedReport::Report reportOf(const QString &kind, const QString &notes)
{
    if (kind == QStringLiteral("to-dos")) {
        ThinksToDo::Record first{1, QStringLiteral("Πρώτο"), QStringLiteral("1"), notes, {}, {}};
        ThinksToDo::Record second{2, QStringLiteral("Δεύτερο"), QStringLiteral("2"), {}, {}, {}};
        return ThinksReport::report({first, second});
    }
    if (kind == QStringLiteral("appointments")) {
        Dates::Record first;
        first.contact = QStringLiteral("Παππάς");
        first.subject = QStringLiteral("Πρώτο");
        first.day = QDate(2026, 3, 20);
        first.start = QTime(9, 0);
        first.end = QTime(10, 0);
        first.notes = notes;
        Dates::Record second = first;
        second.subject = QStringLiteral("Δεύτερο");
        second.start = QTime(11, 0);
        second.end = QTime(12, 0);
        second.notes.clear();
        return DatesReport::report({first, second}, MainMod::gUserName);
    }
    JournalStore::DueCard first;
    first.surname = QStringLiteral("Πρώτο");
    first.address = notes;
    first.due = QDate(2026, 3, 20);
    JournalStore::DueCard second = first;
    second.surname = QStringLiteral("Δεύτερο");
    second.address.clear();
    return LeigounReport::report({first, second});
}

} // namespace

void tst_reportbands::nextItemBelowTheText_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("lines");
    for (const char *kind : {"to-dos", "appointments", "due cards"})
        for (int lines : {1, 2, 3, 20})
            QTest::addRow("%s, %d lines", kind, lines) << QString::fromLatin1(kind) << lines;
}

void tst_reportbands::nextItemBelowTheText()
{
    QFETCH(QString, kind);
    QFETCH(int, lines);
    RecordingSurface surface;
    BandedReport::draw(surface, reportOf(kind, numbered(lines)));
    const auto log = surface.log();

    // Every line of the text printed, one under the other.
    double bottom = 0;
    double top = 0;
    for (int i = 1; i <= lines; ++i) {
        const RecordingSurface::Op *line =
            log->find(QStringLiteral("γραμμή %1 των σημειώσεων").arg(i));
        QVERIFY2(line, qPrintable(QString::number(i)));
        QCOMPARE(line->page, 1);
        if (i == 1)
            top = line->rect.top();
        QVERIFY(line->rect.top() >= bottom);
        bottom = line->rect.bottom();
    }
    // The first rule under the text's first line lies below its last line ...
    double rule = -1;
    for (const RecordingSurface::Op &op : log->ofKind(RecordingSurface::Op::Line))
        if (op.page == 1 && op.rect.top() > top && (rule < 0 || op.rect.top() < rule))
            rule = op.rect.top();
    QVERIFY(rule > 0);
    QVERIFY2(rule >= bottom,
             qPrintable(QStringLiteral("rule %1, text to %2").arg(rule).arg(bottom)));
    // ... and so does the next item.
    const RecordingSurface::Op *next = log->find(QStringLiteral("Δεύτερο"));
    QVERIFY(next);
    QCOMPARE(next->page, 1);
    QVERIFY(next->rect.top() >= rule);
}

QTEST_MAIN(tst_reportbands)
#include "tst_reportbands.moc"
