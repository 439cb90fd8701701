#include "callerid/CallerIdParser.h"

#include <algorithm>

Q_LOGGING_CATEGORY(lcCallerId, "kordalin.callerid")

namespace {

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

bool isNumberCharacter(char c)
{
    return (c >= '0' && c <= '9') || c == '*' || c == '#';
}

// A line of the voice modems' report: its NMBR's number, or nothing for any other line.
void report(const QByteArray &line, QStringList &numbers)
{
    const qsizetype equals = line.indexOf('=');
    if (equals < 0 || line.left(equals).trimmed() != "NMBR")
        return;
    const QByteArray value = line.mid(equals + 1).trimmed();
    // "P": the caller withheld it; "O": the network did not pass it on.
    if (value == "P" || value == "O") {
        numbers.append(CallerIdParser::withheld());
        return;
    }
    const QString number = CallerIdParser::number(value);
    if (number.isEmpty())
        refuse(value);
    else
        numbers.append(number);
}

} // namespace

QString CallerIdParser::withheld()
{
    return QStringLiteral("ΑΠΟΚΡΥΨΗ");
}

QString CallerIdParser::number(const QByteArray &candidate)
{
    const QByteArray digits = candidate.startsWith('+') ? candidate.mid(1) : candidate;
    if (digits.size() < 3 || digits.size() > kMaxDigits ||
        !std::all_of(digits.cbegin(), digits.cend(), isNumberCharacter))
        return {};
    return QString::fromLatin1(candidate);
}

QStringList CallerIdParser::ParseCallerId(const QByteArray &text)
{
    QStringList numbers;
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
        if (isLineEnd(c)) {
            // Each whole line is taken as it ends, so what waits is never more than a line
            // (and a ";" waiting for the characters behind it).
            numbers += take(false);
        } else if (++m_lineLength > kMaxLine) {
            dropOverlongLine();
        }
    }
    numbers += take(false);
    return numbers;
}

void CallerIdParser::dropOverlongLine()
{
    qCWarning(lcCallerId).noquote()
        << QStringLiteral("Αναγνώριση κλήσεων: γραμμή από το modem μεγαλύτερη από %1 χαρακτήρες "
                          "αγνοήθηκε· αρχίζει «%2»")
               .arg(kMaxLine)
               .arg(shown(m_buffer.right(m_lineLength).left(40)));
    m_buffer.chop(m_lineLength);
    m_lineLength = 0;
    m_skipping = true;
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
        m_lineLength = 0;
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
    m_lineLength = 0;
    m_skipping = false;
}

QStringList CallerIdParser::take(bool quiet)
{
    QStringList numbers;
    while (!m_buffer.isEmpty()) {
        if (m_buffer.startsWith(';')) {
            if (m_buffer.size() - 1 < kBehind)
                break;
            const QByteArray rest = m_buffer.mid(1);
            const qsizetype end = lineEnd(rest);
            // Without its line end the number may still be arriving, until a pause.
            if (end < 0 && !quiet)
                break;
            // The message is done with up to its line's end; a next one may follow it.
            const QByteArray candidate = end < 0 ? rest : rest.left(end);
            if (end < 0)
                m_buffer.clear();
            else
                m_buffer.remove(0, end + 2);
            if (end == 0 || end == 1) {
                numbers.append(withheld());
                continue;
            }
            // Whole or nothing: a number with anything left out of it would be someone else's.
            const QString n = number(candidate);
            if (n.isEmpty())
                refuse(candidate);
            else
                numbers.append(n);
            continue;
        }
        const qsizetype end = lineEnd(m_buffer);
        const qsizetype semi = m_buffer.indexOf(';');
        // What stands before a ";" on its line is of no use.
        if (semi >= 0 && (end < 0 || semi < end)) {
            m_buffer.remove(0, semi);
            continue;
        }
        QByteArray line;
        if (end >= 0) {
            line = m_buffer.left(end);
            m_buffer.remove(0, end + 1);
        } else if (quiet) {
            line = m_buffer;
            m_buffer.clear();
        } else {
            break;
        }
        report(line, numbers);
    }
    // What is left of the line being received.
    qsizetype lastEnd = m_buffer.size() - 1;
    while (lastEnd >= 0 && !isLineEnd(m_buffer[lastEnd]))
        --lastEnd;
    m_lineLength = m_buffer.size() - 1 - lastEnd;
    return numbers;
}
