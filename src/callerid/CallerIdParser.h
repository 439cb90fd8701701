#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Picks the caller's number out of what a caller-ID modem sends: the text after the first ";"
// of a line, up to 11 characters. A number is taken when its line ends (CR or LF) or, with at
// least nine characters behind the ";", when the line has gone quiet; never while digits may
// still be arriving. A line that ends within two characters of its ";" is a withheld number.
// One parser per line, so two modems never mix their text.
class CallerIdParser
{
public:
    // Longest line kept; a longer one is noise and is dropped up to its end.
    static constexpr qsizetype kMaxLine = 256;
    // The text that stands for a withheld number.
    [[nodiscard]] static QString withheld();

    // Adds what the modem sent; gives the number when a line with one has just ended.
    [[nodiscard]] std::optional<QString> ParseCallerId(const QByteArray &text);
    // The line has been quiet long enough to count as ended.
    [[nodiscard]] std::optional<QString> quiet();
    // Text is waiting for its line to end.
    [[nodiscard]] bool waiting() const { return !m_buffer.isEmpty() || m_skipping; }
    void clear();

private:
    [[nodiscard]] std::optional<QString> take(bool quiet);

    QByteArray m_buffer;
    bool m_skipping = false;
};
