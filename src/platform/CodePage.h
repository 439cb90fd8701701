#pragma once

#include <QByteArray>
#include <QString>

// Greek code pages of printers and old files. Characters a page lacks become "?".
namespace CodePage {

[[nodiscard]] QByteArray toCp737(const QString &text);
[[nodiscard]] QString fromCp737(const QByteArray &bytes);
[[nodiscard]] QByteArray toWin1253(const QString &text);
[[nodiscard]] QString fromWin1253(const QByteArray &bytes);
// How many characters of the text Windows-1253 lacks (each would become "?").
[[nodiscard]] qsizetype missingInWin1253(const QString &text);

} // namespace CodePage
