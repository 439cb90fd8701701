#include "callerid/CallerIdParser.h"

#include <algorithm>

Q_LOGGING_CATEGORY(lcCallerId, "kordalin.callerid")

namespace {

constexpr qsizetype kNumberLength = 11;
// A ";" counts only with this many characters behind it.
constexpr qsizetype kBehind = 9;

bool isLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

qsizetype lineEnd(const QByteArray &text, qsizetype from = 0)
{
    for (qsizetype i = from; i < text.size(); ++i) {
        if (isLineEnd(text[i]))
            return i;
    }
    return -1;
}

bool isDialCharacter(char c)
{
    return (c >= '0' && c <= '9') || c == '*' || c == '#' || c == '+';
}

// The candidate without its line end: a last CR or LF, then any CRs before it.
QByteArray trimmed(QByteArray candidate)
{
    if (!candidate.isEmpty() && isLineEnd(candidate.back()))
        candidate.chop(1);
    while (!candidate.isEmpty() && candidate.back() == '\r')
        candidate.chop(1);
    return candidate;
}

// What the modem sent, readable in a log line.
QString shown(const QByteArray &bytes)
{
    QString text;
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7f)
            text += QLatin1Char(c);
        else
            text += QStringLiteral("\\x%1").arg(u, 2, 16, QLatin1Char('0'));
    }
    return text;
}

void refuse(const QByteArray &candidate)
{
    qCWarning(lcCallerId).noquote()
        << QStringLiteral("Αναγνώριση κλήσεων: «%1» δεν είναι αριθμός κλήσης· δεν καταγράφηκε")
               .arg(shown(candidate));
}

} // namespace

QString CallerIdParser::withheld()
{
    return QStringLiteral("ΑΠΟΚΡΥΨΗ");
}

QStringList CallerIdParser::ParseCallerId(const QByteArray &text)
{
    for (const char c : text) {
        if (c == '\0')
            continue;
        if (m_skipping) {
            // An overlong line is dropped up to its end.
            if (isLineEnd(c))
                m_skipping = false;
            continue;
        }
        m_buffer.append(c);
        if (m_buffer.size() > kMaxLine) {
            m_buffer.clear();
            m_skipping = true;
        }
    }
    return take(false);
}

QStringList CallerIdParser::quiet()
{
    m_skipping = false;
    QStringList numbers = take(true);
    // A pause ends a line that has no end yet: what it left cannot start a number. A ";" whose
    // line has ended waits for more text, as it counts only once enough stands behind it.
    const qsizetype semi = m_buffer.indexOf(';');
    if (semi < 0 || lineEnd(m_buffer, semi) < 0) {
        if (semi >= 0)
            refuse(m_buffer.mid(semi + 1));
        m_buffer.clear();
    }
    return numbers;
}

bool CallerIdParser::waiting() const
{
    if (m_skipping)
        return true;
    const qsizetype semi = m_buffer.indexOf(';');
    return semi < 0 ? !m_buffer.isEmpty() : lineEnd(m_buffer, semi) < 0;
}

void CallerIdParser::clear()
{
    m_buffer.clear();
    m_skipping = false;
}

void CallerIdParser::dropLinesWithoutNumber()
{
    // Lines without a ";" ("RING", the modem's echo) are of no further use, nor is what stands
    // before the ";" on its line.
    for (qsizetype end = lineEnd(m_buffer); end >= 0; end = lineEnd(m_buffer)) {
        const qsizetype semi = m_buffer.indexOf(';');
        if (semi >= 0 && semi < end)
            break;
        m_buffer.remove(0, end + 1);
    }
    const qsizetype semi = m_buffer.indexOf(';');
    if (semi > 0)
        m_buffer.remove(0, semi);
}

QStringList CallerIdParser::take(bool quiet)
{
    QStringList numbers;
    for (;;) {
        dropLinesWithoutNumber();
        if (!m_buffer.startsWith(';') || m_buffer.size() - 1 < kBehind)
            break;
        const QByteArray rest = m_buffer.mid(1);
        const qsizetype end = lineEnd(rest);
        // Without its line end the number may still be arriving, until a pause.
        if (end < 0 && !quiet)
            break;
        const QByteArray candidate = rest.left(kNumberLength);
        // The message is done with up to its line's end; a next one may follow it.
        if (end < 0)
            m_buffer.clear();
        else
            m_buffer.remove(0, end + 2);
        if (isLineEnd(candidate[0]) || isLineEnd(candidate[1])) {
            numbers.append(withheld());
            continue;
        }
        // Whole or nothing: a number with anything left out of it would be someone else's.
        const QByteArray number = trimmed(candidate);
        if (number.isEmpty() || !std::all_of(number.cbegin(), number.cend(), isDialCharacter)) {
            refuse(candidate);
            continue;
        }
        numbers.append(QString::fromLatin1(number));
    }
    return numbers;
}
