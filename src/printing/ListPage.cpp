#include "printing/ListPage.h"

#include "kit/OffThread.h"
#include "platform/CodePage.h"
#include "platform/FileWrite.h"
#include "platform/Settings.h"

#include <QLocale>

#include <optional>
#include <utility>

namespace PrintGrid {

ListCsv gListCsv;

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

namespace {

// The page goes to its file in parts of about this size.
constexpr qsizetype PagePart = 256 * 1024;
// The text is kept in parts of about this size, each of whole rows: it grows with no copy of
// what it holds, and changes encoding a part at a time.
constexpr qsizetype TextPart = 1 << 20;

QByteArray win1253FromUtf8(const QByteArray &utf8)
{
    return CodePage::toWin1253(QString::fromUtf8(utf8));
}

QByteArray utf8FromWin1253(const QByteArray &win1253)
{
    return CodePage::fromWin1253(win1253).toUtf8();
}

} // namespace

QString ListCsv::text() const
{
    QString text;
    for (const QByteArray &part : m_parts)
        text += m_missing == 0 ? CodePage::fromWin1253(part) : QString::fromUtf8(part);
    return text;
}

QString ListCsv::appendTo(FileWrite::Staged &file, TextEncoding encoding) const
{
    QString error;
    if (encoding == TextEncoding::Utf8)
        error = file.append(QByteArrayLiteral("\xEF\xBB\xBF"));
    for (const QByteArray &part : m_parts) {
        if (!error.isEmpty())
            return error;
        if (encoding == fitting())
            error = file.append(part);
        else if (encoding == TextEncoding::Utf8)
            error = file.append(utf8FromWin1253(part));
        else
            error = file.append(win1253FromUtf8(part));
    }
    return error.isEmpty() ? file.append(QByteArrayLiteral("\r\n")) : error;
}

ListPass::ListPass(QVector<Column> columns, const QString &title, const QString &letterhead)
    : m_columns(std::move(columns))
    , m_page("<META http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\r\n")
{
    out(letterhead + crlf + QStringLiteral("<hr><br>") + crlf +
        QStringLiteral("<TABLE BORDER=1 WIDTH=100% bgcolor='#c0c0c0'><TR><TD><FONT SIZE = +1>") +
        crlf + html(title) + QStringLiteral("</FONT></TD></TR>") + crlf +
        QStringLiteral("</TABLE>") + crlf + QStringLiteral("<FONT SIZE = -3>") + crlf +
        QStringLiteral("<TABLE BORDER=1 WIDTH=100%>"));

    QStringList captions;
    for (const Column &column : std::as_const(m_columns))
        captions << column.text;
    addRow(captions, true);
}

void ListPass::add(const QStringList &texts)
{
    ++m_rows;
    addRow(texts, false);
}

void ListPass::addRow(const QStringList &texts, bool header)
{
    static const QString cellStart = crlf + QStringLiteral("<TD><FONT SIZE = -1>");
    static const QString small = QStringLiteral("<FONT SIZE = -2>");
    static const QString blankField = csvField(QStringLiteral(" "));
    QString &page = m_row;
    QString &csv = m_csvRow;
    page = crlf + (header ? QStringLiteral("<TR bgcolor='#c0c0c0'>") : QStringLiteral("<TR>"));
    csv.clear();
    for (qsizetype c = 0; c < m_columns.size(); ++c) {
        page += cellStart;
        if (c > 0)
            csv += QLatin1Char(',');
        const QString t = c < texts.size() ? texts.at(c) : QString();
        if (header && blank(t)) {
            page += QStringLiteral("<B>.<B>");
            csv += blankField;
        } else if (header) {
            page += QStringLiteral("<B><FONT SIZE = -1>") + html(t) + QStringLiteral("<B>");
            csv += csvField(t);
        } else if (c > 0 && blank(t)) {
            // A blank first cell stays empty; a blank later one is "." on the page.
            page += QLatin1Char('.');
            csv += blankField;
        } else {
            page += small + html(t);
            csv += csvField(t);
        }
        page += QStringLiteral("</TD>");
    }
    page += crlf + QStringLiteral("</TR>");
    out(page);
    csv += crlf;
    m_missing += CodePage::missingInWin1253(csv);
    keep(csv);
}

void ListPass::keep(const QString &text)
{
    if (m_csv.isEmpty() || m_csv.last().size() >= TextPart) {
        m_csv.append(QByteArray());
        m_csv.last().reserve(TextPart + 4096);
    }
    m_csv.last() += text.toUtf8();
}

void ListPass::out(const QString &part)
{
    m_page += part.toUtf8();
    if (m_rows <= previewRowLimit)
        m_preview += part;
}

void ListPass::finish()
{
    const QString end = crlf + QStringLiteral("</TABLE></FONT>") + crlf;
    m_page += (end + QStringLiteral("<br><hr>")).toUtf8() + "\r\n";
    if (m_rows <= previewRowLimit) {
        m_preview += end + QStringLiteral("<br><hr>");
    } else {
        const QLocale greek(QLocale::Greek, QLocale::Greece);
        m_preview +=
            end + QStringLiteral("<p><i>Η προεπισκόπηση δείχνει τις πρώτες %1 από %2 γραμμές· η "
                                 "εκτύπωση και τα αρχεία έχουν όλη τη λίστα.</i></p>")
                      .arg(greek.toString(previewRowLimit), greek.toString(m_rows));
    }
    m_preview.replace(QStringLiteral("</br>"), QStringLiteral("<br>"), Qt::CaseInsensitive);
    // The text ends with an empty line.
    keep(crlf);
    // Every character fits the old code page: the text is kept in it, a byte each.
    if (m_missing == 0)
        for (QByteArray &part : m_csv)
            part = win1253FromUtf8(part);
}

QByteArray ListPass::takePage()
{
    return std::exchange(m_page, QByteArray());
}

ListCsv ListPass::takeCsv()
{
    ListCsv csv;
    csv.m_parts = std::exchange(m_csv, QByteArrayList());
    csv.m_missing = m_missing;
    return csv;
}

QString ListPass::preview() const
{
    return m_preview;
}

bool ListViewToHtml(QObject *owner, const QVector<Column> &columns, Rows rows,
                    const QString &title, const PassFiles &files, KeepRows keep,
                    std::function<void(Pass &&)> finished)
{
    const QString letterhead = HtmlLetterhead();
    const QString heading = QStringLiteral("Δημιουργία HTML !!!");
    return OffThread::start(
        owner, {heading, true, {}},
        [columns, rows = std::move(rows), title, files, keep,
         letterhead](OffThread::Job &job) -> Pass {
            Pass made;
            ListPass pass(columns, title, letterhead);
            const qsizetype n = rows.count;
            if (keep == KeepRows::Yes)
                made.rows.reserve(n);
            QString error;
            QString failedPath;
            if (!files.folder.isEmpty())
                if (error = FileWrite::makeFolder(files.folder); !error.isEmpty())
                    failedPath = files.folder;
            // Dropped unless committed: a stopped or failed pass leaves no file behind.
            std::optional<FileWrite::Staged> page;
            std::optional<FileWrite::Staged> text;
            if (!files.page.isEmpty())
                page.emplace(files.page);
            if (!files.text.isEmpty())
                text.emplace(files.text);
            const auto writeOut = [&] {
                const QByteArray part = pass.takePage();
                if (error.isEmpty() && page)
                    if (error = page->append(part); !error.isEmpty())
                        failedPath = files.page;
            };
            for (qsizetype i = 0; i < n; ++i) {
                if (job.stopAsked())
                    return {};
                Row row = rows.at(i);
                pass.add(row.texts);
                if (keep == KeepRows::Yes)
                    made.rows.append(std::move(row));
                if (pass.pageWaiting() >= PagePart)
                    writeOut();
                job.progress(i + 1, n);
            }
            pass.finish();
            writeOut();
            made.text = pass.takeCsv();
            made.preview = pass.preview();
            if (error.isEmpty() && text)
                if (error = made.text.appendTo(*text, made.text.fitting()); !error.isEmpty())
                    failedPath = files.text;
            if (job.stopAsked())
                return {};
            // From here the pass goes to its end: the files move into place one after the other.
            made.done = true;
            if (error.isEmpty() && page)
                if (error = page->commit(); !error.isEmpty())
                    failedPath = files.page;
            if (error.isEmpty() && text)
                if (error = text->commit(); !error.isEmpty())
                    failedPath = files.text;
            if (!error.isEmpty()) {
                made.error = error;
                made.failedPath = failedPath;
            }
            return made;
        },
        [finished = std::move(finished)](const OffThread::Ended &, Pass made) {
            if (made.done)
                gListCsv = made.text;
            finished(std::move(made));
        });
}

} // namespace PrintGrid
