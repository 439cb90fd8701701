/*
 * Lists the cards whose periodic amount falls due in a period, with the sum of those amounts, and
 * prints them as a banded report. The rows are read as a single part on a reading thread.
 * arrived() adds each batch to the sum and shows it, and filled() shows the final sum, or zero
 * after a failure. print() builds the report's records on a worker thread from a copy of the rows,
 * then opens a preview placed over the main window.
 */
#include "history/frmLigounShow.h"

#include "history/JournalStore.h"
#include "history/LeigounReport.h"
#include "kit/ChildWindow.h"
#include "kit/FormKit.h"
#include "kit/OffThread.h"
#include "kit/PeriodBoxes.h"
#include "kit/ThreadedFill.h"
#include "platform/Fonts.h"
#include "platform/GreekLocale.h"
#include "platform/Twips.h"
#include "platform/UiServices.h"
#include "printing/ReportPreview.h"
#include "session/ErrorBox.h"
#include "session/MDIMain.h"
#include "session/MainMod.h"

#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <memory>
#include <utility>

namespace {

// Used both for an invalid period in reader() and for a failed read reported to filled().
void failed(const QString &detail)
{
    ErrorBox::show(ErrorBox::situationText(ErrorBox::Situation::Process) +
                       QStringLiteral("\nΕλέγχετε τα πεδία της ημερομηνίας! "),
                   detail);
}

} // namespace

ListKit::Columns<frmLigounShow::Row> frmLigounShow::columns(int textTwips)
{
    // Every text column gets the same default width. The due date and the amount are right-aligned
    // and sized to their widest value.
    const auto text = [textTwips](const QString &caption, Row::Text at) {
        return ListKit::Column<Row>{
            .caption = caption, .shown = ListKit::textAt<Row>(at), .twips = textTwips};
    };
    return {text(QStringLiteral("Επώνυμο"), Row::Surname),
            text(QStringLiteral("Όνομα"), Row::FirstName),
            text(QStringLiteral("Εταιρία"), Row::Company),
            {.caption = QStringLiteral("Λήξη"),
             .shown = [](const Row &c) { return GreekLocale::date(c.due()); },
             .widest = FormKit::widestDate(),
             .right = true},
            {.caption = QStringLiteral("Ποσό"),
             .shown = [](const Row &c) { return GreekLocale::amount(c.amount); },
             .widest = FormKit::widestAmount(),
             .right = true}};
}

frmLigounShow::frmLigounShow()
    : PeriodListWindow(QStringLiteral("frmLigounShow"), QStringLiteral("Λίστα Επισκέψεων"),
                       QStringLiteral("lvLigoun"), columns(1000),
                       [](const Row &c) { return c.code; })
{
    ChildWindow::keepPlace(this, {QStringLiteral("DateShowLeft"), QStringLiteral("DateShowTop")});
    const QFont bold = Fonts::font(QStringLiteral("Tahoma"), 9, true);
    FormKit::label(this, QStringLiteral("Label1_3"), QStringLiteral(" Σύνολο:"), bold, 8160, 6960,
                   975, 315);
    m_total = FormKit::label(this, QStringLiteral("lblYpoloipo"), QStringLiteral("0,00 "), bold,
                             9240, 6960, 1575, 315, FormKit::Fit::Keep);
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    const QDate today = ui().today();
    // The default period runs from today to seven days ahead.
    period()->setPeriod(today, today.addDays(7));
}

frmLigounShow::~frmLigounShow() = default;

frmLigounShow *frmLigounShow::bringForward()
{
    return ChildWindow::open<frmLigounShow>([] { return new frmLigounShow; });
}

ThreadedFill::Parts<JournalStore::DueListed> frmLigounShow::reader()
{
    // The total keeps the caption of the last fill that ended.
    m_sum = 0;
    if (!period()->valid()) {
        failed(QStringLiteral("Μη έγκυρη ημερομηνία"));
        return {};
    }
    // The single part captures both dates by value, because it runs on a reading thread.
    return {[from = period()->from(), to = period()->to()](const QSqlDatabase &db,
                                                           const ThreadedFill::Each<Row> &each) {
        return JournalStore::eachDueListed(db, from, to, false, each);
    }};
}

ThreadedFill::Expected frmLigounShow::expected() const
{
    // A week's cards falling due are a few hundred at most, read in a millisecond.
    return PeriodList::withinWeek(period()->from(), period()->to()) ? ThreadedFill::Expected::Short
                                                                    : ThreadedFill::Expected::Long;
}

void frmLigounShow::arrived(const QList<Row> &rows)
{
    for (const Row &c : rows)
        m_sum += c.amount;
    m_total->setText(GreekLocale::amount(m_sum));
}

void frmLigounShow::filled(ThreadedFill::Outcome outcome, const QString &error)
{
    if (outcome == ThreadedFill::Outcome::Failed) {
        // Unlike the journal window, a failure shows a zero total instead of keeping the last one.
        m_total->setText(GreekLocale::amount(0));
        failed(error);
        return;
    }
    m_total->setText(GreekLocale::amount(m_sum));
}

void frmLigounShow::print()
{
    // The rows on show, whatever the period boxes hold now. The bands with the letterhead are
    // made here; the records, a text a value of every row, on a thread of their own, from a
    // copy of the rows (their blocks shared, not copied), as the window may close meanwhile.
    auto report = std::make_shared<BandedReport::Report>(
        LeigounReport::report(QVector<JournalStore::DueCard>{}));
    OffThread::start(
        this, {QStringLiteral("Προετοιμασία της εκτύπωσης..."), true, {}},
        [report, shown = rows()](OffThread::Job &) {
            report->records = LeigounReport::records(shown);
        },
        [this, report](const OffThread::Ended &ended) {
            // The preview opens only if the job ran to its end.
            if (ended.whole)
                showReport(*report);
        });
}

void frmLigounShow::showReport(const BandedReport::Report &report)
{
    // Placed over the main window, as wide as the report's page needs.
    const QWidget *main = MDIMain::instance();
    // With no main window, the screen's available area is used for the width and position instead.
    const QRect screen = this->screen()->availableGeometry();
    // The report's place is worked out in twips from the width it is given, then turned into
    // pixels and moved to the main window's top left corner.
    const QRect twips =
        LeigounReport::windowPlace(Twips::fromPx(main ? main->width() : screen.width()));
    ReportPreview::open(report,
                        Twips::rect(twips.left(), twips.top(), twips.width(), twips.height())
                            .translated(main ? main->geometry().topLeft() : screen.topLeft()));
}
