/*
 * Keeps the user and system settings files in memory behind one mutex-guarded store. Each file is
 * loaded lazily through QSettings into an ordered tree of sections and keys. Lookups first match a
 * name exactly in its escaped form, then by case folding. get prefers the user file, except that
 * two Options keys take the system file's value first. Each change is applied to the user tree and
 * held as pending, and then the whole tree is rewritten as QSettings-style INI text. If the file
 * changed on disk meanwhile, it is reloaded and the pending changes are replayed. A failure keeps
 * changes in memory for the run and is told once, outside the lock.
 */
#include "platform/Settings.h"

#include "platform/FileWrite.h"
#include "platform/SystemMessage.h"
#include "platform/UiServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QThread>
#include <algorithm>
#include <optional>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Case folding that also takes final sigma as sigma, so "ΟΔΟΣ" and "οδος" meet.
QString fold(const QString &s)
{
    QString f = s.toCaseFolded();
    f.replace(QChar(0x03C2), QChar(0x03C3));
    return f;
}

// A settings file as read: its sections in order, each with its keys in order, under the
// names QSettings gives them. Keys before any section (QSettings' "General") have the empty
// section name.
struct Section
{
    QString name;
    // Keys keep their stored (escaped) spelling and the order QSettings lists them in.
    QList<std::pair<QString, QVariant>> keys;
};
using Tree = QList<Section>;

// What identifies the file on disk, so a change by another copy of the program is noticed.
struct Identity
{
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    // Modification time in nanoseconds, so 10 s and 5 ns give 10000000005.
    qint64 mtimeNs = 0;
    // Compares every field. A file missing both times compares equal, since a failed stat leaves
    // every field at its default.
    bool operator==(const Identity &) const = default;
};

Identity identityOf(const QString &file)
{
    struct stat st
    {
    };
    Identity id;
    if (::stat(QFile::encodeName(file).constData(), &st) != 0)
        return id;
    id.exists = true;
    id.dev = st.st_dev;
    id.ino = st.st_ino;
    id.size = st.st_size;
    id.mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return id;
}

// A change of this run not yet in the file: a value, or a removal.
struct Change
{
    QString section;
    QString key;
    std::optional<QString> value;
};

struct File
{
    QString name;
    // Set at the start of load, so a file is read at most once until change reloads it or setFiles
    // resets it.
    bool loaded = false;
    Tree tree;
    Identity identity;
    // Why the file could not be read; it is then never written over.
    QString unreadable;
};

struct Files
{
    QMutex mutex;
    File user;
    File system;
    // Changes applied to the user tree but not yet written. They are replayed after a reload and
    // cleared only by a successful write or by setFiles.
    QList<Change> pending;
    // Whether a failure has been told this run; cleared by a successful write and by setFiles.
    bool told = false;
};

