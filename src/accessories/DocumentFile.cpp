#include "accessories/DocumentFile.h"

#include "accessories/RtfReader.h"
#include "kit/OffThread.h"
#include "platform/CodePage.h"
#include "platform/OutsideFile.h"
#include "platform/SystemMessage.h"
#include "platform/UiServices.h"

#include <QFile>
#include <QStringDecoder>
#include <QTextDocument>
#include <QThread>

namespace DocumentFile {

bool isRichTextName(const QString &path)
{
    return path.right(3).toUpper() == QStringLiteral("RTF");
}

namespace {

QString plainTextRefused(const QString &text)
{
    if (text.size() > RtfReader::MaxCharacters)
        return RtfReader::tooManyCharacters();
    qsizetype start = 0;
    while (start <= text.size()) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = text.size();
        if (end - start > RtfReader::MaxParagraphCharacters)
            return RtfReader::tooLongAParagraph();
        start = end + 1;
    }
    return {};
}

} // namespace

Opened read(const QString &path, Rich rich, const QFont &font, const QString &title)
{
    const auto refuse = [&](const QString &why) {
        Ui::msg(QStringLiteral("Το αρχείο δεν μπορεί να ανοίξει.\n") + path + u'\n' + why,
                MsgButtons::Ok, MsgIcon::Critical, title);
    };
    QFile f(path);
    QString why = OutsideFile::open(f);
    if (!why.isEmpty()) {
        // The reason as a sentence of its own under the file's name.
        refuse(why.left(1).toUpper() + why.mid(1) + u'.');
        return {};
    }
    if (f.size() > RtfReader::MaxInput) {
        refuse(QStringLiteral("Το αρχείο είναι πολύ μεγάλο."));
        return {};
    }
    QThread *const home = QThread::currentThread();
    Opened opened;
    const bool done =
        OffThread::withProgress({QStringLiteral("Άνοιγμα εγγράφου"), true, {}}, [&](auto &job) {
            const QByteArray bytes = f.readAll();
            if (f.error() != QFileDevice::NoError) {
                why = SystemMessage::greek(f.errorString());
                return;
            }
            // Made here with no undo history: the editor's own starts at the opened text.
            auto document = std::make_unique<QTextDocument>();
            document->setUndoRedoEnabled(false);
            document->setDefaultFont(font);
            const bool rtf =
                rich == Rich::ByName ? isRichTextName(path) : RtfReader::looksLikeRtf(bytes);
            if (rtf) {
                RtfReader reader;
                reader.setProgress([&job](qint64 read, qint64 total) {
                    job.progress(read, total);
                    return !job.stopAsked();
                });
                if (!reader.read(bytes, *document)) {
                    why = reader.error();
                    return;
                }
                opened.dropped = reader.dropped();
            } else if (bytes.count('\n') >= RtfReader::MaxParagraphs) {
                why = RtfReader::tooManyParagraphs();
                return;
            } else {
                QStringDecoder utf8(QStringDecoder::Utf8);
                QString text = utf8(bytes);
                if (utf8.hasError())
                    text = CodePage::fromWin1253(bytes);
                // Bounded as rich text is, for the same layout.
                why = plainTextRefused(text);
                if (!why.isEmpty())
                    return;
                document->setPlainText(text);
            }
            if (job.stopAsked())
                return;
            document->moveToThread(home);
            opened.document = std::move(document);
        });
    if (!done)
        return {};
    if (!opened.document) {
        refuse(why);
        return {};
    }
    return opened;
}

} // namespace DocumentFile
