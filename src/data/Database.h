#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The two data files and their connections. Both files are SQLite; every connection opened
// here has foreign keys off, a rollback journal, a 5 s busy timeout, the GREEK collation and the
// like/upper/lower functions that fold case and accents (see GreekText.h).
namespace Database {

inline const QString MainConnectionName = QStringLiteral("gConn");
inline const QString UsersConnectionName = QStringLiteral("gUsersConn");
inline const QString MainFileName = QStringLiteral("kordalin.mdb");
inline const QString UsersFileName = QStringLiteral("kordalinU.mdb");

// The open (or closed) connections; invalid before the first open.
[[nodiscard]] QSqlDatabase main();
[[nodiscard]] QSqlDatabase users();

// Open an existing file (never creates one), read-only when asked or when the file is. A
// missing or damaged file is a failure, with a description in *error.
[[nodiscard]] bool openMain(const QString &file, QString *error = nullptr, bool readOnly = false);
[[nodiscard]] bool openUsers(const QString &file, QString *error = nullptr, bool readOnly = false);
void closeMain();
void closeUsers();

// What a data file is, read before any connection of the program opens it.
struct FileCheck
{
    enum class Verdict { Good, Missing, Damaged, Foreign };
    Verdict verdict = Verdict::Good;
    // SQLite's own error code and text for a missing or damaged file.
    int code = 0;
    QString text;
    // The user may view the file but not save into it (the file or its folder is read-only).
    bool readOnly = false;
};
// A file lacking one of the tables named is Foreign: a database of another program.
[[nodiscard]] FileCheck examine(const QString &file, const QStringList &tables);
[[nodiscard]] bool isReadOnly(const QString &file);
// The connection was opened read-only (the file is, or the run may not write).
[[nodiscard]] bool isReadOnly(const QSqlDatabase &db);

// Existing opens a read-only file read-only, so a save fails instead of writing into it;
// ReadOnly opens any file so.
enum class OpenMode { Existing, ReadOnly, Create };
// Opens any named connection the same way (other tools, checks of a copied file).
[[nodiscard]] bool open(const QString &connectionName, const QString &file, OpenMode mode,
                        QString *error = nullptr);
void close(const QString &connectionName);
// Registers the collation and functions and sets the pragmas on an already open connection.
[[nodiscard]] bool configure(QSqlDatabase &db, QString *error = nullptr);
// Sets up a job's own connection so that its one transaction's changed pages stay in memory
// until the commit: in journal mode DELETE, once a changed page reaches the file before the
// commit, a rollback writes every changed page back from the journal and waits for the disk
// (seconds on a hundred thousand cards), where pages that stayed here are simply restored. The
// room is bounded (past it the changes spill as before) and goes when the connection closes.
void holdChangesInMemory(const QSqlDatabase &db);
// The same for a job whose changes outgrow a job's memory: they reach the file in a few
// large steps, so memory stays bounded and the run waits for few syncs; a Cancel after a spill
// writes the spilled pages back.
void spillChangesInBounds(const QSqlDatabase &db);
// The file a connection is open on.
[[nodiscard]] QString fileOf(const QSqlDatabase &db);

// Runs a script of several statements (schema, seed rows).
[[nodiscard]] bool execScript(QSqlDatabase &db, const QString &sql, QString *error = nullptr);

// Where the template data files are: beside an installed program (share/kordalin), in the
// build tree, or the build's share folder fixed at compile time. Empty when none is found.
[[nodiscard]] QString templateFolder();
// Copies the two templates into folder (created when missing): both are written whole under
// temporary names first and only then take their names, so a full disk leaves no half set.
// A data file that is already there is kept, never overwritten; the one missing is added.
[[nodiscard]] bool seedFolder(const QString &folder, QString *error = nullptr);
// Full path of the file called name in folder, matching without regard to case; empty when
// there is none.
[[nodiscard]] QString findFile(const QString &folder, const QString &name);

// Search values for LIKE: bind the result and write  col LIKE :v ESCAPE '\'  so that %, _
// and \ typed by the user match themselves.
inline constexpr char LikeEscape = '\\';

// How long a connection waits for a file another connection is writing (PRAGMA busy_timeout).
inline constexpr int BusyTimeoutMs = 5000;
[[nodiscard]] QString likeEscaped(const QString &userText);
[[nodiscard]] QString likePrefix(const QString &userText);   // "abc%"
[[nodiscard]] QString likeContains(const QString &userText); // "%abc%"

// Statements over columns named by the table headers, values bound in the order given:
//   INSERT INTO "T" ("a", "b") VALUES (?, ?)
//   UPDATE "T" SET "a" = ?, "b" = ? WHERE "key" = ?   (the key's value bound last)
[[nodiscard]] QString insertSql(const QString &table, const QStringList &columns);
[[nodiscard]] QString updateSql(const QString &table, const QStringList &columns,
                                const QString &key);

// An identifier for SQL text, in double quotes ("End", "Group", MEDRA's names with blanks).
// Only for names from the table headers, never for input.
[[nodiscard]] QString quoted(const QString &identifier);
// Each quoted, joined by ", " (a column list).
[[nodiscard]] QString quotedList(const QStringList &identifiers);

} // namespace Database
