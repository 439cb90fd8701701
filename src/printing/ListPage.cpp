#include "printing/ListPage.h"

#include "kit/OffThread.h"
#include "kit/frmPGB.h"
#include "platform/CodePage.h"
#include "platform/Settings.h"

#include <QPointer>

#include <utility>

namespace PrintGrid {

QString gListCsv;

namespace {

const QString crlf = QStringLiteral("\r\n");

bool blank(const QString &text)
{
    return text.trimmed().isEmpty();
}

QString html(const QString &text)
{
    return text.toHtmlEscaped();
}

QString setting(const char *key)
{
    return Settings::get(QStringLiteral("Settings"), QString::fromLatin1(key), QString());
}

bool passRunning = false;

} // namespace

QString csvField(const QString &text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString htmlLetterhead(const QString &name, const QString &address, const QString &phone,
                       const QString &email)
{
    return crlf + QStringLiteral("<TABLE BORDER=0 WIDTH=100% bgcolor='#c0c0c0'><TR><TD>") +
           QStringLiteral("<FONT SIZE = +2 color='16744576'><center>") + crlf + html(name) +
           QStringLiteral("</FONT><FONT SIZE = +1 color='#000000'>") + QStringLiteral("</br>") +
           html(address) + QStringLiteral("</br>") + html(phone) + QStringLiteral("</br>") +
           html(email) + QStringLiteral("</FONT></center></FONT></TD></TR>") + crlf +
           QStringLiteral("</TABLE>") + crlf;
}

QString HtmlLetterhead()
{
    return htmlLetterhead(setting("Name"), setting("Address"), setting("Phone"), setting("Email"));
}

ListTexts listTexts(const List &list, const QString &title, const QString &letterhead,
                    const std::function<void(int, int)> &progress)
{
    ListTexts out;
    QString &csv = out.csv;
    const int n = int(list.rows.size());
    const int columns = int(list.columns.size());
    // Room the pages of a long list never need is never touched, so it costs no memory.
    out.page.reserve(1024 + qsizetype(n + 1) * columns * 64);
    csv.reserve(qsizetype(n + 1) * columns * 16);
    // A row at a time, added to the page in UTF-8: the page is never held twice.
    QString page;

    page +=
        letterhead + crlf + QStringLiteral("<hr><br>") + crlf +
        QStringLiteral("<TABLE BORDER=1 WIDTH=100% bgcolor='#c0c0c0'><TR><TD><FONT SIZE = +1>") +
        crlf + html(title) + QStringLiteral("</FONT></TD></TR>") + crlf +
        QStringLiteral("</TABLE>") + crlf + QStringLiteral("<FONT SIZE = -3>") + crlf +
        QStringLiteral("<TABLE BORDER=1 WIDTH=100%>");

    static const QString cellStart = crlf + QStringLiteral("<TD><FONT SIZE = -1>");
    static const QString small = QStringLiteral("<FONT SIZE = -2>");
    for (int r = 0; r <= n; ++r) {
        if (progress)
            progress(r, n);
        page += crlf + (r == 0 ? QStringLiteral("<TR bgcolor='#c0c0c0'>") : QStringLiteral("<TR>"));
        for (int c = 0; c < columns; ++c) {
            page += cellStart;
            if (c > 0)
                csv += QLatin1Char(',');
            if (r == 0) {
                const QString &t = list.columns.at(c).text;
                if (blank(t)) {
                    page += QStringLiteral("<B>.<B>");
                    csv += csvField(QStringLiteral(" "));
                } else {
                    page += QStringLiteral("<B><FONT SIZE = -1>") + html(t) + QStringLiteral("<B>");
                    csv += csvField(t);
                }
            } else {
                const QStringList &texts = list.rows.at(r - 1).texts;
                const QString t = c < texts.size() ? texts.at(c) : QString();
                if (c > 0 && blank(t)) {
                    page += QLatin1Char('.');
                    csv += csvField(QStringLiteral(" "));
                } else {
                    page += small + html(t);
                    csv += csvField(t);
                }
            }
            page += QStringLiteral("</TD>");
        }
        page += crlf + QStringLiteral("</TR>");
        csv += crlf;
        out.page += page.toUtf8();
        page.clear();
        if (r == std::min(n, previewRowLimit)) {
            out.previewEnd = out.page.size();
            out.previewRows = r;
        }
    }
    csv += crlf;
    page += crlf + QStringLiteral("</TABLE></FONT>") + crlf + QStringLiteral("<br><hr>");
    out.page += page.toUtf8();
    return out;
}

ListTexts ListViewToHtml(const List &list, const QString &title)
{
    if (passRunning)
        return {};
    passRunning = true;
    gListCsv.clear();
    QPointer<frmPGB> progressWindow = new frmPGB;
    progressWindow->show();
    OffThread::betweenSlices();
    // The window lets events run at each report; a hundred reports are plenty to watch, and a
    // long list is not slowed by one round of events a row.
    int lastPercent = -1;
    const auto progress = [&](int value, int maximum) {
        const int percent = maximum > 0 ? int(qint64(value) * 100 / maximum) : 0;
        if (percent == lastPercent || !progressWindow)
            return;
        lastPercent = percent;
        progressWindow->Progress(value, maximum, QStringLiteral("Δημιουργία HTML !!!"), 0);
        OffThread::betweenSlices();
    };
    ListTexts texts = listTexts(list, title, HtmlLetterhead(), progress);
    gListCsv = texts.csv;
    if (progressWindow) {
        progressWindow->close();
        delete progressWindow;
    }
    passRunning = false;
    return texts;
}

QString previewPage(const ListTexts &texts, int allRows)
{
    if (texts.previewEnd <= 0 || texts.previewRows >= allRows)
        return QString::fromUtf8(texts.page);
    const QLocale greek(QLocale::Greek, QLocale::Greece);
    return QString::fromUtf8(texts.page.left(texts.previewEnd)) + crlf +
           QStringLiteral("</TABLE></FONT>") + crlf +
           QStringLiteral("<p><i>Η προεπισκόπηση δείχνει τις πρώτες %1 από %2 γραμμές· η "
                          "εκτύπωση και τα αρχεία έχουν όλη τη λίστα.</i></p>")
               .arg(greek.toString(texts.previewRows), greek.toString(allRows));
}

QString forTextDocument(QString page)
{
    return page.replace(QStringLiteral("</br>"), QStringLiteral("<br>"), Qt::CaseInsensitive);
}

QByteArray htmlFileBytes(QByteArray page)
{
    QByteArray bytes = std::move(page);
    bytes.prepend("<META http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\r\n");
    bytes.append("\r\n");
    return bytes;
}

QByteArray csvFileBytes(const QString &csv, TextEncoding encoding)
{
    // The line end is added to the bytes: a long list's text is not copied whole for it.
    QByteArray bytes = encoding == TextEncoding::Utf8
                           ? QByteArrayLiteral("\xEF\xBB\xBF") + csv.toUtf8()
                           : CodePage::toWin1253(csv);
    bytes.append("\r\n");
    return bytes;
}

QByteArray csvFileBytes(const QString &csv)
{
    return csvFileBytes(csv, CodePage::missingInWin1253(csv) == 0 ? TextEncoding::Win1253
                                                                  : TextEncoding::Utf8);
}

} // namespace PrintGrid
