/*
 * Gives each test a home of its own. The constructor saves the environment variables it will
 * touch, noting which were unset. It then points HOME and the XDG data, config and cache folders
 * into a temporary folder and creates the etc folder and the data folder there. It aims the
 * settings store at a user file and a system file inside that home, installs the Greek locale and
 * makes the scripted UI the one in use. The destructor undoes these steps in reverse order.
 */
#include "support/TestHome.h"

#include "platform/GreekLocale.h"
#include "platform/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>

namespace {

const char *const envNames[] = {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME",
                                "XDG_DOCUMENTS_DIR"};

} // namespace

TestHome::TestHome()
{
    QVERIFY2(m_dir.isValid(), "cannot make a temporary home");
    // A variable that was set gets its old value back in the destructor, and one that was not set
    // is unset there, so the process environment ends as it began.
    for (const char *name : envNames) {
        if (qEnvironmentVariableIsSet(name))
            m_savedEnv.insert(name, qgetenv(name));
        else
            m_unsetEnv.append(name);
    }
    // The program's own names, so the standard folders are the ones it uses.
    QCoreApplication::setApplicationName(QStringLiteral("Kordalin"));
    const QString home = m_dir.path();
    qputenv("HOME", QFile::encodeName(home));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home + QStringLiteral("/.local/share")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("/.config")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home + QStringLiteral("/.cache")));
    QDir().mkpath(home + QStringLiteral("/etc"));
    QDir().mkpath(dataFolder());

    Settings::setFiles(userSettingsFile(), systemSettingsFile());
    GreekLocale::install();
    setUi(&m_ui);
}

TestHome::~TestHome()
{
    // An answer nobody asked for means a dialog the test expected never came.
    const QString pending = m_ui.pendingDescription();
    // Checked only while a test function runs and has not already failed, so a test that failed
    // for another reason reports just that failure.
    if (!pending.isEmpty() && QTest::currentTestFunction() && !QTest::currentTestFailed())
        QTest::qFail(qPrintable(QStringLiteral("scripted but never asked: ") + pending), __FILE__,
                     __LINE__);
    // The UI and the settings files are let go before the environment comes back, so nothing reads
    // the restored HOME through them.
    setUi(nullptr);
    Settings::setFiles(QString(), QString());
    for (auto it = m_savedEnv.cbegin(); it != m_savedEnv.cend(); ++it)
        qputenv(it.key().constData(), it.value());
    for (const QByteArray &name : m_unsetEnv)
        qunsetenv(name.constData());
}

QString TestHome::path() const
{
    return m_dir.path();
}

QString TestHome::file(const QString &relative) const
{
    return m_dir.filePath(relative);
}

QString TestHome::dataFolder() const
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString TestHome::userSettingsFile() const
{
    return file(QStringLiteral(".config/Kordalin/Kordalin.conf"));
}

QString TestHome::systemSettingsFile() const
{
    return file(QStringLiteral("etc/xdg/Kordalin/Kordalin.conf"));
}

void TestHome::setSystemSetting(const QString &section, const QString &key, const QString &value)
{
    {
        // Scoped so that the QSettings object is gone, and its write flushed to disk, before the
        // settings store is pointed at the file again below.
        QSettings st(systemSettingsFile(), QSettings::IniFormat);
        st.setValue(section + QLatin1Char('/') + key, value);
        st.sync();
    }
    // Reopen the store so it reads the file afresh.
    Settings::setFiles(userSettingsFile(), systemSettingsFile());
}
