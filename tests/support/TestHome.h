#pragma once

#include "support/ScriptedUi.h"

#include <QByteArray>
#include <QHash>
#include <QTemporaryDir>
#include <memory>

// A fresh home for one test: a temporary folder as HOME and XDG data/config home (so the
// per-user data folder lies inside it), user and system-wide settings files in it, the
// Greek locale, and scripted UI services with a fixed clock. Create it in init(), destroy
// it in cleanup(); answers still queued then fail the test.
class TestHome
{
public:
    TestHome();
    ~TestHome();
    TestHome(const TestHome &) = delete;
    TestHome &operator=(const TestHome &) = delete;

    [[nodiscard]] ScriptedUi &ui() { return m_ui; }
    // The temporary home folder.
    [[nodiscard]] QString path() const;
    // A path inside the home (the file is not created).
    [[nodiscard]] QString file(const QString &relative) const;
    // QStandardPaths::AppDataLocation, created and empty.
    [[nodiscard]] QString dataFolder() const;
    [[nodiscard]] QString userSettingsFile() const;
    [[nodiscard]] QString systemSettingsFile() const;
    // Writes a value into the system-wide settings file, as an administrator would.
    void setSystemSetting(const QString &section, const QString &key, const QString &value);

private:
    QTemporaryDir m_dir;
    ScriptedUi m_ui;
    QHash<QByteArray, QByteArray> m_savedEnv;
    QList<QByteArray> m_unsetEnv;
};
