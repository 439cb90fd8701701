/*
 * Gives the path of the help manual for the desktop's browser. It prefers the installed copy
 * beside the template data files. Otherwise it writes the manual compiled into the core library to
 * the "help" folder of the default data folder, rewriting that copy only when its bytes differ
 * from the compiled-in ones.
 */
#include "core/HelpManual.h"

#include "core/CoreResources.h"
#include "core/MainMod.h"
#include "data/Database.h"
#include "platform/FileWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace HelpManual {

QString file()
{
    // Installed, the manual lies beside the template data files and the browser reads it there.
    if (const QString share = Database::templateFolder(); !share.isEmpty()) {
        const QString installed = QDir(share).filePath(QStringLiteral("help/kordalin.html"));
        if (QFileInfo(installed).isFile())
            return installed;
    }
    // The resource must be registered before the compiled-in manual can be opened.
    initCoreResources();
    QFile source(QStringLiteral(":/core/kordalin.html"));
    if (!source.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray html = source.readAll();
    const QDir folder(QDir(MainMod::defaultDataFolder()).filePath(QStringLiteral("help")));
    const QString path = folder.filePath(QStringLiteral("kordalin.html"));
    QFile current(path);
    // An identical copy already on disk is reused unwritten.
    if (current.open(QIODevice::ReadOnly) && current.readAll() == html)
        return path;
    // Any failure to create the folder or write the file yields an empty path.
    if (!folder.mkpath(QStringLiteral(".")))
        return QString();
    // FileWrite::write returns an error text, empty on success.
    if (!FileWrite::write(path, html).isEmpty())
        return QString();
    return path;
}

} // namespace HelpManual
