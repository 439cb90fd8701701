#include "core/HelpManual.h"

#include "core/CoreResources.h"
#include "core/MainMod.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace HelpManual {

QString file()
{
    initCoreResources();
    QFile source(QStringLiteral(":/core/kordalin.html"));
    if (!source.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray html = source.readAll();
    const QDir folder(QDir(MainMod::defaultDataFolder()).filePath(QStringLiteral("help")));
    const QString path = folder.filePath(QStringLiteral("kordalin.html"));
    QFile current(path);
    if (current.open(QIODevice::ReadOnly) && current.readAll() == html)
        return path;
    if (!folder.mkpath(QStringLiteral(".")))
        return QString();
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(html) != html.size() || !out.commit())
        return QString();
    return path;
}

} // namespace HelpManual