Files &store()
{
    static Files s;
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

// QSettings reads the file, so files written by earlier versions read as they always did.
void load(File &f)
{
    f.loaded = true;
    f.tree.clear();
    f.unreadable.clear();
    // Taken before reading; change compares it with the file's current identity to notice writes
    // by another copy.
    f.identity = identityOf(f.name);
    if (!f.identity.exists)
        return;
    if (QFileInfo(f.name).isDir()) {
        f.unreadable = QStringLiteral("Στη θέση του αρχείου υπάρχει φάκελος.");
        return;
    }
    // Opened only to learn whether the file can be read, so a refusal carries the system's errno
    // text, passed through SystemMessage::greek.
    const int fd = ::open(QFile::encodeName(f.name).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        f.unreadable = SystemMessage::greek(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    ::close(fd);
    QSettings st(f.name, QSettings::IniFormat);
    // Without fallbacks only this file's own keys are listed.
    st.setFallbacksEnabled(false);
    for (const QString &path : st.allKeys()) {
        // Splits at the first '/'. "Options/UsersOn" gives section "Options" and key "UsersOn";
        // "Top" goes to the empty section; "A/B/C" gives section "A" with key "B/C".
        const qsizetype slash = path.indexOf(QLatin1Char('/'));
        const QString section = slash < 0 ? QString() : path.left(slash);
        const QString key = slash < 0 ? path : path.mid(slash + 1);
        auto it = std::find_if(f.tree.begin(), f.tree.end(),
                               [&](const Section &s) { return s.name == section; });
        if (it == f.tree.end())
            it = f.tree.insert(f.tree.end(), Section{section, {}});
        it->keys.append({key, st.value(path)});
    }
    // Whatever was parsed is kept for reading, but the file is marked unreadable so it is never
    // written over.
    if (st.status() != QSettings::NoError)
        f.unreadable = QStringLiteral("Η μορφή του αρχείου δεν αναγνωρίζεται.");
}

// An empty name takes the default path, and the file loads on first use.
File &opened(File &f, const QString &def)
{
    if (f.name.isEmpty())
        f.name = def;
    if (!f.loaded)
        load(f);
    return f;
}

File &userFile(Files &s)
{
    return opened(s.user, defaultUserFile());
}

File &systemFile(Files &s)
{
    return opened(s.system, defaultSystemFile());
}

// QSettings takes "/" and "\\" in a name as a subsection; column captions such as "Α/Α"
// are keys, so those characters are stored escaped.
QString escapeName(QString name)
{
    // '%' goes first, so a literal "%2F" in a name is stored as "%252F" and never read back as
    // '/'. "Α/Α" is stored as "Α%2FΑ".
    name.replace(QLatin1Char('%'), QLatin1String("%25"));
    name.replace(QLatin1Char('/'), QLatin1String("%2F"));
    name.replace(QLatin1Char('\\'), QLatin1String("%5C"));
    return name;
}

QString unescapeName(QString name)
{
    name.replace(QLatin1String("%2F"), QLatin1String("/"));
    name.replace(QLatin1String("%5C"), QLatin1String("\\"));
    // "%25" is restored last, so "%252F" becomes "%2F" instead of '/'.
    name.replace(QLatin1String("%25"), QLatin1String("%"));
    return name;
}

// The index of the stored (escaped) name among `names` that matches `wanted`, or -1. Names
// of deeper subsections (hand-written) are never matched, as QSettings' child keys are not.
template<typename List, typename Name>
qsizetype findFolded(const List &list, const QString &wanted, Name name)
{
    // The first pass is an exact match on the escaped form. The second is a case-folded match on
    // the unescaped form that skips names still holding '/'.
    const QString exact = escapeName(wanted);
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (name(list.at(i)) == exact)
            return i;
    }
    const QString f = fold(wanted);
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QString n = name(list.at(i));
        if (!n.contains(QLatin1Char('/')) && fold(unescapeName(n)) == f)
            return i;
    }
    return -1;
}

qsizetype findSection(const Tree &tree, const QString &section)
{
    return findFolded(tree, section, [](const Section &s) { return s.name; });
}

qsizetype findKey(const Section &s, const QString &key)
{
    return findFolded(s.keys, key, [](const std::pair<QString, QVariant> &k) { return k.first; });
}

std::optional<QString> read(const File &f, const QString &section, const QString &key)
{
    const qsizetype si = findSection(f.tree, section);
    // The empty-named section (keys before any section) is never read, so asking for an empty
    // section name finds nothing.
    if (si < 0 || f.tree.at(si).name.isEmpty())
        return std::nullopt;
    const Section &s = f.tree.at(si);
    const qsizetype ki = findKey(s, key);
    if (ki < 0)
        return std::nullopt;
    // A hand-written "a,b" is returned as "a, b".
    const QVariant &v = s.keys.at(ki).second;
    // A hand-written value with commas comes back as a list.
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(QStringLiteral(", "));
    return v.toString();
}

// The tree already says what the change would: the value stored as that text, or a removed key
// absent.
bool holds(const Tree &tree, const Change &c)
{
    const qsizetype si = findSection(tree, c.section);
    // A key is looked up only in a named section; in the empty-named one it counts as absent.
    const qsizetype ki = si >= 0 && !tree.at(si).name.isEmpty() ? findKey(tree.at(si), c.key) : -1;
    if (!c.value)
        return ki < 0;
    if (ki < 0)
        return false;
    const QVariant &v = tree.at(si).keys.at(ki).second;
    // Only a plain string equal to the new text counts. A list or byte array with the same text
    // does not, so the file is rewritten with the plain form.
    return v.typeId() == QMetaType::QString && v.toString() == *c.value;
}

void apply(Tree &tree, const Change &c)
{
    qsizetype si = findSection(tree, c.section);
    if (si >= 0 && tree.at(si).name.isEmpty())
        si = -1;
    if (si < 0) {
        // Removing from a section that does not exist changes nothing.
        if (!c.value)
            return;
        // A new section is stored under the escaped spelling of the requested name.
        tree.append(Section{escapeName(c.section), {}});
        si = tree.size() - 1;
    }
    Section &s = tree[si];
    const qsizetype ki = findKey(s, c.key);
    if (!c.value) {
        if (ki >= 0)
            s.keys.removeAt(ki);
        return;
    }
    // A new key keeps the section's existing spelling; an existing one its own.
    if (ki >= 0)
        s.keys[ki].second = *c.value;
    else
        s.keys.append({escapeName(c.key), *c.value});
}

// ---- the file's text, as QSettings writes its INI format -----------------------------------

bool isHexDigit(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

QByteArray iniKey(const QString &key)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    for (const QChar qc : key) {
        const char16_t c = qc.unicode();
        // A '/' left in a stored name, as in a hand-written deeper subsection, is written as '\'.
        if (c == u'/') {
            out += '\\';
        } else if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                   (c >= u'0' && c <= u'9') || c == u'_' || c == u'-' || c == u'.') {
            out += char(c);
        } else if (c <= 0xFF) {
            // Other Latin-1 characters become %XX and the rest %U with four hex digits. 'Α'
            // (U+0391) gives "%U0391", so the stored "Α%2FΑ" is written as "%U0391%252F%U0391".
            out += '%';
            out += hex[c / 16];
            out += hex[c % 16];
        } else {
            out += "%U";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += hex[(c >> shift) & 0xF];
        }
    }
    return out;
}

