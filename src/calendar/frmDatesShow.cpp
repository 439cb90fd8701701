/*
 * Lists the appointments of a period in a PeriodListWindow, printed as a report and opened by
 * double-click. reader() splits the period into parts, each reading rows by day, for the chosen
 * user or every user; ThreadedFill runs them and filled reports a failure. print reads records on
 * its own connection in the background, then opens the report preview. A double-click maps the row
 * to its appointment key and opens frmDate::openEdit.
 */
#include "calendar/frmDatesShow.h"

#include "calendar/DatesListStore.h"
#include "calendar/DatesReport.h"
#include "calendar/FillUsers.h"
#include "calendar/frmDate.h"
#include "data/Database.h"
#include "kit/ChildWindow.h"
#include "kit/FormKit.h"
#include "kit/OffThread.h"
#include "kit/PeriodBoxes.h"
#include "kit/ThreadedFill.h"
#include "platform/DatePicker.h"
#include "platform/Fonts.h"
#include "platform/GreekLocale.h"
#include "platform/UiServices.h"
#include "printing/ReportPreview.h"
#include "session/ErrorBox.h"
#include "session/MainMod.h"

#include <QComboBox>
#include <QTimer>
#include <QTreeView>
#include <memory>
#include <utility>

namespace {

// An invalid time shows as an empty cell.
QString timeOf(const QTime &time)
{
    return time.isValid() ? time.toString(QStringLiteral("HH:mm")) : QString();
}

// Six columns, or eight with users on, which adds the recipient and the one who entered it. The
// contact column alone has no key.
ListKit::Columns<DatesListStore::Listed> appointmentColumns()
{
    using Row = DatesListStore::Listed;
    const auto text = ListKit::textAt<Row>;
    ListKit::Columns<Row> list{
        {.caption = QStringLiteral("Επαφή"), .shown = text(Row::Contact)},
        {.caption = QStringLiteral("Θέμα"),
         .shown = text(Row::Subject),
         .key = QStringLiteral("Subject")},
        {.caption = QStringLiteral("Τόπος"),
         .shown = text(Row::Location),
         .key = QStringLiteral("Location")},
        {.caption = QStringLiteral("Ημέρα"),
         .shown = [](const Row &r) { return GreekLocale::date(r.day()); },
         .key = QStringLiteral("Day"),
         .widest = FormKit::widestDate()},
        {.caption = QStringLiteral("Έναρξη"),
         .shown = [](const Row &r) { return timeOf(r.start()); },
         .key = QStringLiteral("Start")},
        {.caption = QStringLiteral("Τέλος"),
         .shown = [](const Row &r) { return timeOf(r.end()); },
         .key = QStringLiteral("End")},
    };
    if (MainMod::gUsersOn)
        list << ListKit::Column<Row>{.caption = QStringLiteral("Χρήστης"), .shown = text(Row::User)}
             << ListKit::Column<Row>{.caption = QStringLiteral("Εντολέας"),
                                     .shown = text(Row::Entoleas)};
    return list;
}

// The process error text is followed by a hint to check the date fields, with the detail passed
// through.
void failed(const QString &detail)
{
    ErrorBox::show(ErrorBox::situationText(ErrorBox::Situation::Process) +
                       QStringLiteral("\nΕλέγχετε τα πεδία της ημερομηνίας! "),
                   detail);
}

const QString badDate = QStringLiteral("Μη έγκυρη ημερομηνία");

} // namespace

frmDatesShow::frmDatesShow()
    // A row names an appointment, never a card: a double-click opens the appointment.
    : PeriodListWindow(QStringLiteral("frmDatesShow"), QStringLiteral("Λίστα Συναντήσεων"),
                       QStringLiteral("lvDates"), appointmentColumns())
{
    ChildWindow::keepPlace(this, {QStringLiteral("DateShowLeft"), QStringLiteral("DateShowTop")});
    // The user selector starts hidden and is filled only when users are on.
    m_users = FormKit::place(new QComboBox(this), QStringLiteral("Combo1"), 5920, 405, 1815, 330);
    m_users->setFont(Fonts::font(QStringLiteral("Tahoma"), 9, true));
    FillUsers::paint(m_users);
    m_users->setVisible(false);
    setTabOrder(period()->toPicker(), m_users);

    const QDate today = ui().today();
    // The default period runs from today to seven days on.
    period()->setPeriod(today, today.addDays(7));
    if (MainMod::gUsersOn && FillUsers::fill(m_users)) {
        // The typed log-in name may differ in case from the stored one; a name the users file
        // no longer holds is still the user's own entry.
        int at = m_users->findText(MainMod::gUserName, Qt::MatchFixedString);
        if (at < 0) {
            m_users->addItem(MainMod::gUserName);
            at = m_users->count() - 1;
        }
        m_users->setCurrentIndex(at);
    }
    connect(view(), &QTreeView::doubleClicked, this,
            [this](const QModelIndex &index) { openAppointment(index.row()); });
}

