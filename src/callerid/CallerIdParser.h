#pragma once

#include <QByteArray>
#include <QLoggingCategory>
#include <QString>
#include <QStringList>

Q_DECLARE_LOGGING_CATEGORY(lcCallerId)

// Picks the callers' numbers out of what a caller-ID modem sends, in either of two forms:
// - a ";" followed by the number to the line's end. The ";" counts once at least nine
//   characters stand behind it; its number is taken when that line ends (CR or LF) or, without
//   an end, when the line has gone quiet. A line that ends within two characters of its ";" is
//   a withheld number.
// - the usual report of voice modems: lines "DATE = 1214", "TIME = 1345", "NMBR = 2101234567",
//   "NAME = ..." in any order; the call is its NMBR line ("P" withheld, "O" unavailable, both
//   taken as withheld). The other lines carry nothing the program uses.
// A number must be whole (number()); anything else is logged and is no call. Every message is
// taken however the text is cut into reads; only a single line longer than kMaxLine is dropped,
// and said in the log with its start. One parser per line, so two modems never mix their text.
class CallerIdParser
{
public:
    // Longest line kept; a longer one is noise and is dropped up to its end.
    static constexpr qsizetype kMaxLine = 256;
    // The most digits of a number (the international numbering's), beside a leading "+".
    static constexpr qsizetype kMaxDigits = 15;
    // The text that stands for a withheld number.
    [[nodiscard]] static QString withheld();
    // The number a candidate holds: an optional leading "+" and 3 to kMaxDigits dial characters
    // (digits, "*", "#"); empty when it is anything else.
    [[nodiscard]] static QString number(const QByteArray &candidate);

    // Adds what the modem sent; gives the numbers of every message it completed, in order.
    [[nodiscard]] QStringList ParseCallerId(const QByteArray &text);
    // The line has been quiet long enough to count as ended.
    [[nodiscard]] QStringList quiet();
    // Text is waiting for its line to end, so a pause would end it.
    [[nodiscard]] bool waiting() const;
    void clear();

private:
    [[nodiscard]] QStringList take(bool quiet);
    void dropOverlongLine();

    QByteArray m_buffer;
    // The characters of the line being received, kept in the buffer's end.
    qsizetype m_lineLength = 0;
    bool m_skipping = false;
};
