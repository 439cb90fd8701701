#include "callerid/CallerIdParser.h"

#include <algorithm>

namespace {

constexpr qsizetype kNumberLength = 11;
// Without a line end, this much behind the ";" before a pause may end the number.
constexpr qsizetype kQuietMinimum = 9;

qsizetype lineEnd(const QByteArray &text, qsizetype from = 0)
{
    for (qsizetype i = from; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n')
            return i;
    }
    return -1;
}

// The number as the call window and the log may use it: dial characters only.
QString dialCharacters(const QByteArray &candidate)
{
    QString number;
    for (const char c : candidate) {
        if ((c >= '0' && c <= '9') || c == '*' || c == '#' || c == '+')
            number.append(QLatin1Char(c));
    }
    return number;
}

} // namespace

QString CallerIdParser::withheld()
{
    return QStringLiteral("ΑΠΟΚΡΥΨΗ");
}

std::optional<QString> CallerIdParser::ParseCallerId(const QByteArray &text)
{
    for (const char c : text) {
        if (c == '\0')
            continue;
        if (m_skipping) {
            // An overlong line is dropped up to its end.
            if (c == '\r' || c == '\n')
                m_skipping = false;
            continue;
        }
        m_buffer.append(c);
        if (m_buffer.size() > kMaxLine) {
            m_buffer.clear();
            m_skipping = true;
        }
    }
    // Lines without a ";" ("RING", the modem's echo) are of no further use.
    for (qsizetype end = lineEnd(m_buffer); end >= 0; end = lineEnd(m_buffer)) {
        const qsizetype semi = m_buffer.indexOf(';');
        if (semi >= 0 && semi < end)
            break;
        m_buffer.remove(0, end + 1);
    }
    return take(false);
}

std::optional<QString> CallerIdParser::quiet()
{
    m_skipping = false;
    auto number = take(true);
    // A pause ends the line: what it left cannot start a number.
    m_buffer.clear();
    return number;
}

void CallerIdParser::clear()
{
    m_buffer.clear();
    m_skipping = false;
}

std::optional<QString> CallerIdParser::take(bool quiet)
{
    const qsizetype semi = m_buffer.indexOf(';');
    if (semi < 0)
        return std::nullopt;
    const QByteArray rest = m_buffer.mid(semi + 1);
    const qsizetype end = lineEnd(rest);
    QByteArray candidate;
    if (end >= 0)
        candidate = rest.left(std::min(end, kNumberLength));
    else if (quiet && rest.size() >= kQuietMinimum)
        candidate = rest.left(kNumberLength);
    else
        return std::nullopt;
    m_buffer.clear();
    if (end >= 0 && end < 2)
        return withheld();
    const QString number = dialCharacters(candidate);
    if (number.isEmpty())
        return std::nullopt;
    return number;
}