QByteArray iniString(const QString &text)
{
    // Marked values are bytes, written as they are.
    const bool utf8 = !(text.startsWith(QLatin1String("@ByteArray(")) ||
                        text.startsWith(QLatin1String("@Variant(")));
    QByteArray out;
    bool needsQuotes = false;
    // After a \0 or \x escape, a following hex digit would be read as part of it, so that digit is
    // escaped too: 0x01 then 'a' gives \x1\x61.
    bool escapeNextIfDigit = false;
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        // A ';', ',' or '=' anywhere makes the whole value quoted, so a,b is written as "a,b" with
        // the quotes.
        if (c == u';' || c == u',' || c == u'=')
            needsQuotes = true;
        if (escapeNextIfDigit && isHexDigit(c)) {
            out += "\\x" + QByteArray::number(uint(c), 16);
            // continue leaves escapeNextIfDigit set, so every hex digit in a run after an escape
            // is escaped.
            continue;
        }
        escapeNextIfDigit = false;
        switch (c) {
        case u'\0':
            out += "\\0";
            escapeNextIfDigit = true;
            break;
        case u'\a':
            out += "\\a";
            break;
        case u'\b':
            out += "\\b";
            break;
        case u'\f':
            out += "\\f";
            break;
        case u'\n':
            out += "\\n";
            break;
        case u'\r':
            out += "\\r";
            break;
        case u'\t':
            out += "\\t";
            break;
        case u'\v':
            out += "\\v";
            break;
        case u'"':
        case u'\\':
            out += '\\';
            out += char(c);
            break;
        default:
            // Control characters are always \x escapes. In marked (non-UTF-8) text, characters
            // from 0x7F up are escaped as well and the rest are written as single bytes.
            if (c <= 0x1F || (c >= 0x7F && !utf8)) {
                out += "\\x" + QByteArray::number(uint(c), 16);
                escapeNextIfDigit = true;
            } else if (utf8) {
                out += QString(qc).toUtf8();
            } else {
                out += char(c);
            }
        }
    }
    // Quotes also keep a leading or trailing space.
    if (needsQuotes || out.startsWith(' ') || out.endsWith(' '))
        out = '"' + out + '"';
    return out;
}

QString markedText(const QVariant &v)
{
    // A byte array is written as @ByteArray(...) with its bytes read as Latin-1; iniString then
    // treats it as marked.
    if (v.typeId() == QMetaType::QByteArray)
        return QStringLiteral("@ByteArray(") + QString::fromLatin1(v.toByteArray()) +
               QLatin1Char(')');
    QString s = v.toString();
    // Text holding a NUL is wrapped as @String(...).
    if (s.contains(QChar(0)))
        return QStringLiteral("@String(") + s + QLatin1Char(')');
    // A leading '@' is doubled so the value is not taken as a marker: "@home" is written as
    // "@@home".
    if (s.startsWith(QLatin1Char('@')))
        s.prepend(QLatin1Char('@'));
    return s;
}

