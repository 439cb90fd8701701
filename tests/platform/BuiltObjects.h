#pragma once

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

// What the compiler made, read back with binutils: which symbols each object file defines and
// refers to (nm), and which of its functions refers to which symbol (readelf's relocations).
// The house's checks hold these to their rooms, so a call is found however its source is
// spelt: through a macro, an alias, a variable holding the mode, a template, a helper.
namespace Built {

// One object file of a room: the source it was built from (its path under src) and its
// symbols, demangled.
struct Object
{
    QString room;
    QString source; // "cards/frmAddress.cpp"
    QString file;   // the object file itself
    QSet<QString> undefined;
    QSet<QString> defined; // global, strong or weak
    QSet<QString> weak;    // instantiated here from a header: a template, an inline function
};

// A use of a symbol by a function of an object.
struct Use
{
    QString function;
    QString symbol;
};

// Runs a binutils tool; its standard output, or empty when it could not run.
inline QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(program, args);
    if (!p.waitForStarted() || !p.waitForFinished(120000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The source an object file was built from, by its path under src: CMake names an object
// <build>/src/<folder>/CMakeFiles/<target>.dir/<source>.o.
inline QString sourceOf(const QString &objectFile)
{
    const qsizetype files = objectFile.lastIndexOf(QStringLiteral("/CMakeFiles/"));
    const qsizetype src = objectFile.lastIndexOf(QStringLiteral("/src/"), files);
    const qsizetype dir = objectFile.indexOf(QStringLiteral(".dir/"), files);
    if (files < 0 || src < 0 || dir < 0)
        return objectFile;
    QString name = QDir::cleanPath(objectFile.mid(dir + 5));
    if (name.endsWith(QStringLiteral(".o")))
        name.chop(2);
    return objectFile.mid(src + 5, files - src - 5) + QLatin1Char('/') + name;
}

// The symbols of each object, from one run of nm over them all.
inline QList<Object> read(const QString &room, const QStringList &objectFiles)
{
    QList<Object> out;
    if (objectFiles.isEmpty())
        return out;
    QHash<QString, qsizetype> at;
    for (const QString &f : objectFiles) {
        at.insert(f, out.size());
        out.append({room, sourceOf(f), f, {}, {}, {}});
    }
    const QString text = run(QStringLiteral("nm"),
                             QStringList{QStringLiteral("-A"), QStringLiteral("-C")} + objectFiles);
    for (const QStringView line : QStringView(text).split(u'\n')) {
        // "<file>:<16 hex or blanks> <type> <name>"
        const qsizetype colon = line.indexOf(u':');
        if (colon < 0 || line.size() < colon + 20)
            continue;
        const auto object = at.constFind(line.left(colon).toString());
        if (object == at.cend())
            continue;
        const QChar type = line.at(colon + 18);
        const QString name = line.mid(colon + 20).toString();
        Object &o = out[*object];
        if (type == u'U')
            o.undefined.insert(name);
        else if (type == u'W' || type == u'V' || type == u'u') {
            o.defined.insert(name);
            o.weak.insert(name);
        } else if (type.isUpper())
            o.defined.insert(name);
    }
    return out;
}

// Every use of a symbol by a function of the object file: each relocation, by the function
// whose code holds it (a relocation outside any function names its section).
inline QList<Use> uses(const QString &objectFile)
{
    const QString text = run(QStringLiteral("readelf"),
                             {QStringLiteral("-W"), QStringLiteral("-C"), QStringLiteral("-S"),
                              QStringLiteral("-s"), QStringLiteral("-r"), objectFile});
    static const QRegularExpression sectionLine(QStringLiteral("^\\s*\\[\\s*(\\d+)\\]\\s+(\\S+)"));
    static const QRegularExpression symbolLine(
        QStringLiteral("^\\s*\\d+:\\s+([0-9a-f]+)\\s+(0x[0-9a-f]+|\\d+)\\s+FUNC\\s+\\w+\\s+\\w+\\s+"
                       "(\\d+)\\s+(.+)$"));
    static const QRegularExpression relocations(
        QStringLiteral("^Relocation section '\\.rela?(\\S+)'"));
    static const QRegularExpression relocation(QStringLiteral(
        "^([0-9a-f]+)\\s+[0-9a-f]+\\s+\\S+\\s+[0-9a-f]+\\s+(.+?)(?:\\s+[+-]\\s+[0-9a-f]+)?$"));
    struct Function
    {
        qulonglong start, size;
        QString name;
    };
    struct Relocation
    {
        QString section;
        qulonglong offset;
        QString symbol;
    };
    QHash<QString, int> sections;          // by name
    QHash<int, QList<Function>> functions; // by section
    QList<Relocation> found;
    QString inSection;
    // readelf gives the relocations before the symbols: each is placed once all are read.
    for (const QStringView line : QStringView(text).split(u'\n')) {
        if (line.startsWith(u'R')) {
            if (const auto m = relocations.match(line); m.hasMatch())
                inSection = m.captured(1);
            continue;
        }
        if (line.isEmpty()) {
            inSection.clear();
            continue;
        }
        if (!inSection.isEmpty()) {
            if (inSection.startsWith(QStringLiteral(".debug")) ||
                inSection.startsWith(QStringLiteral(".eh_frame")))
                continue;
            if (const auto m = relocation.match(line); m.hasMatch())
                found.append({inSection, m.captured(1).toULongLong(nullptr, 16), m.captured(2)});
            continue;
        }
        if (line.startsWith(u"  [")) {
            if (const auto m = sectionLine.match(line); m.hasMatch())
                sections.insert(m.captured(2), m.captured(1).toInt());
        } else if (!line.contains(u" FUNC ")) {
            continue;
        } else if (const auto f = symbolLine.match(line); f.hasMatch())
            functions[f.captured(3).toInt()].append({f.captured(1).toULongLong(nullptr, 16),
                                                     f.captured(2).toULongLong(nullptr, 0),
                                                     f.captured(4)});
    }
    QList<Use> out;
    for (const Relocation &r : found) {
        QString function = r.section;
        for (const Function &f : functions.value(sections.value(r.section, -1)))
            if (r.offset >= f.start && r.offset < f.start + qMax(f.size, qulonglong(1)))
                function = f.name;
        out.append({function, r.symbol});
    }
    return out;
}

// A function's name without its return type, parameters and the like: "QStringBuilder<A,
// B>::convertTo<QString>" of "QString QStringBuilder<A, B>::convertTo<QString>() const".
inline QString qualifiedName(QString function)
{
    function.remove(QStringLiteral("(anonymous namespace)::"));
    int depth = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < function.size(); ++i) {
        const QChar c = function.at(i);
        if (c == u'<')
            ++depth;
        else if (c == u'>')
            --depth;
        else if (c == u'(' && depth == 0)
            return function.mid(start, i - start);
        else if (c == u' ' && depth == 0)
            start = i + 1;
    }
    return function.mid(start);
}

// A symbol of Qt, the C++ library or the C library rather than of the program, told by its
// first name: the program's own names are those its sources declare.
inline bool isLibrarys(const QString &function, const QSet<QString> &ownNames)
{
    static const QRegularExpression first(QStringLiteral("^(\\w+)"));
    static const QRegularExpression library(QStringLiteral(
        "^(?:std|__gnu_cxx|__cxxabiv1|Qt\\w*|Q[A-Z]\\w*|q[A-Z_]\\w*|qt_\\w*|operator|__\\w+)$"));
    const auto m = first.match(qualifiedName(function));
    return m.hasMatch() && library.match(m.captured(1)).hasMatch() &&
           !ownNames.contains(m.captured(1));
}

// The functions of the program in the object that use a symbol `wanted` takes, each with the
// symbol. A use by a function `through` takes (a template or inline function of a library, or
// of a room, instantiated here) is followed back to the functions in the object that call it;
// the library's own uses of what it offers (`wanted` taking the function too) are its own.
template<typename Wanted, typename Through>
QList<Use> ownUses(const QList<Use> &all, Wanted wanted, Through through)
{
    QHash<QString, QStringList> callers;
    for (const Use &u : all)
        callers[u.symbol].append(u.function);
    QList<Use> out;
    for (const Use &u : all) {
        if (!wanted(u.symbol) || wanted(u.function))
            continue;
        QStringList todo{u.function};
        QSet<QString> seen;
        while (!todo.isEmpty()) {
            const QString f = todo.takeLast();
            if (seen.contains(f))
                continue;
            seen.insert(f);
            if (through(f) && callers.contains(f)) {
                todo.append(callers.value(f));
                continue;
            }
            // A table of the object (a class's virtual functions) names a function; it calls
            // nothing of its own.
            if (f.startsWith(u'.') && f != u.function)
                continue;
            bool known = false;
            for (const Use &o : out)
                known = known || (o.function == f && o.symbol == u.symbol);
            if (!known)
                out.append({f, u.symbol});
        }
    }
    return out;
}

} // namespace Built
