#pragma once

#include <QSqlDatabase>
#include <QString>
#include <initializer_list>

class QAction;
class QWidget;

// Shared state and routines of the main module: the data folder and its two databases, the
// log-in of the run, and the few values that windows hand to each other.
namespace MainMod {

inline const QString AppName = QStringLiteral("Kordalin");

// "Brantwell Kordalin Ver. 1.0.0"
[[nodiscard]] QString MainCaption();
// "1.0.0"
[[nodiscard]] QString Version();

// Data folder and the full paths of its two files (set at start-up).
extern QString gDataPath;
extern QString gDbFile;
extern QString gUsersDbFile;

// The two connections, open for the whole run.
[[nodiscard]] QSqlDatabase gConn();
[[nodiscard]] QSqlDatabase gUsersConn();

// Log-in of the run: name as typed ("Admin", a user, or empty in entry-password mode), rights
// group (Users::AdministratorGroup, Users::RestrictedGroup, 0 nobody) and whether user log-in
// is on.
extern QString gUserName;
extern int gUserGroup;
extern bool gUsersOn;
// A restricted user (Users::RestrictedGroup in user log-in mode) may not add, edit or delete cards,
// nor change card categories, through any window.
[[nodiscard]] bool restrictedUser();
// Why the data files are open read-only in this run (a read-only file, or a folder lock this
// copy cannot hold); empty when they may be written. Every command that writes is off then.
extern QString gReadOnly;
// True, after telling the user why, when the data may not be written in this run: for the
// commands that write, before any typing starts.
[[nodiscard]] bool refusedReadOnly();
// Greys the commands that write while the data is read-only, each telling why when pointed at.
void keepWritesOff(std::initializer_list<QWidget *> commands);
// The same for the items of a pop-up menu: greyed, the reason shown when pointed at.
void keepWritesOff(std::initializer_list<QAction *> commands);
// Order-taking mode.
extern bool gPizzaOn;

// The search text a call window's own search leaves for the search picker.
extern QString gFindText;

// The card window is loaded.
extern bool gCardOpen;
// The user declined the agreement in this run.
extern bool gNotAgreed;

// Start-up: finds the data folder, opens both databases and shows the entry-password window.
// False when the program is to end without running its event loop.
[[nodiscard]] bool Main();

// Loads and shows the main window for the admitted user; ends the program when the user
// declines the agreement.
void ShowMain();
// Shows the user log-in window.
void ShowLogon();
// Ends the program: leaves the event loop, or tells start-up not to enter it.
void EndProgram();
// The program is ending (set by EndProgram()).
extern bool gEnded;

// Plays a sound file without waiting; silent when it cannot be played.
void PlayWave(const QString &file);
// 1 when the file is there, 2 when it is missing (hidden files and folders count as
// missing). A path ending in a separator names a folder: 1 while that folder exists.
[[nodiscard]] int FileStatus(const QString &path);
// The card's telephones (home 1, work 1, home 2, work 2, mobile) joined by ", ".
[[nodiscard]] QString CardPhones(qint64 code);

// The per-user data folder, the default data folder.
[[nodiscard]] QString defaultDataFolder();

} // namespace MainMod