QByteArray iniValue(const QVariant &v)
{
    if (v.typeId() != QMetaType::QStringList)
        return iniString(markedText(v));
    const QStringList list = v.toStringList();
    // An empty list is written as @Invalid().
    if (list.isEmpty())
        return "@Invalid()";
    QByteArray out;
    for (const QString &item : list) {
        if (!out.isEmpty())
            out += ", ";
        // Each item is quoted on its own, so a comma inside an item does not split it.
        out += iniString(markedText(item));
    }
    return out;
}

QByteArray iniText(const Tree &tree)
{
    QList<const Section *> order;
    for (const Section &s : tree) {
        // Sections left with no keys, such as after a removal, lose their header.
        if (s.keys.isEmpty())
            continue;
        // The empty-named group goes first, as [General]. A real section named "general" in any
        // case becomes [%General] so the two are not mixed.
        if (s.name.isEmpty())
            order.prepend(&s);
        else
            order.append(&s);
    }
    QByteArray out;
    for (const Section *s : std::as_const(order)) {
        if (!out.isEmpty())
            out += '\n';
        if (s->name.isEmpty())
            out += "[General]";
        else if (s->name.compare(QLatin1String("general"), Qt::CaseInsensitive) == 0)
            out += "[%General]";
        else
            out += '[' + iniKey(s->name) + ']';
        out += '\n';
        for (const auto &[key, value] : s->keys)
            out += iniKey(key) + '=' + iniValue(value) + '\n';
    }
    return out;
}

// ---- writing and telling -----------------------------------------------------------------

QString notSaved(const QString &file, const QString &reason)
{
    return QStringLiteral("Οι ρυθμίσεις του προγράμματος δεν αποθηκεύτηκαν στο αρχείο %1.\r\n%2"
                          "\r\nΤο αρχείο έμεινε όπως ήταν· οι αλλαγές ισχύουν μέχρι να κλείσει το "
                          "πρόγραμμα.")
        .arg(QDir::toNativeSeparators(file), reason);
}

QString unreadableText(const File &f)
{
    return QStringLiteral("Το αρχείο ρυθμίσεων %1 δεν διαβάζεται.\r\n%2\r\nΔεν θα αντικατασταθεί· "
                          "οι ρυθμίσεις δεν θα αποθηκεύονται σε αυτή την εκτέλεση.")
        .arg(QDir::toNativeSeparators(f.name), f.unreadable);
}

// Said once a run (again after a write succeeds); on the window's thread, never while the
// store is locked, since the message's own event loop may save settings.
void tell(const QString &text)
{
    // The text is captured by value, so a queued call owns its copy.
    auto show = [text] {
        Ui::msg(text, MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Kordalin"));
    };
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    // With no application object nothing is shown; from another thread the message is queued to
    // the application's thread.
    if (QThread::currentThread() == app->thread())
        show();
    else
        QMetaObject::invokeMethod(app, show, Qt::QueuedConnection);
}

// Applies a change and writes the whole file through the house's writer. Returns what the
// user must be told, if anything.
QString change(const QList<Change> &changes)
{
    Files &s = store();
    QMutexLocker lock(&s.mutex);
    File &f = userFile(s);
    // Another copy of the program wrote the file meanwhile: its values are kept.
    if (f.unreadable.isEmpty() && identityOf(f.name) != f.identity) {
        // After a reload, this run's pending changes are laid over the values on disk.
        load(f);
        for (const Change &p : std::as_const(s.pending))
            apply(f.tree, p);
    }
    // Values set again as they are (the data folder at every start) leave the file alone.
    if (f.unreadable.isEmpty() && s.pending.isEmpty() &&
        std::all_of(changes.begin(), changes.end(),
                    [&](const Change &c) { return holds(f.tree, c); }))
        return {};
    // Reached when some value differs or earlier changes are still pending, so a failed write is
    // retried by the next change. Changes are applied and kept even when the file cannot be
    // written, so they hold in memory for the run.
    for (const Change &c : changes) {
        apply(f.tree, c);
        s.pending.append(c);
    }
    QString error;
    if (!f.unreadable.isEmpty()) {
        error = unreadableText(f);
    } else {
        // The parent folder is created first, for a first save.
        QDir().mkpath(QFileInfo(f.name).absolutePath());
        const QString reason =
            FileWrite::write(f.name, iniText(f.tree), FileWrite::NewFile::Private);
        // An empty reason from FileWrite::write means the file was written.
        if (reason.isEmpty()) {
            s.pending.clear();
            // Taking the new identity keeps this run's own write from looking like another copy's.
            f.identity = identityOf(f.name);
            // A later failure will be told again.
            s.told = false;
            return {};
        }
        error = notSaved(f.name, reason);
    }
    // Only the first failure since the last success returns text to tell.
    if (s.told)
        return {};
    s.told = true;
    return error;
}

bool isLocked(const QString &section, const QString &key)
{
    // Only Options/UsersOn and Options/PizzaOn are locked, matched by case folding.
    if (fold(section) != fold(QStringLiteral("Options")))
        return false;
    const QString k = fold(key);
    return k == fold(QStringLiteral("UsersOn")) || k == fold(QStringLiteral("PizzaOn"));
}

} // namespace

