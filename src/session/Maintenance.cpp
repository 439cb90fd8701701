#include "session/Maintenance.h"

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
#include "data/StoreColumns.h"
#include "data/ThinksToDo.h"
#include "data/ToBeDeleted.h"
#include "kit/ChildWindow.h"
#include "kit/OffThread.h"
#include "kit/ThreadedFill.h"
#include "platform/SystemMessage.h"
#include "platform/UiServices.h"
#include "session/CompactDB.h"
#include "session/DataFolderLock.h"
#include "session/ErrorBox.h"
#include "session/Hooks.h"
#include "session/MDIMain.h"
#include "session/MainMod.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QSqlQuery>
#include <memory>

namespace Maintenance {

namespace {

// Closes the child windows, newest first, so that none holds the main file; false when one
// refuses or the user keeps a card being typed.
bool closeWindows()
{
    if (Hooks::cardWorkPending() &&
        Ui::msg(QStringLiteral("Μια καρτέλα είναι σε προσθήκη ή διόρθωση και δεν έχει "
                               "αποθηκευτεί.\r\nΝα κλείσει χωρίς αποθήκευση για να γίνει η "
                               "συντήρηση;"),
                MsgButtons::YesNo, MsgIcon::Exclamation, MainMod::AppName) != MsgAnswer::Yes)
        return false;
    MDIMain *main = MDIMain::instance();
    if (!main)
        return true;
    const QList<QWidget *> windows = main->childWindows();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        if (!ChildWindow::close(*it))
            return false;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return true;
}

void reloadReminder()
{
    if (MDIMain *main = MDIMain::instance())
        main->runHook(QStringLiteral("frmAlarm"));
}

void refused()
{
    Ui::msg(QStringLiteral("Δεν μπορεί να γίνει συντήρηση !!!\r\nΣιγουρευτήτε οτι δεν είναι "
                           "κανείς συνδεδεμένος στη βάση..."),
            MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("Συντήρηση βάσης"));
}

void refusedOpen()
{
    Ui::msg(CompactDB::OpenElsewhere, MsgButtons::Ok, MsgIcon::Critical,
            QStringLiteral("Πρόβλημα Στη Συντήρηση Τησ Βάσης"));
    refused();
}

QString dataFolder()
{
    return QFileInfo(MainMod::gDbFile).absolutePath();
}

// Whether the folder could be had alone now; asked before any window closes, and let go at
// once, so that the questions that follow never keep another copy from starting.
bool folderFree()
{
    bool free = false;
    {
        const DataFolderLock::Alone alone(dataFolder());
        free = alone.ok();
    }
    if (!free)
        refusedOpen();
    return free;
}

// What a run under the folder's lock has to say, said after the lock is let go.
struct Outcome
{
    bool alone = false;
    CompactDB::Report compaction{true, {}, {}, false, false, {}};
    QString reopenError;
};

void tell(const Outcome &o)
{
    if (!o.alone) {
        refusedOpen();
    } else if (o.compaction.cancelled) {
        // Stopped by the user: the file as it was, nothing to say.
    } else if (!o.compaction.changeError.isEmpty()) {
        ErrorBox::show(ErrorBox::Situation::Process, o.compaction.changeError);
    } else {
        CompactDB::Show(o.compaction);
        if (!o.compaction.ok)
            refused();
    }
    if (!o.reopenError.isEmpty())
        Ui::msg(QStringLiteral("Πρόβλημα στο main αρχείο της εφαρμογής (Kordalin.mdb) ") +
                    SystemMessage::greek(o.reopenError, SystemMessage::Area::Data),
                MsgButtons::Ok, MsgIcon::Critical, MainMod::AppName);
    reloadReminder();
}

// Asks, then compacts (after the change, when given) with the folder to itself and the main
// connection closed, opens it again and says how it went. Asked before any window closes: with
// another copy open nothing would come of it; from the backup to the compaction no other copy
// may open the folder, and what a change empties stays in the backup.
void compactAlone(const QString &question, const CompactDB::Change &change = {})
{
    if (Ui::msg(question, MsgButtons::YesNo, MsgIcon::None, MainMod::AppName) != MsgAnswer::Yes)
        return;
    if (!folderFree() || !closeWindows())
        return;
    auto alone = std::make_shared<DataFolderLock::Alone>(dataFolder());
    if (!alone->ok()) {
        tell(Outcome{});
        return;
    }
    Database::closeMain();
    // No owner: the main connection is opened again whatever becomes of the windows.
    CompactDB::Compact(nullptr, MainMod::gDbFile, change,
                       [alone](const CompactDB::Report &report) mutable {
                           Outcome o;
                           o.alone = true;
                           o.compaction = report;
                           if (QString error; !Database::openMain(MainMod::gDbFile, &error))
                               o.reopenError = error.isEmpty() ? QStringLiteral("-") : error;
                           alone.reset();
                           tell(o);
                       });
}

} // namespace

Store::Result<Store::Done> purgeUpTo(const QSqlDatabase &db, const QDate &day,
                                     const std::function<bool()> &goOnToCommit)
{
    if (!day.isValid())
        return Store::failure<Store::Done>(QStringLiteral("Η ημερομηνία δεν είναι έγκυρη"));
    Store::Transaction tr(db);
    if (!tr.open())
        return Store::failure<Store::Done>(tr.error());
    for (const auto &[table, column] :
         {std::pair{Dates::Table, Dates::Day}, std::pair{Calls::Table, Calls::Date}}) {
        // In the table's own order, not the date's: each page is changed once and wholly, so
        // the journal a Cancel plays back is half as long, and the run is shorter too.
        QSqlQuery q(db);
        if (!Store::exec(q,
                         QStringLiteral("DELETE FROM %1 NOT INDEXED WHERE %2 <= ?")
                             .arg(Database::quoted(table), Database::quoted(column)),
                         {SqlValue::date(day)}))
            return Store::failure<Store::Done>(q);
    }
    if (goOnToCommit && !goOnToCommit())
        return Store::failure<Store::Done>(QStringLiteral("Η διαγραφή σταμάτησε"));
    if (!tr.commit())
        return Store::failure<Store::Done>(tr.error());
    return Store::success(Store::Done{});
}

bool purgeUpTo(QObject *owner, const QString &file, const QDate &day,
               std::function<void(Ended, const QString &error)> then)
{
    auto breaker = std::make_shared<OffThread::StatementBreak>();
    auto purged = std::make_shared<Store::Result<Store::Done>>();
    const auto work = [breaker, purged, file, day](OffThread::Job &job) {
        const ThreadedFill::OwnConnection own(file);
        if (!own.error().isEmpty()) {
            *purged = Store::failure<Store::Done>(own.error());
            return;
        }
        // Room for the changed pages, so that none reaches the file before the commit: a
        // Cancel then has nothing to write back.
        Database::holdChangesInMemory(own.db());
        breaker->hold(own.db());
        // Its commit writes the pages held back and cannot be broken off: from there a Cancel
        // is refused with its reason, and one that came first rolls the deletion back.
        *purged = purgeUpTo(own.db(), day, [&job] {
            return job.pastReturn(QStringLiteral("η διαγραφή δεν σταματά πια: τελειώνει σε λίγο"));
        });
        breaker->release();
    };
    return OffThread::start(owner,
                            {QStringLiteral("Διαγραφή συναντήσεων και κλήσεων..."), true,
                             [breaker] { breaker->breakOff(); }, true},
                            work, [purged, then = std::move(then)](const OffThread::Ended &ended) {
                                // A Cancel that came once the deletion was committed stops nothing.
                                if (purged->ok())
                                    then(Ended::Done, {});
                                else if (!ended.whole)
                                    then(Ended::Stopped, {});
                                else
                                    then(Ended::Failed, purged->error);
                            });
}

namespace {

// An index as the program itself makes it: read from its template data file, so that what
// emptying drops and makes again is named and defined by the program, never by the file.
struct OwnIndex
{
    QString table;
    QString name;
    QString sql;
};

const QList<OwnIndex> &ownIndexes()
{
    static const QList<OwnIndex> indexes = [] {
        QList<OwnIndex> out;
        const QString file = Database::findFile(Database::templateFolder(), Database::MainFileName);
        const QString name = QStringLiteral("kordalinOwnIndexes");
        if (file.isEmpty() || !Database::open(name, file, Database::OpenMode::ReadOnly)) {
            Database::close(name);
            return out;
        }
        static const Store::Columns<OwnIndex> columns{
            Store::text(QStringLiteral("tbl_name"), &OwnIndex::table),
            Store::text(QStringLiteral("name"), &OwnIndex::name),
            Store::text(QStringLiteral("sql"), &OwnIndex::sql)};
        const auto read = Store::rows<OwnIndex>(
            QSqlDatabase::database(name, false),
            QStringLiteral("SELECT %1 FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL")
                .arg(Store::selectList(columns)),
            {}, [](const Store::Cells &cells) { return Store::readRow(cells, columns); });
        Database::close(name);
        return read.ok() ? *read.value : out;
    }();
    return indexes;
}

} // namespace

Store::Result<Store::Done> emptyAll(QSqlDatabase db, const std::function<bool()> &stopAsked)
{
    QStringList tables = {Cards::Table,     CardKategory::Table, CustomFields::Table, Dates::Table,
                          History::Table,   ThinksToDo::Table,   ToBeDeleted::Table,  Links::Table,
                          QueryHead::Table, QueryWhere::Table,   QueryFields::Table,  Calls::Table};
    for (int n = 1; n <= 4; ++n)
        tables << Combos::table(n);
    // The ticket counter's row comes back with the other reset rows.
    tables << Options::Table;

    QFile seed(QStringLiteral(":/data/seed/main.sql"));
    if (!seed.open(QIODevice::ReadOnly))
        return Store::failure<Store::Done>(seed.errorString());
    const QString resetRows = QString::fromUtf8(seed.readAll());
    const QString stopped = QStringLiteral("Διακόπηκε");
    // The pages of a table emptied whole go to the free list as they are: zeroing each first
    // (the engine's secure delete, which Debian's build turns on) wrote every page of the file
    // into the journal and back, so the deletion took seconds and so did the rollback a Cancel
    // then played back. The compaction that follows leaves no free page in the file, and the
    // backup holds every row anyway. Zeroing that costs no page of its own stays.
    if (QSqlQuery q(db); !Store::exec(q, QStringLiteral("PRAGMA secure_delete = FAST")))
        return Store::failure<Store::Done>(q);
    for (const QString &table : tables) {
        // A table emptied whole is one step of the engine, which a break does not reach, and
        // it clears the table's indexes in that same step: some 190 ms for a hundred thousand
        // cards. So the program's own indexes of it go first, one at a time, and are made again
        // once the table is empty (at once, with nothing to index).
        const auto inFile = Store::rows<QString>(
            db,
            QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ?"),
            {table}, Store::oneColumn(SqlValue::toText));
        if (!inFile.ok())
            return Store::failure<Store::Done>(inFile.error);
        QList<OwnIndex> dropped;
        for (const OwnIndex &index : ownIndexes())
            if (index.table == table && inFile.value->contains(index.name))
                dropped << index;
        QStringList steps;
        for (const OwnIndex &index : std::as_const(dropped))
            steps << QStringLiteral("DROP INDEX %1").arg(Database::quoted(index.name));
        steps << QStringLiteral("DELETE FROM %1").arg(Database::quoted(table));
        for (const QString &step : std::as_const(steps)) {
            if (stopAsked && stopAsked())
                return Store::failure<Store::Done>(stopped);
            QSqlQuery q(db);
            if (!Store::exec(q, step))
                return Store::failure<Store::Done>(q);
        }
        for (const OwnIndex &index : std::as_const(dropped))
            if (QSqlQuery q(db); !Store::exec(q, index.sql))
                return Store::failure<Store::Done>(q);
    }
    if (stopAsked && stopAsked())
        return Store::failure<Store::Done>(stopped);
    if (QString error; !Database::execScript(db, resetRows, &error))
        return Store::failure<Store::Done>(error);
    return Store::success(Store::Done{});
}

void mnuCompact_Click()
{
    compactAlone(QStringLiteral("Είστε σύγουροι ότι κανείς άλλος\r\nδεν είναι συνδεδεμένος στη "
                                "βάση του Kordalin;"));
}

void mnuEmptyDB_Click()
{
    // Restricted users may not delete cards by any path.
    if (MainMod::restrictedUser())
        return;
    compactAlone(QStringLiteral("Είστε σύγουροι για διαγραφή όλων εγγραφών,\r\nμηδενισμό του "
                                "προγράμματος \r\nκαι διαγραφή των Παραμετρικών πεδίων ?"),
                 {QStringLiteral("Διαγραφή όλων των εγγραφών..."),
                  [](QSqlDatabase db, const std::function<bool()> &stopAsked) {
                      return emptyAll(db, stopAsked).error;
                  }});
}

} // namespace Maintenance
