#include "platform/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <memory>
#include <optional>

namespace {

// Case folding that also takes final sigma as sigma, so "ΟΔΟΣ" and "οδος" meet.
QString fold(const QString &s)
{
    QString f = s.toCaseFolded();
    f.replace(QChar(0x03C2), QChar(0x03C3));
    return f;
}

struct Store
{
    QMutex mutex;
    QString userName;
    QString systemName;
    std::unique_ptr<QSettings> user;
    std::unique_ptr<QSettings> system;
};

Store &store()
{
    static Store s;
    return s;
}

QString defaultUserFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Kordalin/Kordalin.conf");
}

QString defaultSystemFile()
{
    return QStringLiteral("/etc/xdg/Kordalin/Kordalin.conf");
}

QSettings &open(std::unique_ptr<QSettings> &st, const QString &name, const QString &def)
{
    if (!st) {
        st = std::make_unique<QSettings>(name.isEmpty() ? def : name, QSettings::IniFormat);
        st->setFallbacksEnabled(false);
    }
    return *st;
}

QSettings &userSettings(Store &s)
{
    return open(s.user, s.userName, defaultUserFile());
}

QSettings &systemSettings(Store &s)
{
    return open(s.system, s.systemName, defaultSystemFile());
}

// QSettings takes "/" and "\\" in a name as a subsection; column captions such as "Α/Α"
// are keys, so those characters are stored escaped.
QString escapeName(QString name)
{
    name.replace(QLatin1Char('%'), QLatin1String("%25"));
    name.replace(QLatin1Char('/'), QLatin1String("%2F"));
    name.replace(QLatin1Char('\\'), QLatin1String("%5C"));
    return name;
}

QString unescapeName(QString name)
{
    name.replace(QLatin1String("%2F"), QLatin1String("/"));
    name.replace(QLatin1String("%5C"), QLatin1String("\\"));
    name.replace(QLatin1String("%25"), QLatin1String("%"));
    return name;
}

// The stored (escaped) name among `names` that matches `wanted`, or empty.
QString findFolded(const QStringList &names, const QString &wanted)
{
    const QString exact = escapeName(wanted);
    if (names.contains(exact))
        return exact;
    const QString f = fold(wanted);
    for (const QString &n : names) {
        if (fold(unescapeName(n)) == f)
            return n;
    }
    return {};
}

// The stored spelling of section/key, or empty when the file has no such key.
QString storedPath(QSettings &st, const QString &section, const QString &key)
{
    const QString group = findFolded(st.childGroups(), section);
    if (group.isEmpty())
        return {};
    st.beginGroup(group);
    const QString k = findFolded(st.childKeys(), key);
    st.endGroup();
    if (k.isEmpty())
        return {};
    return group + QLatin1Char('/') + k;
}

std::optional<QString> read(QSettings &st, const QString &section, const QString &key)
{
    const QString path = storedPath(st, section, key);
    if (path.isEmpty())
        return std::nullopt;
    const QVariant v = st.value(path);
    // A hand-written value with commas comes back as a list.
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(QStringLiteral(", "));
    return v.toString();
}

bool isLocked(const QString &section, const QString &key)
{
    if (fold(section) != fold(QStringLiteral("Options")))
        return false;
    const QString k = fold(key);
    return k == fold(QStringLiteral("UsersOn")) || k == fold(QStringLiteral("PizzaOn"));
}

} // namespace

namespace Settings {

QString get(const QString &section, const QString &key, const QString &def)
{
    Store &s = store();
    QMutexLocker lock(&s.mutex);
    if (isLocked(section, key)) {
        if (auto v = read(systemSettings(s), section, key))
            return *v;
    }
    if (auto v = read(userSettings(s), section, key))
        return *v;
    if (auto v = read(systemSettings(s), section, key))
        return *v;
    return def;
}

std::optional<QString> lockedValue(const QString &section, const QString &key)
{
    if (!isLocked(section, key))
        return std::nullopt;
    Store &s = store();
    QMutexLocker lock(&s.mutex);
    return read(systemSettings(s), section, key);
}

int getInt(const QString &section, const QString &key, int def)
{
    const QString text = get(section, key, QString()).trimmed();
    if (text.isEmpty())
        return def;
    bool ok = false;
    const int i = text.toInt(&ok);
    if (ok)
        return i;
    const double d = text.toDouble(&ok);
    if (ok && d > -2147483648.0 && d < 2147483647.0)
        return qRound(d);
    // Booleans saved as words.
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return -1;
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return 0;
    return def;
}

void set(const QString &section, const QString &key, const QString &value)
{
    Store &s = store();
    QMutexLocker lock(&s.mutex);
    QSettings &st = userSettings(s);
    QString path = storedPath(st, section, key);
    if (path.isEmpty()) {
        // Keep the section's existing spelling for a new key.
        QString group = findFolded(st.childGroups(), section);
        if (group.isEmpty())
            group = escapeName(section);
        path = group + QLatin1Char('/') + escapeName(key);
    }
    st.setValue(path, value);
    st.sync();
}

void set(const QString &section, const QString &key, int value)
{
    set(section, key, QString::number(value));
}

void remove(const QString &section, const QString &key)
{
    Store &s = store();
    QMutexLocker lock(&s.mutex);
    QSettings &st = userSettings(s);
    const QString path = storedPath(st, section, key);
    if (path.isEmpty())
        return;
    st.remove(path);
    st.sync();
}

void setFiles(const QString &userFile, const QString &systemFile)
{
    Store &s = store();
    QMutexLocker lock(&s.mutex);
    if (s.user)
        s.user->sync();
    s.user.reset();
    s.system.reset();
    s.userName = userFile;
    s.systemName = systemFile;
}

QString userFile()
{
    Store &s = store();
    QMutexLocker lock(&s.mutex);
    return userSettings(s).fileName();
}

QString systemFile()
{
    Store &s = store();
    QMutexLocker lock(&s.mutex);
    return systemSettings(s).fileName();
}

} // namespace Settings
