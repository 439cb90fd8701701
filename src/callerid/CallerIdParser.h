#pragma once

#include <QByteArray>
#include <QLoggingCategory>
#include <QString>
#include <QStringList>

Q_DECLARE_LOGGING_CATEGORY(lcCallerId)

// Picks the callers' numbers out of what a caller-ID modem sends. A ";" counts once at least
// nine characters stand behind it; its number is what follows it up to the line's end, at most
// 11 characters, and is taken when that line ends (CR or LF) or, without an end, when the line
// has gone quiet; never while digits may still be arriving. A line that ends within two
// characters of its ";" is a withheld number. A number must be whole: dial characters only,
// nothing left out of it; anything else is logged and is no call. One parser per line, so two
// modems never mix their text.
class CallerIdParser
{
public:
    // Longest line kept; a longer one is noise and is dropped up to its end.
    static constexpr qsizetype kMaxLine = 256;
    // The text that stands for a withheld number.
    [[nodiscard]] static QString withheld();

    // Adds what the modem sent; gives the numbers of every message it completed, in order.
    [[nodiscard]] QStringList ParseCallerId(const QByteArray &text);
    // The line has been quiet long enough to count as ended.
    [[nodiscard]] QStringList quiet();
    // Text is waiting for its line to end, so a pause would end it.
    [[nodiscard]] bool waiting() const;
    void clear();

private:
    [[nodiscard]] QStringList take(bool quiet);
    void dropLinesWithoutNumber();

    QByteArray m_buffer;
    bool m_skipping = false;
};
