/*
 * Opens a file for the editor or for a letter's body. The file is opened and its size checked on
 * the caller's thread, then an OffThread job reads, decodes and builds a QTextDocument, and the
 * finishing callback hands it back. The two lambdas share the file and a Read record through
 * shared pointers. The job fills either the document or a reason, and the finish either reports
 * the reason or passes the document to `then`. Plain text is held to the same limits RtfReader
 * sets for rich text.
 */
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
#include <memory>

namespace DocumentFile {

bool isRichTextName(const QString &path)
{
    // Only the last three characters count, in any case: "a.RTF" is rich text, and so is a name
    // ending "notesrtf" with no dot.
    return path.right(3).toUpper() == QStringLiteral("RTF");
}

namespace {

QString plainTextRefused(const QString &text)
{
    if (text.size() > RtfReader::MaxCharacters)
        return RtfReader::tooManyCharacters();
    // Each line between '\n's must fit a paragraph; with `start <= size` the stretch after the
    // last newline is checked too, which is empty when the text ends with one.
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

bool read(QObject *owner, const QString &path, Rich rich, const QFont &font,
          std::function<void(Opened)> then, const QString &title)
{
    // Path and title are copied in, since the box may be shown later from the finishing callback.
    const auto refuse = [path, title](const QString &why) {
        Ui::msg(QStringLiteral("Το αρχείο δεν μπορεί να ανοίξει.\n") + path + u'\n' + why,
                MsgButtons::Ok, MsgIcon::Critical, title);
    };
    // Shared because both the job and the finishing callback use the file, and the callback closes
    // it.
    auto f = std::make_shared<QFile>(path);
    const QString why = OutsideFile::open(*f);
    if (!why.isEmpty()) {
        // The reason as a sentence of its own under the file's name.
        refuse(why.left(1).toUpper() + why.mid(1) + u'.');
        return false;
    }
    if (f->size() > RtfReader::MaxInput) {
        refuse(QStringLiteral("Το αρχείο είναι πολύ μεγάλο."));
        return false;
    }
    // The caller's thread, kept so that the document made on the job's thread can be moved back to
    // it.
    QThread *const home = QThread::currentThread();
    struct Read
    {
        Opened opened;
        QString why;
    };
    auto read = std::make_shared<Read>();
    return OffThread::start(
        owner, {QStringLiteral("Άνοιγμα εγγράφου"), true, {}},
        [f, read, home, rich, font, path](OffThread::Job &job) {
            const QByteArray bytes = f->readAll();
            if (f->error() != QFileDevice::NoError) {
                read->why = SystemMessage::greek(f->errorString());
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
                reader.setProgress([&job](qint64 done, qint64 total) {
                    job.progress(done, total);
                    return !job.stopAsked();
                });
                if (!reader.read(bytes, *document)) {
                    read->why = reader.error();
                    return;
                }
                read->opened.dropped = reader.dropped();
            } else if (bytes.count('\n') >= RtfReader::MaxParagraphs) {
                read->why = RtfReader::tooManyParagraphs();
                return;
            } else {
                // Any invalid UTF-8 sequence makes the whole file read as Windows-1253 instead.
                QStringDecoder utf8(QStringDecoder::Utf8);
                QString text = utf8(bytes);
                if (utf8.hasError())
                    text = CodePage::fromWin1253(bytes);
                // Bounded as rich text is, for the same layout.
                read->why = plainTextRefused(text);
                if (!read->why.isEmpty())
                    return;
                document->setPlainText(text);
            }
            // A stop asked after the build leaves the document null, so nothing is handed on.
            if (job.stopAsked())
                return;
            // A QObject belongs to the thread that made it; this moves it to the caller's thread
            // before the handover.
            document->moveToThread(home);
            read->opened.document = std::move(document);
        },
        [f, read, refuse, then = std::move(then)](const OffThread::Ended &ended) {
            // The file is closed however the job ended.
            f->close();
            // A job that did not run to its end, by a stop or an owner gone, ends with no message.
            if (!ended.whole)
                return;
            // No document means the job stored a reason instead.
            if (!read->opened.document) {
                refuse(read->why);
                return;
            }
            then(std::move(read->opened));
        });
}

} // namespace DocumentFile
