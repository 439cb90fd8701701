#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringView>

// Greek code pages of printers and old files. Characters a page lacks become "?".
namespace CodePage {

[[nodiscard]] QByteArray toCp737(const QString &text);
[[nodiscard]] QString fromCp737(const QByteArray &bytes);
[[nodiscard]] QByteArray toWin1253(const QString &text);
[[nodiscard]] QString fromWin1253(const QByteArray &bytes);
// How many characters of the text Windows-1253 lacks (each would become "?").
[[nodiscard]] qsizetype missingInWin1253(const QString &text);

// A Windows code page by its number (1252, 1253, 932 ...), read and written through Qt's
// converter where Qt knows the page and through iconv otherwise. One object per page and
// caller: it keeps its converters open.
class Page
{
public:
    explicit Page(int number);
    ~Page();
    Page(const Page &) = delete;
    Page &operator=(const Page &) = delete;

    [[nodiscard]] int number() const { return m_number; }
    // False when neither Qt nor iconv knows the page.
    [[nodiscard]] bool isValid() const;
    // Whole characters; a byte the page lacks, or a sequence cut short, reads as U+FFFD.
    [[nodiscard]] QString decode(QByteArrayView bytes);
    // The bytes of one character (a surrogate pair is one); empty when the page lacks it.
    [[nodiscard]] QByteArray encode(QStringView character);

private:
    int m_number;
    QStringDecoder m_decoder;
    QStringEncoder m_encoder;
    void *m_toUnicode;
    void *m_fromUnicode;
};

} // namespace CodePage
