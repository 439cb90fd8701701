#pragma once

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QThread>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <elf.h>
#include <thread>
#include <vector>

// What the compiler made, read back from the build's object files: which symbols each defines
// and refers to (as nm tells them), and which of its functions refers to which symbol (its
// relocations, as readelf -r tells them). The house's checks hold these to their rooms, so a
// call is found however its source is spelt: through a macro, an alias, a variable holding the
// mode, a template, a helper.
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

// The name a symbol of the object is known by, demangled as nm -C and readelf -C print it.
inline QString demangled(const char *name)
{
    if (name[0] == '_' && name[1] == 'Z') {
        int status = 0;
        if (char *d = abi::__cxa_demangle(name, nullptr, nullptr, &status)) {
            QString out = QString::fromUtf8(d);
            std::free(d);
            if (status == 0)
                return out;
        }
    }
    return QString::fromUtf8(name);
}

// An object file as the compiler made it: its symbols and, by the function whose code holds
// each, the symbols its relocations name, each pair once.
struct Read
{
    Object object;
    QList<Use> uses;
    QString error;
};

// Reads one ELF object file: what nm and readelf -r would print, taken from its symbol table
// and relocation sections alone, so the debugging sections that make up most of a sanitizer
// build's objects are never read. A relocation outside any function names its section; those
// of the debugging and unwinding sections are left out.
inline Read readObject(const QString &room, const QString &objectFile)
{
    Read out{{room, sourceOf(objectFile), objectFile, {}, {}, {}}, {}, {}};
    const auto fail = [&](const QString &why) {
        out.error = objectFile + QStringLiteral(": ") + why;
        return out;
    };
    QFile file(objectFile);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    const qint64 size = file.size();
    const uchar *base = size > 0 ? file.map(0, size) : nullptr;
    if (!base || size < qint64(sizeof(Elf64_Ehdr)))
        return fail(QStringLiteral("not readable"));
    const auto *header = reinterpret_cast<const Elf64_Ehdr *>(base);
    if (std::memcmp(header->e_ident, ELFMAG, SELFMAG) != 0 ||
        header->e_ident[EI_CLASS] != ELFCLASS64 || header->e_ident[EI_DATA] != ELFDATA2LSB ||
        header->e_shentsize != sizeof(Elf64_Shdr))
        return fail(QStringLiteral("not a 64-bit little-endian ELF object"));
    const auto inFile = [&](quint64 offset, quint64 length) {
        return offset <= quint64(size) && length <= quint64(size) - offset;
    };
    if (!inFile(header->e_shoff, sizeof(Elf64_Shdr)))
        return fail(QStringLiteral("no section headers"));
    const auto *sections = reinterpret_cast<const Elf64_Shdr *>(base + header->e_shoff);
    // Past 0xff00 sections their count and the names' index live in the first header.
    const quint64 count = header->e_shnum ? header->e_shnum : sections[0].sh_size;
    const quint64 namesAt =
        header->e_shstrndx == SHN_XINDEX ? sections[0].sh_link : header->e_shstrndx;
    if (!inFile(header->e_shoff, count * sizeof(Elf64_Shdr)) || namesAt >= count)
        return fail(QStringLiteral("section headers cut short"));
    const auto text = [&](quint64 table, quint64 at) -> const char * {
        if (table >= count)
            return "";
        const Elf64_Shdr &s = sections[table];
        if (at >= s.sh_size || !inFile(s.sh_offset, s.sh_size) ||
            !std::memchr(base + s.sh_offset + at, 0, s.sh_size - at))
            return "";
        return reinterpret_cast<const char *>(base + s.sh_offset + at);
    };
    const auto sectionName = [&](quint64 i) {
        return i < count ? text(namesAt, sections[i].sh_name) : "";
    };
    quint64 symtab = count, shndx = count;
    for (quint64 i = 0; i < count; ++i) {
        if (sections[i].sh_type == SHT_SYMTAB)
            symtab = i;
        else if (sections[i].sh_type == SHT_SYMTAB_SHNDX)
            shndx = i;
    }
    if (symtab == count)
        return out;
    const Elf64_Shdr &st = sections[symtab];
    if (!inFile(st.sh_offset, st.sh_size))
        return fail(QStringLiteral("symbol table cut short"));
    const auto *symbols = reinterpret_cast<const Elf64_Sym *>(base + st.sh_offset);
    const quint64 symbolCount = st.sh_size / sizeof(Elf64_Sym);
    const quint32 *extended = nullptr;
    if (shndx < count && sections[shndx].sh_link == symtab &&
        inFile(sections[shndx].sh_offset, symbolCount * sizeof(quint32)))
        extended = reinterpret_cast<const quint32 *>(base + sections[shndx].sh_offset);
    const auto sectionOf = [&](quint64 i) -> quint64 {
        const quint16 s = symbols[i].st_shndx;
        if (s == SHN_XINDEX)
            return extended ? extended[i] : count;
        return s;
    };

    // Each symbol's name, demangled once when first asked.
    QList<QString> names(static_cast<qsizetype>(symbolCount));
    QList<bool> named(static_cast<qsizetype>(symbolCount), false);
    const auto nameOf = [&](quint64 i) -> const QString & {
        if (!named[qsizetype(i)]) {
            named[qsizetype(i)] = true;
            names[qsizetype(i)] = ELF64_ST_TYPE(symbols[i].st_info) == STT_SECTION
                                      ? QString::fromUtf8(sectionName(sectionOf(i)))
                                      : demangled(text(st.sh_link, symbols[i].st_name));
        }
        return names[qsizetype(i)];
    };

    // As nm tells them: undefined (U); defined here from a header's template or inline
    // function (W, V, u); every other global defined here.
    struct Function
    {
        quint64 start, size, symbol;
    };
    QHash<quint64, QList<Function>> functions; // by section
    for (quint64 i = 1; i < symbolCount; ++i) {
        const Elf64_Sym &s = symbols[i];
        const unsigned bind = ELF64_ST_BIND(s.st_info);
        const unsigned type = ELF64_ST_TYPE(s.st_info);
        if (type == STT_FUNC && s.st_shndx != SHN_UNDEF)
            functions[sectionOf(i)].append({s.st_value, s.st_size, i});
        if (type == STT_SECTION || type == STT_FILE || bind == STB_LOCAL ||
            !*text(st.sh_link, s.st_name))
            continue;
        if (s.st_shndx == SHN_UNDEF) {
            if (bind == STB_GLOBAL)
                out.object.undefined.insert(nameOf(i));
        } else if (bind == STB_WEAK || bind == STB_GNU_UNIQUE) {
            out.object.defined.insert(nameOf(i));
            out.object.weak.insert(nameOf(i));
        } else if (bind == STB_GLOBAL) {
            out.object.defined.insert(nameOf(i));
        }
    }

    // As readelf -r tells them, by the function whose code holds each.
    QSet<std::pair<quint64, quint64>> seen; // (the function's symbol, or ~its section; symbol)
    for (quint64 r = 0; r < count; ++r) {
        const Elf64_Shdr &rs = sections[r];
        if ((rs.sh_type != SHT_RELA && rs.sh_type != SHT_REL) || rs.sh_link != symtab)
            continue;
        const quint64 target = rs.sh_info;
        const char *targetName = sectionName(target);
        if (std::strncmp(targetName, ".debug", 6) == 0 ||
            std::strncmp(targetName, ".eh_frame", 9) == 0)
            continue;
        if (!inFile(rs.sh_offset, rs.sh_size))
            return fail(QStringLiteral("relocations cut short"));
        const quint64 entry = rs.sh_type == SHT_RELA ? sizeof(Elf64_Rela) : sizeof(Elf64_Rel);
        const QList<Function> inTarget = functions.value(target);
        for (quint64 at = 0; at + entry <= rs.sh_size; at += entry) {
            const auto *rel = reinterpret_cast<const Elf64_Rel *>(base + rs.sh_offset + at);
            const quint64 symbol = ELF64_R_SYM(rel->r_info);
            if (symbol == 0 || symbol >= symbolCount)
                continue;
            quint64 by = ~target;
            for (const Function &f : inTarget)
                if (rel->r_offset >= f.start && rel->r_offset < f.start + qMax(f.size, quint64(1)))
                    by = f.symbol;
            if (seen.contains({by, symbol}))
                continue;
            seen.insert({by, symbol});
            out.uses.append(
                {by == ~target ? QString::fromUtf8(targetName) : nameOf(by), nameOf(symbol)});
        }
    }
    return out;
}

