/*
 * Finds a manual file for the browser. The installed copy under the template folder is used when
 * it exists; otherwise the built-in resource is written to the help folder of the default data
 * folder.
 */
#include "session/HelpManual.h"

#include "data/Database.h"
#include "platform/FileWrite.h"
#include "session/MainMod.h"
#include "session/SessionResources.h"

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
    initSessionResources();
    QFile source(QStringLiteral(":/session/kordalin.html"));
    if (!source.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray html = source.readAll();
    const QDir folder(QDir(MainMod::defaultDataFolder()).filePath(QStringLiteral("help")));
    const QString path = folder.filePath(QStringLiteral("kordalin.html"));
    QFile current(path);
    // The copy is written only when the file on disk differs from the built-in bytes, so repeated
    // calls leave an unchanged file alone.
    if (current.open(QIODevice::ReadOnly) && current.readAll() == html)
        return path;
    if (!folder.mkpath(QStringLiteral(".")))
        return QString();
    // A non-empty text from the write is taken as failure, and no path is returned.
    if (!FileWrite::write(path, html).isEmpty())
        return QString();
    return path;
}

} // namespace HelpManual
