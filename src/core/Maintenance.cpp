/*
 * Handles the maintenance menu commands: purging old entries, emptying the main database and
 * compacting it. Both commands ask the user first and close every child window so none holds the
 * main file. Emptying and purging run in a single transaction each, so a failure leaves the data
 * as it was. Compaction closes the main connection, compacts and backs up the file, reopens the
 * connection whatever the outcome, and reloads the reminder window.
 */
#include "core/Maintenance.h"

#include "core/ChildWindow.h"
#include "core/CompactDB.h"
#include "core/ErrorBox.h"
#include "core/MDIMain.h"
#include "core/MainMod.h"
#include "data/Calls.h"
#include "data/CardKategory.h"
#include "data/Cards.h"
#include "data/Combos.h"
#include "data/CustomFields.h"
#include "data/Database.h"
#include "data/Dates.h"
#include "data/History.h"
#include "data/Links.h"
#include "data/Options.h"
#include "data/QueryFields.h"
#include "data/QueryHead.h"
#include "data/QueryWhere.h"
#include "data/SqlValue.h"
#include "data/ThinksToDo.h"
#include "data/ToBeDeleted.h"
#include "data/Users.h"
#include "platform/UiServices.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

namespace Maintenance {

namespace {

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// Runs statements in one transaction; false (and rolled back) at the first failure.
bool inTransaction(QSqlDatabase db, const std::function<bool(QString *)> &work, QString *error)
{
    // If the transaction cannot start, the work never runs.
    if (!db.transaction()) {
        setError(error, db.lastError().text());
        return false;
    }
    // The work writes its own error text; only the rollback happens here.
    if (!work(error)) {
        db.rollback();
        return false;
    }
    if (!db.commit()) {
        setError(error, db.lastError().text());
        // Rolls back after a failed commit so the connection is not left in an open transaction.
        db.rollback();
        return false;
    }
    return true;
}

bool exec(QSqlQuery &q, QString *error)
{
    if (q.exec())
        return true;
    setError(error, q.lastError().text());
    return false;
}

// Closes the child windows, newest first, so that none holds the main file; false when one
// refuses (the user kept unsaved work).
bool closeWindows()
{
    MDIMain *main = MDIMain::instance();
    if (!main)
        return true;
    const QList<QWidget *> windows = main->childWindows();
    // Stops at the first window that refuses; the windows closed before it stay closed.
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        if (!ChildWindow::close(*it))
            return false;
    }
    // Windows deleted later are destroyed now, so none still holds the main file when it is
    // closed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return true;
}

void reloadReminder()
{
    if (MDIMain *main = MDIMain::instance())
        main->runHook(QStringLiteral("frmAlarm"));
}

void compactClosed()
{
    Database::closeMain();
    // Compaction needs the main file closed, since Compact refuses a file this program's
    // connections hold.
    if (!CompactDB::CompactAndBackup(MainMod::gDbFile))
        Ui::msg(QStringLiteral("Δεν μπορεί να γίνει συντήρηση !!!\r\nΣιγουρευτήτε οτι δεν είναι "
                               "κανείς συνδεδεμένος στη βάση..."),
                MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("Συντήρηση βάσης"));
    QString error;
    // Reopened even when compaction failed, so the program always goes on with a connection.
    if (!Database::openMain(MainMod::gDbFile, &error))
        Ui::msg(QStringLiteral("Πρόβλημα στο main αρχείο της εφαρμογής (Kordalin.mdb) ") + error,
                MsgButtons::Ok, MsgIcon::Critical, MainMod::AppName);
    reloadReminder();
}

} // namespace

bool purgeUpTo(const QSqlDatabase &db, const QDate &day, QString *error)
{
    // An invalid date is rejected before any statement runs.
    if (!day.isValid()) {
        setError(error, QStringLiteral("Η ημερομηνία δεν είναι έγκυρη"));
        return false;
    }
    return inTransaction(
        db,
        [&](QString *err) {
            // Removes Dates rows and Calls rows dated on or before the given day, both or neither.
            for (const auto &[table, column] :
                 {std::pair{Dates::Table, Dates::Day}, std::pair{Calls::Table, Calls::Date}}) {
                QSqlQuery q(db);
                q.prepare(QStringLiteral("DELETE FROM %1 WHERE %2 <= ?")
                              .arg(Database::quoted(table), Database::quoted(column)));
                q.addBindValue(SqlValue::date(day));
                if (!exec(q, err))
                    return false;
            }
            return true;
        },
        error);
}

bool emptyAll(QSqlDatabase db, QString *error)
{
    QStringList tables = {Cards::Table,     CardKategory::Table, CustomFields::Table, Dates::Table,
                          History::Table,   ThinksToDo::Table,   ToBeDeleted::Table,  Links::Table,
                          QueryHead::Table, QueryWhere::Table,   QueryFields::Table,  Calls::Table};
    // Adds the four combo tables, making seventeen in all with Options.
    for (int n = 1; n <= 4; ++n)
        tables << Combos::table(n);
    // The ticket counter's row comes back with the other reset rows.
    tables << Options::Table;

    // The seed script is read before the transaction begins, so a missing resource changes
    // nothing.
    QFile seed(QStringLiteral(":/data/seed/main.sql"));
    if (!seed.open(QIODevice::ReadOnly)) {
        setError(error, seed.errorString());
        return false;
    }
    const QString resetRows = QString::fromUtf8(seed.readAll());
    return inTransaction(
        db,
        [&](QString *err) {
            for (const QString &table : tables) {
                QSqlQuery q(db);
                q.prepare(QStringLiteral("DELETE FROM ") + Database::quoted(table));
                if (!exec(q, err))
                    return false;
            }
            // The reset rows are restored in the same transaction as the deletes, so the database
            // is never left empty of them.
            return Database::execScript(db, resetRows, err);
        },
        error);
}

void mnuCompact_Click()
{
    if (Ui::msg(QStringLiteral("Είστε σύγουροι ότι κανείς άλλος\r\nδεν είναι συνδεδεμένος στη "
                               "βάση του Kordalin;"),
                MsgButtons::YesNo, MsgIcon::None, MainMod::AppName) != MsgAnswer::Yes)
        return;
    // If a window refuses to close, nothing is compacted.
    if (!closeWindows())
        return;
    compactClosed();
}

void mnuEmptyDB_Click()
{
    // Restricted users may not delete cards by any path.
    if (MainMod::gUsersOn && MainMod::gUserGroup == Users::RestrictedGroup)
        return;
    if (Ui::msg(QStringLiteral("Είστε σύγουροι για διαγραφή όλων εγγραφών,\r\nμηδενισμό του "
                               "προγράμματος \r\nκαι διαγραφή των Παραμετρικών πεδίων ?"),
                MsgButtons::YesNo, MsgIcon::None, MainMod::AppName) != MsgAnswer::Yes)
        return;
    if (!closeWindows())
        return;
    QString error;
    if (!emptyAll(MainMod::gConn(), &error)) {
        ErrorBox::show(ErrorBox::Situation::Process, error);
        // emptyAll rolled back and the main file is still open, so only the reminder is reloaded
        // and no compaction follows.
        reloadReminder();
        return;
    }
    // Emptying is followed by compacting the freed space.
    compactClosed();
}

} // namespace Maintenance
