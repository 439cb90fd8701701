#include "platform/Fonts.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>

namespace {

struct Mapping
{
    const char *name;
    const char *family;
    const char *fallback;
};

// The old desktop's faces and the installed ones with Greek letters that take their place.
constexpr Mapping mappings[] = {
    {"Arial", "Liberation Sans", "DejaVu Sans"},
    {"Arial Greek", "Liberation Sans", "DejaVu Sans"},
    {"Courier New", "Liberation Mono", "DejaVu Sans Mono"},
    {"Courier New Greek", "Liberation Mono", "DejaVu Sans Mono"},
    {"Courier", "Liberation Mono", "DejaVu Sans Mono"},
    {"Times New Roman", "Liberation Serif", "DejaVu Serif"},
    {"Times New Roman Greek", "Liberation Serif", "DejaVu Serif"},
    // The windows' captions were laid out to fit Tahoma; of the packaged faces with Greek,
    // Liberation Sans fits the most of them whole at their own size (docs/fonts.md).
    {"Tahoma", "Liberation Sans", "DejaVu Sans"},
    {"MS Sans Serif", "Liberation Sans", "DejaVu Sans"},
    {"Verdana", "DejaVu Sans", "DejaVu Sans"},
};

const Mapping *find(const QString &name)
{
    for (const Mapping &m : mappings) {
        if (name.compare(QLatin1String(m.name), Qt::CaseInsensitive) == 0)
            return &m;
    }
    return nullptr;
}

} // namespace

namespace Fonts {

QString family(const QString &name)
{
    const Mapping *m = find(name.trimmed());
    if (!m)
        return name;
    // Asked once a process: the system's faces do not change under a running program, and each
    // question goes through the font configuration's substitutions (a card window makes
    // hundreds of fonts).
    static const QHash<QString, bool> installed = [] {
        QHash<QString, bool> h;
        for (const Mapping &each : mappings) {
            const QString face = QString::fromLatin1(each.family);
            if (!h.contains(face))
                h.insert(face, QFontDatabase::hasFamily(face));
        }
        return h;
    }();
    const QString wanted = QString::fromLatin1(m->family);
    return installed.value(wanted) ? wanted : QString::fromLatin1(m->fallback);
}

QFont font(const QString &name, double pointSize, bool bold)
{
    QFont f(family(name));
    if (pointSize > 0)
        f.setPointSizeF(pointSize);
    f.setBold(bold);
    return f;
}

void installSubstitutions()
{
    for (const Mapping &m : mappings) {
        const QString name = QString::fromLatin1(m.name);
        QFont::removeSubstitutions(name);
        QFont::insertSubstitution(name, family(name));
    }
    // Controls that name no face of their own show the old dialogs' default face and size.
    QGuiApplication::setFont(font(QStringLiteral("MS Sans Serif"), 8.25));
}

} // namespace Fonts
