/*
 * A small window with three buttons: delete every card, import contacts from a contacts folder
 * into the database, and export the cards to that folder. Import and export both go through
 * runJob, which asks for confirmation, finds the folder, runs a ContactSync function on a worker
 * thread with its own database connection, and hands the outcome to imported or exported back on
 * the window's side. Progress reaches the window only through a QPointer, so a window closed
 * mid-run is skipped. recoverAtStart needs no window: it finishes an export the database still
 * records as interrupted, or else sweeps staged leftovers from the folder.
 */
#include "transfer/frmImport.h"

#include "data/Database.h"
#include "kit/ChildWindow.h"
#include "kit/FormKit.h"
#include "kit/OffThread.h"
#include "kit/ThreadedFill.h"
#include "platform/FileWrite.h"
#include "platform/Settings.h"
#include "platform/Twips.h"
#include "platform/UiServices.h"
#include "session/ErrorBox.h"
#include "session/Hooks.h"
#include "session/MainMod.h"
#include "transfer/ContactSync.h"
#include "transfer/ContactsRecovery.h"
#include "transfer/DeleteAllCards.h"
#include "transfer/ImportMapping.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <memory>

namespace {

// Heading shown by ErrorBox above the error text whenever an import or export returns a failed
// result.
const QString FailureLines = QStringLiteral(
    "Πρόβλημα κατά την αποθήκευση των δεμένων! \nΕλεγχετε τα αρηθμιτηκά πεδία οιτ είναι αριθμοι! ");

// Places the button at the given left edge in twips, top 120, size 1575 by 1335 twips; the tooltip
// is the caption with its line breaks turned to spaces, so it reads on one line.
QToolButton *bigButton(QWidget *parent, const QString &name, const QString &caption,
                       QStyle::StandardPixmap icon, int left)
{
    auto *b = FormKit::place(new QToolButton(parent), name, left, 120, 1575, 1335);
    b->setText(caption);
    b->setToolTip(QString(caption).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    b->setIcon(parent->style()->standardIcon(icon));
    b->setIconSize(QSize(32, 32));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    return b;
}

// What was skipped and why follows the closing line, never silently lost.
QString skippedLine(const ContactSync::Counts &c)
{
    // An empty summary adds nothing; otherwise a newline puts it on its own line under the closing
    // message.
    const QString said = ContactSync::summary(c);
    return said.isEmpty() ? said : QLatin1Char('\n') + said;
}

// A Cancel the run could no longer obey is answered, never passed over as plain success.
QString lateLine(bool late)
{
    // Prefixed to the closing message, so the late-stop notice comes first; false gives an empty
    // string.
    return late ? QStringLiteral("Η ακύρωση ήρθε όταν η εργασία δεν μπορούσε πια να σταματήσει "
                                 "χωρίς να αφήσει λιγότερα απ' όσα βρήκε· ολοκληρώθηκε.\n")
                : QString();
}

// An unset cardWorkPending hook counts as no pending work; the card window is reshown only when
// nothing is pending there.
void refreshCardWindow()
{
    if (Hooks::reshowCard.isSet() && !(Hooks::cardWorkPending.isSet() && Hooks::cardWorkPending()))
        Hooks::reshowCard(false);
}

} // namespace

// Sized in twips and fixed; WA_DeleteOnClose frees the window when it closes, so callbacks that
// outlive it must go through a QPointer.
frmImport::frmImport(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmImport"));
    setAttribute(Qt::WA_DeleteOnClose);
    ChildWindow::keepPlace(this, {QStringLiteral("ImportLeft"), QStringLiteral("ImportTop")});
    setWindowTitle(QStringLiteral("Εισαγωγή/ Εξαγωγή από/σε MS OUTLOOK"));
    setFixedSize(Twips::toPx(5400), Twips::toPx(1980));

    // Left to right at 120, 1912 and 3705 twips: delete, import, export; the tab order below
    // follows that order, not the numbered names.
    m_command3 =
        bigButton(this, QStringLiteral("Command3"),
                  QStringLiteral("Διαγραφή\nτων υπάρχοντων\nκαρτελών"), QStyle::SP_TrashIcon, 120);
    m_command1 = bigButton(this, QStringLiteral("Command1"),
                           QStringLiteral("Εισαγωγή\nκαι ενημέρωση\nαπό Outlook"),
                           QStyle::SP_ArrowDown, 1912);
    m_command2 =
        bigButton(this, QStringLiteral("Command2"),
                  QStringLiteral("Εξαγωγή\nκαι ενημέρωση\nτου Outook"), QStyle::SP_ArrowUp, 3705);
    connect(m_command3, &QToolButton::clicked, this, &frmImport::Command3_Click);
    connect(m_command1, &QToolButton::clicked, this, &frmImport::ImportOut);
    connect(m_command2, &QToolButton::clicked, this, &frmImport::ExportOut2);

    // Top 1620 plus height 360 equals the window's 1980 twips, so the status bar fills the bottom
    // edge across the full 5400 width.
    m_statusBar =
        FormKit::place(new QStatusBar(this), QStringLiteral("StatusBar1"), 0, 1620, 5400, 360);
    m_statusBar->setSizeGripEnabled(false);
    m_panel1 = new QLabel(QStringLiteral("Ποσοστό:"), m_statusBar);
    m_panel1->setObjectName(QStringLiteral("StatusBar1_Panel1"));
    m_panel2 = new QLabel(QStringLiteral("0%"), m_statusBar);
    m_panel2->setObjectName(QStringLiteral("StatusBar1_Panel2"));
    m_progressBar = new QProgressBar(m_statusBar);
    m_progressBar->setObjectName(QStringLiteral("ProgressBar1"));
    m_progressBar->setRange(0, 100);
    m_progressBar->setValue(0);
    m_progressBar->setTextVisible(false);
    m_progressBar->setFixedSize(Twips::toPx(3735), Twips::toPx(255));
    m_statusBar->addWidget(m_panel1);
    m_statusBar->addWidget(m_panel2);
    m_statusBar->addPermanentWidget(m_progressBar);

    setTabOrder(m_command3, m_command1);
    setTabOrder(m_command1, m_command2);
}

void frmImport::bringForward()
{
    ChildWindow::open<frmImport>([] { return new frmImport; });
}

// A stored folder wins without asking. Otherwise the user picks one, starting at the data location
// plus "/contacts"; a cancelled pick returns empty, stores nothing, and makes runJob stop.
QString frmImport::contactsFolder()
{
    const QString section = QStringLiteral("Contacts");
    const QString key = QStringLiteral("Folder");
    QString folder = Settings::get(section, key, QString());
    if (!folder.isEmpty())
        return folder;
    const QString start = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                          QStringLiteral("/contacts");
    folder = ui().folder(QStringLiteral("Φάκελος των επαφών"), start);
    if (!folder.isEmpty())
        Settings::set(section, key, QDir::cleanPath(folder));
    return folder;
}

void frmImport::ShowProgress(int percent)
{
    // The new figure passes through ImportMapping::progressValue together with the bar's current
    // value, and the label reads the bar back, so label and bar always agree.
    m_progressBar->setValue(ImportMapping::progressValue(m_progressBar->value(), percent));
    m_panel1->setText(QStringLiteral("Ποσοστό:"));
    m_panel2->setText(QString::number(m_progressBar->value()) + QLatin1Char('%'));
}

// Runs sync on a worker thread; writesAsItGoes bounds memory by spilling changes. then receives
// nullopt when the run stopped before ending and its result failed, otherwise a Ran whose late
// flag is set by a refused stop or by a run that ended early yet succeeded.
void frmImport::runJob(const QString &heading, const QString &noStop, bool writesAsItGoes,
                       Sync sync, std::function<void(std::optional<Ran>)> then)
{
    // Declining here, or giving no folder, returns without calling then.
    if (Ui::msg(QStringLiteral("Να γίνει η σύνδεση με το Outlook ;"), MsgButtons::YesNo,
                MsgIcon::None, MainMod::AppName) != MsgAnswer::Yes)
        return;
    const QString folder = contactsFolder();
    if (folder.isEmpty())
        return;
    // The worker may not use the window's connection; it opens its own on the same database file.
    const QString file = Database::fileOf(MainMod::gConn());
    struct State
    {
        ContactSync::Result result;
        bool late = false;
        ImportMapping::Bar bar;
    };
    // Shared by worker and end handler, so it outlives whichever lambda finishes first; the bar
    // starts from the bar's current value.
    auto state =
        std::make_shared<State>(State{{}, false, ImportMapping::Bar(m_progressBar->value())});
    const QPointer<frmImport> self(this);
    OffThread::start(
        this, {heading, true, {}, true},
        [state, file, writesAsItGoes, noStop, self, sync, folder](OffThread::Job &job) {
            // A connection that fails to open becomes a failed result, which the end handler
            // passes on as a failure.
            const ThreadedFill::OwnConnection own(file);
            if (!own.error().isEmpty()) {
                state->result = Store::failure<ContactSync::Counts>(own.error());
                return;
            }
            // Memory stays bounded however many cards come in.
            if (writesAsItGoes)
                Database::spillChangesInBounds(own.db());
            // The progress callback's return value tells sync whether to go on; the second
            // callback hands the noStop text to job.pastReturn each time sync calls it.
            state->result = sync(
                own.db(), folder,
                [&](qint64 done, qint64 total, const QString &step) {
                    job.progress(
                        done, total,
                        total > 0 ? QStringLiteral("%1: %2 από %3").arg(step).arg(done).arg(total)
                                  : step);
                    // This window's figure follows the counted steps.
                    if (const auto value = total > 0
                                               ? state->bar.next(ContactSync::percent(done, total))
                                               : std::nullopt)
                        job.toWindow([self, v = *value] {
                            if (self)
                                self->ShowProgress(v);
                        });
                    return !job.stopAsked();
                },
                [&job, &noStop] { return job.pastReturn(noStop); });
            // Recorded after sync returns; it later becomes the late line of the closing message.
            state->late = job.stopRefused();
        },
        [state, then = std::move(then)](const OffThread::Ended &ended) {
            // A stop that came after the last step leaves the run done, and is said.
            if (!ended.whole && !state->result.ok())
                then(std::nullopt);
            else
                then(Ran{state->result, state->late || !ended.whole});
        });
}

namespace {

// Leftovers of runs killed or closed before their commit: the folder itself is as it was.
// Taken on a thread of its own, as a hundred thousand of them take seconds to remove.
void sweepContactsFolder()
{
    // Only a stored folder that exists as a directory is swept; this never asks the user for one.
    if (const QString folder =
            Settings::get(QStringLiteral("Contacts"), QStringLiteral("Folder"), QString());
        !folder.isEmpty() && QFileInfo(folder).isDir())
        FileWrite::sweepLater(folder);
}

} // namespace

// Skipped for a read-only session, and silently when the database cannot say whether anything is
// left.
void frmImport::recoverAtStart()
{
    if (!MainMod::gReadOnly.isEmpty())
        return;
    const auto left = ContactsRecovery::anyLeft(MainMod::gConn());
    if (!left.ok())
        return;
    if (!*left.value) {
        sweepContactsFolder();
        return;
    }
    const QString file = Database::fileOf(MainMod::gConn());
    // Shared by worker and end handler; it stays default until the worker sets it.
    auto done = std::make_shared<Store::Result<qint64>>();
    // Started by no window: the handler runs whatever closes meanwhile. A second job already
    // running leaves the recovery to the next start, import or export.
    OffThread::start(
        nullptr,
        {QStringLiteral("Ολοκλήρωση μιας εξαγωγής των επαφών που είχε διακοπεί"), true, {}, true},
        [file, done](OffThread::Job &job) {
            // Same own-connection pattern as runJob: an open failure becomes the recovery's error.
            const ThreadedFill::OwnConnection own(file);
            if (!own.error().isEmpty()) {
                *done = Store::failure<qint64>(own.error());
                return;
            }
            *done = ContactsRecovery::finish(own.db(), [&job](qint64 d, qint64 total) {
                job.progress(d, total, QStringLiteral("%1 από %2").arg(d).arg(total));
                return !job.stopAsked();
            });
        },
        [done](const OffThread::Ended &) {
            // A user stop, recognised by its exact text, gets an information box; any other error
            // gets an exclamation with the error appended. Either way nothing is swept.
            if (!done->ok() && done->error == ContactsFolder::stoppedText())
                Ui::msg(QStringLiteral("Η ολοκλήρωση της εξαγωγής των επαφών σταμάτησε· θα "
                                       "συνεχιστεί στην επόμενη εκκίνηση, εισαγωγή ή εξαγωγή."),
                        MsgButtons::Ok, MsgIcon::Information, MainMod::AppName);
            else if (!done->ok())
                Ui::msg(QStringLiteral("Η εξαγωγή των επαφών που είχε διακοπεί δεν ολοκληρώθηκε "
                                       "ακόμη· θα ολοκληρωθεί στην επόμενη εισαγωγή ή εξαγωγή.\n") +
                            done->error,
                        MsgButtons::Ok, MsgIcon::Exclamation, MainMod::AppName);
            // What is left recorded keeps its staged files.
            if (done->ok())
                sweepContactsFolder();
        });
}

void frmImport::Command3_Click()
{
    // Refreshes the card window only when the delete reports it went ahead.
    if (DeleteAllCards::Command1_Click(
            QStringLiteral("Είστε σύγουροι για διαγραφή όλων εγγραφών,\r\nπρίν την εισαγωγή των "
                           "επαφών από το MS Outlook;")))
        refreshCardWindow();
}

void frmImport::ImportOut()
{
    // Only import checks the restriction; export has no such check.
    if (MainMod::restrictedUser()) {
        Ui::msg(QStringLiteral("Δεν έχετε δικαίωμα εισαγωγής επαφών!"), MsgButtons::Ok,
                MsgIcon::None, MainMod::AppName);
        return;
    }
    // True here: an import writes cards as it goes, so it spills changes to keep memory bounded.
    runJob(QStringLiteral("Εισαγωγή των επαφών"),
           QStringLiteral("η εισαγωγή δεν σταματά πια: τελειώνει σε λίγο"), true,
           &ContactSync::importContacts, [this](const std::optional<Ran> &ran) { imported(ran); });
}

void frmImport::imported(const std::optional<Ran> &ran)
{
    // nullopt means the run stopped before finishing and its result failed; the message says the
    // cards stayed as they were.
    if (!ran) {
        Ui::msg(QStringLiteral("Η εισαγωγή των επαφών διακόπηκε· οι καρτέλες έμειναν όπως ήταν."),
                MsgButtons::Ok, MsgIcon::Information, QStringLiteral("Μήνυμα Ενημέρωσης"));
        return;
    }
    const ContactSync::Result *result = &ran->result;
    if (!result->ok()) {
        ErrorBox::show(FailureLines, result->error);
        return;
    }
    // The card window is refreshed before the message; the import window closes only on success,
    // and stays open after a failure.
    refreshCardWindow();
    Ui::msg(lateLine(ran->stopCameLate) +
                QStringLiteral("Η εισαγωγή των επαφών από το MS Outlook τελείωσε επιτυχώς!!!") +
                skippedLine(*result->value),
            MsgButtons::Ok, MsgIcon::Information, QStringLiteral("Μήνυμα Ενημέρωσης"));
    ChildWindow::close(this);
}

void frmImport::ExportOut2()
{
    // False: an export does not spill changes as it goes.
    runJob(QStringLiteral("Εξαγωγή των καρτελών"),
           QStringLiteral("η εξαγωγή δεν σταματά πια: τελειώνει σε λίγο"), false,
           &ContactSync::exportCards, [this](const std::optional<Ran> &ran) { exported(ran); });
}

void frmImport::exported(const std::optional<Ran> &ran)
{
    if (!ran) {
        Ui::msg(QStringLiteral("Η εξαγωγή των επαφών διακόπηκε· οι καρτέλες και ο φάκελος των "
                               "επαφών έμειναν όπως ήταν."),
                MsgButtons::Ok, MsgIcon::Information, QStringLiteral("Μήνυμα Ενημέρωσης"));
        return;
    }
    const ContactSync::Result *result = &ran->result;
    if (!result->ok()) {
        ErrorBox::show(FailureLines, result->error);
        return;
    }
    // Cards left out make a failure, said as one: never under the success line.
    if (const qint64 left = ContactSync::notExported(*result->value); left > 0) {
        Ui::msg(lateLine(ran->stopCameLate) +
                    QStringLiteral("Η εξαγωγή των επαφών στο MS Outlook δεν ολοκληρώθηκε· "
                                   "καρτέλες που δεν εξήχθησαν: %1.")
                        .arg(left) +
                    skippedLine(*result->value),
                MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Μήνυμα λάθους"));
        return;
    }
    // Reached only when every card was exported; the window then closes.
    Ui::msg(lateLine(ran->stopCameLate) +
                QStringLiteral("Η εξαγωγή των επαφών στο MS Outlook τελείωσε επιτυχώς!!!") +
                skippedLine(*result->value),
            MsgButtons::Ok, MsgIcon::Information, QStringLiteral("Μήνυμα Ενημέρωσης"));
    ChildWindow::close(this);
}
