#include "platform/SafeUrl.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QSet>

namespace {

// "scheme:" at the start; a host with a port ("www.x.gr:8080", "localhost:80") is not one.
bool hasForeignScheme(const QString &text, const QStringList &allowed)
{
    // Captures a scheme-like prefix and the rest, so "javascript:x" gives "javascript" and "x".
    static const QRegularExpression re(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):(.*)$"),
                                       QRegularExpression::DotMatchesEverythingOption);
    const auto m = re.match(text);
    if (!m.hasMatch())
        return false;
    const QString scheme = m.captured(1).toLower();
    if (allowed.contains(scheme))
        return false;
    static const QRegularExpression port(QStringLiteral("^\\d+(/.*)?$"),
                                         QRegularExpression::DotMatchesEverythingOption);
    if (port.match(m.captured(2)).hasMatch())
        return false;
    return true;
}

} // namespace

namespace SafeUrl {

QUrl mail(const QString &address)
{
    QString a = address.trimmed();
    // Strips a leading "mailto:" in any case; 7 is its length.
    if (a.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
        a = a.mid(7).trimmed();
    // One plain address: no spaces, no scheme, no query, exactly one "@".
    static const QRegularExpression re(QStringLiteral(
        "^[\\p{L}\\p{N}!#$%&'*+=^_`{|}~.-]+@[\\p{L}\\p{N}-]+(\\.[\\p{L}\\p{N}-]+)*$"));
    if (!re.match(a).hasMatch())
        return {};
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(a);
    return url.isValid() ? url : QUrl();
}

QUrl web(const QString &address)
{
    QString a = address.trimmed();
    if (a.isEmpty())
        return {};
    if (hasForeignScheme(a, {QStringLiteral("http"), QStringLiteral("https")}))
        return {};
    static const QRegularExpression withScheme(QStringLiteral("^https?://"),
                                               QRegularExpression::CaseInsensitiveOption);
    if (!withScheme.match(a).hasMatch())
        a.prepend(QStringLiteral("http://"));
    const QUrl url(a, QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {};
    return url;
}

QUrl file(const QString &path)
{
    QString p = path.trimmed();
    if (p.isEmpty())
        return {};
    if (p.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        const QUrl url(p, QUrl::TolerantMode);
        // A given file: URL is parsed tolerantly and kept only if it is valid and QUrl treats it
        // as a local file.
        if (!url.isValid() || !url.isLocalFile())
            return {};
        return url;
    }
    // Backslashes become slashes, then a relative path is made absolute against the current
    // directory: "docs\a.pdf" becomes "<current dir>/docs/a.pdf".
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QUrl::fromLocalFile(QFileInfo(p).absoluteFilePath());
}

bool isExecutable(const QString &path)
{
    const QFileInfo fi(path);
    static const QSet<QString> suffixes = {
        QStringLiteral("exe"),     QStringLiteral("com"), QStringLiteral("bat"),
        QStringLiteral("cmd"),     QStringLiteral("scr"), QStringLiteral("pif"),
        QStringLiteral("msi"),     QStringLiteral("vbs"), QStringLiteral("vbe"),
        QStringLiteral("js"),      QStringLiteral("jse"), QStringLiteral("wsf"),
        QStringLiteral("wsh"),     QStringLiteral("ps1"), QStringLiteral("hta"),
        QStringLiteral("cpl"),     QStringLiteral("lnk"), QStringLiteral("reg"),
        QStringLiteral("jar"),     QStringLiteral("sh"),  QStringLiteral("bash"),
        QStringLiteral("csh"),     QStringLiteral("ksh"), QStringLiteral("zsh"),
        QStringLiteral("py"),      QStringLiteral("pl"),  QStringLiteral("rb"),
        QStringLiteral("run"),     QStringLiteral("bin"), QStringLiteral("appimage"),
        QStringLiteral("desktop"), QStringLiteral("deb"), QStringLiteral("rpm"),
        QStringLiteral("command"), QStringLiteral("url"), QStringLiteral("so")};
    // The suffix test needs no file on disk, so a missing "setup.exe" or "Run.SH" still counts as
    // executable.
    if (suffixes.contains(fi.suffix().toLower()))
        return true;
    // Past the suffix list, only an existing regular file is examined further.
    if (!fi.isFile())
        return false;
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(fi);
    static const QStringList runnable = {QStringLiteral("application/x-executable"),
                                         QStringLiteral("application/x-pie-executable"),
                                         QStringLiteral("application/x-sharedlib"),
                                         QStringLiteral("application/x-shellscript"),
                                         QStringLiteral("application/x-desktop"),
                                         QStringLiteral("application/x-ms-dos-executable"),
                                         QStringLiteral("application/x-msdownload"),
                                         QStringLiteral("application/x-java-archive"),
                                         QStringLiteral("application/x-perl"),
                                         QStringLiteral("application/x-python"),
                                         QStringLiteral("text/x-python"),
                                         QStringLiteral("application/x-ruby"),
                                         QStringLiteral("application/x-csh")};
    for (const QString &m : runnable) {
        // inherits also matches types derived from each listed type.
        if (mime.inherits(m))
            return true;
    }
    // A file marked runnable with no document type of its own may still be run.
    return fi.isExecutable() && mime.name() == QLatin1String("application/octet-stream");
}

bool openable(const QUrl &url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("file"))
        return url.isLocalFile() && !isExecutable(url.toLocalFile());
    if (scheme == QLatin1String("mailto"))
        return true;
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    // Any other scheme is refused.
    return false;
}

} // namespace SafeUrl