frmDatesShow::~frmDatesShow() = default;

frmDatesShow *frmDatesShow::bringForward()
{
    return ChildWindow::open<frmDatesShow>([] { return new frmDatesShow; });
}

qint64 frmDatesShow::rowKey(int row) const
{
    // A row outside the list gives 0, which openAppointment ignores.
    return row >= 0 && row < rows().size() ? rows().at(row).aa : 0;
}

ThreadedFill::Parts<DatesListStore::Listed> frmDatesShow::reader()
{
    // An invalid period shows the error and returns no parts, so nothing is read.
    if (!period()->valid()) {
        failed(badDate);
        return {};
    }
    // A hidden or empty selector lists every user.
    std::optional<QString> user;
    if (MainMod::gUsersOn && !m_users->currentText().isEmpty())
        user = m_users->currentText();
    // A restricted user sees only the own, even when the selector could not be filled.
    if (MainMod::restrictedUser())
        user = MainMod::gUserName;
    // A long period in parts read at once, each ordered by day.
    ThreadedFill::Parts<Row> parts;
    for (const auto &[from, to] : PeriodList::ranges(period()->from(), period()->to()))
        parts << [from, to, user](const QSqlDatabase &db, const ThreadedFill::Each<Row> &each) {
            // The list shows no notes; the appointment's own window reads them.
            return DatesListStore::eachListed(db, from, to, user, each);
        };
    return parts;
}

void frmDatesShow::filled(ThreadedFill::Outcome outcome, const QString &error)
{
    // Only a failed fill is reported; other outcomes need nothing here.
    if (outcome == ThreadedFill::Outcome::Failed)
        failed(error);
}

void frmDatesShow::print()
{
    // The report is what the boxes say, whatever the list shows.
    if (!period()->valid()) {
        ErrorBox::show(ErrorBox::Situation::Process, badDate);
        return;
    }
    const QDate from = period()->from();
    const QDate to = period()->to();
    const QString user = MainMod::gUserName;
    // The bands with the letterhead are made here; the records on the job's thread, after the
    // read.
    struct Read
    {
        BandedReport::Report report;
        QString error;
    };
    // Shared by the background job and the end callback, so it outlives this call.
    auto read = std::make_shared<Read>();
    read->report = DatesReport::report({}, MainMod::gUsersOn ? MainMod::gUserName : QString());
    // Read on a connection of its own, the window live meanwhile; texts that repeat are kept
    // once.
    OffThread::withConnection(
        this, {QStringLiteral("Ανάγνωση συναντήσεων..."), true, {}},
        Database::fileOf(MainMod::gConn()),
        [read, from, to, user](OffThread::Job &job, const QSqlDatabase &db) {
            QList<Dates::Record> records;
            ThreadedFill::SharedTexts shared;
            const auto done =
                DatesListStore::eachInPeriod(db, from, to, user, [&](Dates::Record &&r) {
                    // Equal texts are held once across all records, which keeps memory down on
                    // long periods.
                    r.contact = shared(r.contact);
                    r.location = shared(r.location);
                    r.subject = shared(r.subject);
                    r.user = shared(r.user);
                    r.entoleas = shared(r.entoleas);
                    records.append(std::move(r));
                    job.progress(records.size(), 0,
                                 QStringLiteral("Συναντήσεις: %1").arg(records.size()));
                    // Returning false stops the reading once a stop is asked.
                    return !job.stopAsked();
                });
            if (!done.ok()) {
                read->error = done.error;
                return;
            }
            job.step(QStringLiteral("Προετοιμασία της εκτύπωσης..."));
            read->report.records = DatesReport::records(records);
        },
        [read](const OffThread::Ended &ended) {
            // Only a run that ended whole goes on to the error or the preview.
            if (!ended.whole)
                return;
            if (!read->error.isEmpty()) {
                ErrorBox::show(ErrorBox::Situation::Process, read->error);
                return;
            }
            ReportPreview::open(read->report);
        });
}

void frmDatesShow::openAppointment(int row)
{
    // A double-click on a row with no valid key opens nothing.
    const qint64 aa = rowKey(row);
    if (aa > 0)
        frmDate::openEdit(aa);
}
