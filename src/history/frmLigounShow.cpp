#include "history/frmLigounShow.h"

#include "core/ChildWindow.h"
#include "core/ErrorBox.h"
#include "core/FormKit.h"
#include "core/MainMod.h"
#include "core/OffThread.h"
#include "core/PeriodBoxes.h"
#include "core/ThreadedFill.h"
#include "history/JournalStore.h"
#include "history/LeigounReport.h"
#include "platform/Fonts.h"
#include "platform/GreekLocale.h"
#include "platform/UiServices.h"
#include "printing/ReportPreview.h"

#include <QLabel>
#include <QTimer>
#include <utility>

namespace {

void failed(const QString &detail)
{
    ErrorBox::show(ErrorBox::situationText(ErrorBox::Situation::Process) +
                       QStringLiteral("\nΕλέγχετε τα πεδία της ημερομηνίας! "),
                   detail);
}

} // namespace

frmLigounShow::frmLigounShow()
    : PeriodListWindow(
          QStringLiteral("frmLigounShow"), QStringLiteral("Λίστα Επισκέψεων"),
          QStringLiteral("lvLigoun"),
          {{QStringLiteral("Επώνυμο")},
           {QStringLiteral("Όνομα")},
           {QStringLiteral("Εταιρία")},
           {QStringLiteral("Λήξη"), true, {}, FormKit::widestDate()},
           {QStringLiteral("Ποσό"), true, {}, FormKit::widestAmount()}},
          [this](int row, int column) { return cell(row, column); },
          [this](int row) { return row < m_rows.size() ? m_rows.at(row).code : 0; })
{
    ChildWindow::keepPlace(this, {QStringLiteral("DateShowLeft"), QStringLiteral("DateShowTop")});
    const QFont bold = Fonts::font(QStringLiteral("Tahoma"), 9, true);
    FormKit::label(this, QStringLiteral("Label1_3"), QStringLiteral(" Σύνολο:"), bold, 8160, 6960,
                   975, 315);
    m_total = FormKit::label(this, QStringLiteral("lblYpoloipo"), QStringLiteral("0,00 "), bold,
                             9240, 6960, 1575, 315, FormKit::Fit::Keep);
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    const QDate today = ui().today();
    period()->setPeriod(today, today.addDays(7));
}

frmLigounShow::~frmLigounShow()
{
    // The list is a child and outlives the rows: it must not ask for them while it closes.
    model()->release(m_rows);
}

frmLigounShow *frmLigounShow::bringForward()
{
    return ChildWindow::open<frmLigounShow>([] { return new frmLigounShow; });
}

QString frmLigounShow::cell(int row, int column) const
{
    if (row >= m_rows.size())
        return {};
    const JournalStore::DueCard &c = m_rows.at(row);
    switch (column) {
    case 0:
        return c.surname;
    case 1:
        return c.firstName;
    case 2:
        return c.company;
    case 3:
        return GreekLocale::date(c.due);
    case 4:
        return GreekLocale::amount(c.amount);
    default:
        return {};
    }
}

void frmLigounShow::load()
{
    model()->release(m_rows);
    // A total of earlier rows must not stand beside a fill that failed.
    m_total->setText(GreekLocale::amount(0));
    if (!period()->valid()) {
        failed(QStringLiteral("Μη έγκυρη ημερομηνία"));
        return;
    }
    const QDate from = period()->from();
    const QDate to = period()->to();
    double total = 0;
    QString error;
    const auto outcome = ThreadedFill::run<JournalStore::DueCard>(
        MainMod::gConn(), fillGuard(),
        [from, to](const QSqlDatabase &db, const ThreadedFill::Each<JournalStore::DueCard> &each) {
            return JournalStore::eachDueCard(db, from, to, false, each);
        },
        [this, &total](QList<JournalStore::DueCard> &&rows) {
            for (const JournalStore::DueCard &c : std::as_const(rows))
                total += c.amount;
            model()->append(m_rows, std::move(rows));
        },
        &error);
    if (outcome == ThreadedFill::Outcome::Failed) {
        model()->release(m_rows);
        failed(error);
        return;
    }
    m_total->setText(GreekLocale::amount(total));
}

void frmLigounShow::print()
{
    // The rows on show, whatever the period boxes hold now. The bands with the letterhead are
    // made here; the records, a text a value of every row, on a thread of their own (the
    // progress window is modal, so the rows do not change meanwhile).
    BandedReport::Report report = LeigounReport::report(QVector<JournalStore::DueCard>{});
    const ThreadedFill::Rows<JournalStore::DueCard> &rows = m_rows;
    if (!OffThread::withProgress(
            {QStringLiteral("Προετοιμασία της εκτύπωσης..."), true, {}},
            [&](OffThread::Job &) { report.records = LeigounReport::records(rows); }))
        return;
    ReportPreview::open(report);
}
