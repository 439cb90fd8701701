#include "session/MainMod.h"

#include "data/CardKategory.h"
#include "data/Cards.h"
#include "data/CustomFields.h"
#include "data/Database.h"
#include "data/Options.h"
#include "data/Store.h"
#include "data/StoreColumns.h"
#include "data/Users.h"
#include "platform/Settings.h"
#include "platform/SystemMessage.h"
#include "platform/UiServices.h"
#include "session/CompactDB.h"
#include "session/DataFolderLock.h"
#include "session/MDIMain.h"
#include "session/Version.h"
#include "session/frmLogin.h"
#include "session/frmLogon.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QMenu>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QWidget>

namespace MainMod {

QString gDataPath;
QString gDbFile;
QString gUsersDbFile;
QString gUserName;
int gUserGroup = 0;
bool gUsersOn = false;
bool gPizzaOn = false;
QString gFindText;
bool gCardOpen = false;
bool gNotAgreed = false;
bool gEnded = false;
QString gReadOnly;

bool restrictedUser()
{
    return gUsersOn && gUserGroup == Users::RestrictedGroup;
}

bool refusedReadOnly()
{
    if (gReadOnly.isEmpty())
        return false;
    Ui::msg(gReadOnly + QStringLiteral("\r\nΔεν μπορούν να γίνουν αλλαγές."), MsgButtons::Ok,
            MsgIcon::Exclamation, AppName);
    return true;
}

void keepWritesOff(std::initializer_list<QWidget *> commands)
{
    if (gReadOnly.isEmpty())
        return;
    for (QWidget *w : commands) {
        w->setEnabled(false);
        w->setToolTip(gReadOnly);
    }
}

void keepWritesOff(std::initializer_list<QAction *> commands)
{
    if (gReadOnly.isEmpty())
        return;
    for (QAction *a : commands) {
        if (!a)
            continue;
        a->setEnabled(false);
        a->setToolTip(gReadOnly);
        for (QObject *shown : a->associatedObjects())
            if (auto *menu = qobject_cast<QMenu *>(shown))
                menu->setToolTipsVisible(true);
    }
}

QString Version()
{
    return QStringLiteral(KORDALIN_VERSION);
}

QString MainCaption()
{
    return QStringLiteral("Brantwell ") + AppName + QStringLiteral(" Ver. ") + Version();
}

QSqlDatabase gConn()
{
    return Database::main();
}
QSqlDatabase gUsersConn()
{
    return Database::users();
}

QString defaultDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

namespace {

const QString kStartUp = QStringLiteral("StartUp");
const QString kPath = QStringLiteral("Path");

void critical(const QString &text)
{
    Ui::msg(text, MsgButtons::Ok, MsgIcon::Critical, AppName);
}

// The folder question: the user sees the folder dialog alone; cancel gives an empty text.
QString askFolder(const QString &fileName)
{
    return ui().folder(QStringLiteral("Επιλογή Υποκαταλόγου ") + fileName + QStringLiteral(" ..."),
                       QString());
}

// The open error as the message shows it: SQLite's code signed, a blank, the description.
QString errorText(int code, const QString &description)
{
    return (code < 0 ? QString::number(code) : QStringLiteral(" ") + QString::number(code)) +
           QStringLiteral(" ") +
           SystemMessage::greek(description, code > 0 ? code : 0, SystemMessage::Area::Data);
}

// The tables without which a file is not one of the program's.
const QStringList kMainTables = {Cards::Table, CardKategory::Table, CustomFields::Table,
                                 Options::Table};
const QStringList kUsersTables = {Users::Table};

// Opens one data file after its check; false (and the failure in code and text) when it
// cannot be used.
bool openChecked(const Database::FileCheck &check, bool users, const QString &file, bool readOnly,
                 int &code, QString &text)
{
    if (check.verdict != Database::FileCheck::Verdict::Good) {
        code = check.code;
        text = check.text;
        return false;
    }
    code = 14; // what SQLite reports for a file it cannot open
    return users ? Database::openUsers(file, &text, readOnly)
                 : Database::openMain(file, &text, readOnly);
}

// Takes the folder's shared lock; while another copy has the folder alone the user is told
// and may wait for it or quit. False when the user quits. A lock this copy cannot have leaves
// in *unlocked why, and the run then writes nothing.
bool holdFolder(const QString &folder, QString *unlocked)
{
    unlocked->clear();
    for (;;) {
        QString why;
        switch (DataFolderLock::hold(folder, &why)) {
        case DataFolderLock::Hold::Held:
            // Nobody can be compacting now: a copy an interrupted compaction left is stale.
            CompactDB::RemoveLeftOver(gDbFile);
            return true;
        case DataFolderLock::Hold::NoData:
            return true;
        case DataFolderLock::Hold::Unavailable:
            *unlocked = QStringLiteral("Το κλείδωμα του φακέλου δεδομένων (%1) δεν είναι "
                                       "δυνατό: %2\r\nΆλλο αντίγραφο του προγράμματος δεν θα "
                                       "ξέρει ότι δουλεύετε, γι' αυτό τα αρχεία ανοίγουν μόνο "
                                       "για ανάγνωση.")
                            .arg(QDir::toNativeSeparators(DataFolderLock::lockFile(folder)), why);
            return true;
        case DataFolderLock::Hold::Busy:
            break;
        }
        if (Ui::msg(QStringLiteral("Ένα άλλο αντίγραφο του προγράμματος κάνει εργασίες αρχείων "
                                   "(συντήρηση ή άδειασμα) στον φάκελο\r\n") +
                        QDir::toNativeSeparators(folder) +
                        QStringLiteral("\r\n\r\nΠατήστε OK όταν τελειώσει, για να συνεχίσει το "
                                       "πρόγραμμα, ή Άκυρο για έξοδο."),
                    MsgButtons::OkCancel, MsgIcon::Exclamation, AppName) != MsgAnswer::Ok)
            return false;
    }
}

} // namespace

bool Main()
{
    gEnded = false;
    // Outside a desktop session no icon theme is named, and menus and lists would fall back
    // to the style's few generic pictures; the common freedesktop theme has the right ones.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
        QIcon::setThemeName(QStringLiteral("Adwaita"));
    gUsersOn = Settings::get(QStringLiteral("Options"), QStringLiteral("UsersOn"), QString()) ==
               QStringLiteral("1");
    gPizzaOn = Settings::get(QStringLiteral("Options"), QStringLiteral("PizzaOn"), QString()) ==
               QStringLiteral("1");

    gReadOnly.clear();
    // A settings file that cannot be read says nothing of the folder: the user is told and
    // asked, rather than given the default folder in place of theirs.
    bool askAgain = !Settings::readable();
    for (;;) {
        const QString defaultFolder = defaultDataFolder();
        gDataPath = Settings::get(kStartUp, kPath, defaultFolder);
        // The default folder starts as a copy of the templates that come with the program;
        // one an interrupted first start left half made is completed.
        if (!askAgain && QDir::cleanPath(gDataPath) == QDir::cleanPath(defaultFolder) &&
            (Database::findFile(gDataPath, Database::MainFileName).isEmpty() ||
             Database::findFile(gDataPath, Database::UsersFileName).isEmpty())) {
            // Said before the folder question, so the user knows why it is asked.
            if (QString error; !Database::seedFolder(gDataPath, &error))
                critical(error + QStringLiteral("\r\nΕπιλέξτε τον φάκελο με τα αρχεία του "
                                                "προγράμματος."));
        }

        if (askAgain || gDataPath.isEmpty() ||
            Database::findFile(gDataPath, Database::MainFileName).isEmpty())
            gDataPath = askFolder(Database::MainFileName);
        askAgain = false;
        if (gDataPath.isEmpty())
            return false;

        const QString mainFound = Database::findFile(gDataPath, Database::MainFileName);
        const QString usersFound = Database::findFile(gDataPath, Database::UsersFileName);
        gDbFile =
            mainFound.isEmpty() ? QDir(gDataPath).filePath(Database::MainFileName) : mainFound;
        gUsersDbFile = usersFound.isEmpty()
                           ? QDir(gDataPath).filePath(Database::UsersFileName.toLower())
                           : usersFound;

        if (!QFileInfo(gDataPath).isDir()) {
            critical(QStringLiteral("Δεν υπάρχει το directory ") + gDataPath);
            continue;
        }
        // Shared with every other running copy, before any file is opened: a copy doing
        // maintenance has the folder alone, and this one waits for it rather than run beside it.
        QString unlocked;
        if (!holdFolder(gDataPath, &unlocked)) {
            Database::closeMain();
            return false;
        }

        const Database::FileCheck mainCheck = Database::examine(gDbFile, kMainTables);
        const Database::FileCheck usersCheck = Database::examine(gUsersDbFile, kUsersTables);
        // A database of another program is named before anything reads it.
        if (const bool mainForeign = mainCheck.verdict == Database::FileCheck::Verdict::Foreign;
            mainForeign || usersCheck.verdict == Database::FileCheck::Verdict::Foreign) {
            critical(QStringLiteral("Το αρχείο ") +
                     QDir::toNativeSeparators(mainForeign ? gDbFile : gUsersDbFile) +
                     QStringLiteral(" δεν είναι αρχείο δεδομένων του προγράμματος."));
            askAgain = true;
            continue;
        }

        int mainCode = 0, usersCode = 0;
        QString mainError, usersError;
        const bool lockless = !unlocked.isEmpty();
        const bool mainOpen = openChecked(mainCheck, false, gDbFile, lockless, mainCode, mainError);
        const bool usersOpen = mainOpen && openChecked(usersCheck, true, gUsersDbFile, lockless,
                                                       usersCode, usersError);
        if (!mainOpen)
            critical(QStringLiteral("Πρόβλημα στο main αρχείο της εφαρμογής (Kordalin.mdb)") +
                     errorText(mainCode, mainError));
        else if (!usersOpen)
            critical(QStringLiteral("Πρόβλημα στο αρχείο χρηστών της εφαρμογής (Kordalinu.mdb)") +
                     errorText(usersCode, usersError));

        const QString upper = gDataPath.toUpper();
        if (!QFileInfo(gDbFile).isFile()) {
            critical(QStringLiteral("Δεν υπάρχουν στο [ ") + upper + QStringLiteral(" ]\r") +
                     QStringLiteral("τα αρχεία του προγράμματος"));
            continue;
        }
        if (!QFileInfo(gUsersDbFile).isFile()) {
            critical(QStringLiteral("Δεν υπάρχουν στο [ ") + upper + QStringLiteral(" ]\r") +
                     QStringLiteral(" όλα τα αρχεία του προγράμματος! (Λείπει το "
                                    "Kordalinu.mdb!!!)"));
            Database::closeMain();
            return false;
        }
        // A data file that is there but cannot be opened would leave the log-in or every
        // window without its data: the user picks another folder instead.
        if (!mainOpen || !usersOpen) {
            Database::closeMain();
            askAgain = true;
            continue;
        }
        QStringList readOnly;
        for (const auto &[file, check] :
             {std::pair{gDbFile, mainCheck}, {gUsersDbFile, usersCheck}})
            if (check.readOnly || lockless)
                readOnly << QDir::toNativeSeparators(file);
        if (!readOnly.isEmpty()) {
            gReadOnly = QStringLiteral("Μόνο για ανάγνωση: ") +
                        readOnly.join(QStringLiteral(", ")) +
                        (lockless ? QStringLiteral("\r\n") + unlocked : QString());
            Ui::msg(gReadOnly + QStringLiteral("\r\nΜπορείτε να δείτε τα στοιχεία, αλλά οι "
                                               "αλλαγές δεν θα αποθηκεύονται."),
                    MsgButtons::Ok, MsgIcon::Exclamation, AppName);
        }
        Settings::set(kStartUp, kPath, gDataPath);

        auto *login = new frmLogin;
        login->Start();
        return !gEnded;
    }
}

void ShowMain()
{
    auto *main = new MDIMain;
    if (!main->Load(MDIMain::StartUpWindows::AfterFirstPaint)) {
        delete main;
        EndProgram();
        return;
    }
    main->show();
}

void ShowLogon()
{
    auto *logon = new frmLogon;
    QObject::connect(logon, &frmLogon::admitted, [] { ShowMain(); });
    logon->show();
}

void EndProgram()
{
    gEnded = true;
    QCoreApplication::quit();
}

void PlayWave(const QString &file)
{
    ui().playSound(file);
}

int FileStatus(const QString &path)
{
    if (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'))) {
        QString folder = path;
        folder.chop(1);
        if (folder.isEmpty())
            folder = QStringLiteral("/");
        // A linked folder is there while the folder exists, even with nothing in it yet.
        return QFileInfo(folder).isDir() ? 1 : 2;
    }
    const QFileInfo info(path);
    return info.isFile() && !info.isHidden() ? 1 : 2;
}

QString CardPhones(qint64 code)
{
    QStringList sources;
    for (const QString &c : Cards::phoneColumns())
        sources << Database::quoted(c);
    const Store::Columns<QVariantList> columns = Store::valueList(sources);
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                            .arg(Store::selectList(columns), Database::quoted(Cards::Table),
                                 Database::quoted(Cards::Code));
    const auto phones =
        Store::firstRow<QVariantList>(gConn(), sql, {code}, [&columns](const Store::Cells &cells) {
            return Store::readRow(cells, columns);
        });
    QString result;
    for (const QVariant &v : phones.value.value_or(QVariantList())) {
        const QString phone = v.toString();
        if (phone.isEmpty())
            continue;
        if (!result.isEmpty())
            result += QStringLiteral(", ");
        result += phone;
    }
    return result;
}

} // namespace MainMod