// Reads the object files (each a room and its file), several at a time.
inline QList<Read> readObjects(const QList<std::pair<QString, QString>> &files)
{
    QList<Read> out(files.size());
    std::atomic<qsizetype> next{0};
    const auto work = [&] {
        for (qsizetype i = next++; i < files.size(); i = next++)
            out[i] = readObject(files.at(i).first, files.at(i).second);
    };
    std::vector<std::thread> threads;
    const int n = qBound(1, QThread::idealThreadCount(), 16);
    for (int t = 1; t < n; ++t)
        threads.emplace_back(work);
    work();
    for (std::thread &t : threads)
        t.join();
    return out;
}

// A function's name without its return type, parameters and the like: "QStringBuilder<A,
// B>::convertTo<QString>" of "QString QStringBuilder<A, B>::convertTo<QString>() const",
// "Store::readRow<f()::Row>" of "f()::Row Store::readRow<f()::Row>(QSqlQuery const&)".
inline QString qualifiedName(QString function)
{
    // A name the demangler could not read (a lambda among template arguments): its nested
    // name's first parts, "Store::eachRow" of "_ZN5Store7eachRowIZN13CalendarStore3day...".
    if (function.startsWith(QStringLiteral("_Z"))) {
        QStringList parts;
        qsizetype i = 2;
        while (i < function.size() && function.at(i) == u'Z')
            ++i;
        const bool nested = i < function.size() && function.at(i) == u'N';
        if (nested)
            ++i;
        while (i < function.size() && QStringLiteral("KVrRO").contains(function.at(i)))
            ++i;
        if (function.mid(i, 2) == QStringLiteral("St")) {
            parts << QStringLiteral("std");
            i += 2;
        }
        while (i < function.size() && function.at(i).isDigit()) {
            qsizetype length = 0;
            while (i < function.size() && function.at(i).isDigit())
                length = length * 10 + function.at(i++).digitValue();
            parts << function.mid(i, length);
            i += length;
            if (!nested)
                break;
        }
        return parts.join(QStringLiteral("::"));
    }
    function.remove(QStringLiteral("(anonymous namespace)::"));
    int depth = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < function.size(); ++i) {
        const QChar c = function.at(i);
        if (c == u'<' || c == u'{')
            ++depth;
        else if (c == u'>' || c == u'}')
            --depth;
        else if (c == u'(' && depth == 0) {
            // A function's parameters, unless a name local to it follows ("f(int)::Row").
            qsizetype end = i;
            for (int open = 0; end < function.size(); ++end) {
                if (function.at(end) == u'(')
                    ++open;
                else if (function.at(end) == u')' && --open == 0)
                    break;
            }
            if (QStringView(function).mid(end + 1, 2) != u"::")
                return function.mid(start, i - start);
            i = end;
        } else if (c == u' ' && depth == 0)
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
