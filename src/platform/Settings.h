#pragma once

#include <QList>
#include <QString>
#include <optional>
#include <utility>

// The per-user settings store: string values under section and key, every read with a
// default. Section and key match without regard to case (Greek included). A value set in
// the system-wide file for a locked key ("Options"/"UsersOn", "Options"/"PizzaOn") wins
// over the user's own file. The user's file is read as QSettings reads its INI format and
// written whole through FileWrite: a write that fails (a full disk) leaves the file as it was,
// keeps the value for the run and tells the user once, in Greek.
namespace Settings {

[[nodiscard]] QString get(const QString &section, const QString &key, const QString &def);
[[nodiscard]] int getInt(const QString &section, const QString &key, int def);
void set(const QString &section, const QString &key, const QString &value);
void set(const QString &section, const QString &key, int value);
// Several keys of a section in one write of the file (a window's whole layout as it closes).
void set(const QString &section, const QList<std::pair<QString, QString>> &values);
void remove(const QString &section, const QString &key);

// The system-wide file sets this locked key for every account: its value, else nothing.
[[nodiscard]] std::optional<QString> lockedValue(const QString &section, const QString &key);

// False when the user's settings file is there but cannot be read: the user is told once
// which file and why; it is never written over, so start-up must not take defaults for it.
[[nodiscard]] bool readable();

// Points the store at other files (tests); empty names restore the defaults
// (~/.config/Kordalin/Kordalin.conf and /etc/xdg/Kordalin/Kordalin.conf).
void setFiles(const QString &userFile, const QString &systemFile);
[[nodiscard]] QString userFile();
[[nodiscard]] QString systemFile();

} // namespace Settings
