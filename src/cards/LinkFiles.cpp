#include "cards/LinkFiles.h"

#include "platform/SafeUrl.h"
#include "platform/UiServices.h"
#include "session/MainMod.h"

#include <QDir>
#include <QFileInfo>

namespace LinkFiles {

QString localPath(const QString &stored)
{
    QString p = stored;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

bool isFolderLink(const QString &stored)
{
    const QString p = localPath(stored);
    return p.endsWith(QLatin1Char('/')) || QFileInfo(p).isDir();
}

bool exists(const QString &stored)
{
    const QString p = localPath(stored);
    // A folder named without the closing separator is still a folder link.
    return !p.isEmpty() && (QFileInfo(p).isDir() || MainMod::FileStatus(p) == 1);
}

QString join(const QString &folder, const QString &file)
{
    QString f = QDir::fromNativeSeparators(folder);
    if (!f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
    return f + file;
}

void open(const QString &stored)
{
    const QUrl url = SafeUrl::file(localPath(stored));
    if (!url.isValid())
        return;
    if (!SafeUrl::openable(url)) {
        Ui::msg(QStringLiteral("Το αρχείο είναι πρόγραμμα και για ασφάλεια δεν εκτελείται από "
                               "εδώ!\n") +
                    QDir::toNativeSeparators(url.toLocalFile()),
                MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    // As with the shell, a file without a program to open it gives no message.
    ui().openUrl(url);
}

} // namespace LinkFiles
