#include "callerid/DialString.h"

namespace DialString {

std::optional<QString> dialable(const QString &text)
{
    static const QString dial = QStringLiteral("0123456789*#,+WP");
    // A "/" often parts two numbers, so it is not among them.
    static const QString layout = QStringLiteral(" -.()");
    QString out;
    for (const QChar c : text) {
        const QChar u = c.toUpper();
        if (u.unicode() < 128 && dial.contains(u))
            out.append(u);
        else if (!layout.contains(c))
            return std::nullopt;
    }
    return out;
}

} // namespace DialString