namespace Settings {

QString get(const QString &section, const QString &key, const QString &def)
{
    Files &s = store();
    QMutexLocker lock(&s.mutex);
    // For a locked key the system file wins. Otherwise the user file is read, then the system
    // file, then def.
    if (isLocked(section, key)) {
        if (auto v = read(systemFile(s), section, key))
            return *v;
    }
    if (auto v = read(userFile(s), section, key))
        return *v;
    if (auto v = read(systemFile(s), section, key))
        return *v;
    return def;
}

std::optional<QString> lockedValue(const QString &section, const QString &key)
{
    // Yields a value only for a locked key that the system file sets.
    if (!isLocked(section, key))
        return std::nullopt;
    Files &s = store();
    QMutexLocker lock(&s.mutex);
    return read(systemFile(s), section, key);
}

int getInt(const QString &section, const QString &key, int def)
{
    // An empty or missing value gives def.
    const QString text = get(section, key, QString()).trimmed();
    if (text.isEmpty())
        return def;
    bool ok = false;
    const int i = text.toInt(&ok);
    if (ok)
        return i;
    // A decimal inside the int range is rounded, so "3.6" gives 4. "1e12" is outside the range and
    // ends as def. "True" in any case gives -1 and "False" gives 0.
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
    // The message is shown after change returns, so the store's lock is already released.
    if (const QString text = change({Change{section, key, value}}); !text.isEmpty())
        tell(text);
}

void set(const QString &section, const QString &key, int value)
{
    set(section, key, QString::number(value));
}

// All keys of the section go in one change and one write.
void set(const QString &section, const QList<std::pair<QString, QString>> &values)
{
    QList<Change> changes;
    for (const auto &[key, value] : values)
        changes.append({section, key, value});
    if (const QString text = change(changes); !text.isEmpty())
        tell(text);
}

void remove(const QString &section, const QString &key)
{
    {
        Files &s = store();
        QMutexLocker lock(&s.mutex);
        // A key the user file does not hold needs no write, so a key set only in the system file
        // stays as it is.
        if (!read(userFile(s), section, key))
            return;
    }
    if (const QString text = change({Change{section, key, std::nullopt}}); !text.isEmpty())
        tell(text);
}

bool readable()
{
    QString text;
    {
        Files &s = store();
        QMutexLocker lock(&s.mutex);
        const File &f = userFile(s);
        if (f.unreadable.isEmpty())
            return true;
        // The unreadable message shares change's told flag, so it appears at most once until a
        // write succeeds.
        if (!s.told) {
            s.told = true;
            text = unreadableText(f);
        }
    }
    if (!text.isEmpty())
        tell(text);
    return false;
}

void setFiles(const QString &userFile, const QString &systemFile)
{
    Files &s = store();
    QMutexLocker lock(&s.mutex);
    // Both files are reset to unloaded, and an empty name falls back to the default path on next
    // use. Pending changes and the told flag are dropped.
    s.user = File();
    s.user.name = userFile;
    s.system = File();
    s.system.name = systemFile;
    s.pending.clear();
    s.told = false;
}

QString userFile()
{
    Files &s = store();
    QMutexLocker lock(&s.mutex);
    // Returns the name after any default is applied; this also loads the file on first use.
    return userFile(s).name;
}

QString systemFile()
{
    Files &s = store();
    QMutexLocker lock(&s.mutex);
    return systemFile(s).name;
}

} // namespace Settings
