#pragma once

#include <QString>
#include <QUrl>

// URLs built from card fields and stored paths. An invalid QUrl means refused.
namespace SafeUrl {

// "mailto:" for an e-mail field; refuses anything that is not a plain address.
[[nodiscard]] QUrl mail(const QString &address);
// http(s) for a web field; a bare host gets "http://"; other schemes are refused.
[[nodiscard]] QUrl web(const QString &address);
// file: URL for a stored path; "\" separators are understood.
[[nodiscard]] QUrl file(const QString &path);
// True for a file the desktop would run rather than open (executables, scripts).
[[nodiscard]] bool isExecutable(const QString &path);
// True for a URL the desktop may open: file: (not an executable), mailto:, http:, https:.
[[nodiscard]] bool openable(const QUrl &url);

} // namespace SafeUrl
