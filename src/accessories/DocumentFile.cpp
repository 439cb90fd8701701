#include "accessories/DocumentFile.h"

#include "accessories/RtfReader.h"
#include "platform/CodePage.h"
#include "platform/SystemMessage.h"
#include "platform/UiServices.h"

#include <QFile>
#include <QStringDecoder>
#include <QTextDocument>

namespace DocumentFile {

bool isRichTextName(const QString &path)
{
    return path.right(3).toUpper() == QStringLiteral("RTF");
}

bool read(const QString &path, Rich rich, QTextDocument &document, RtfReader &reader,
          const QString &title)
{
    QFile f(path);
    QByteArray bytes;
    if (f.open(QIODevice::ReadOnly) && f.size() <= RtfReader::MaxInput)
        bytes = f.readAll();
    if (!f.isOpen() || f.error() != QFileDevice::NoError || f.size() > RtfReader::MaxInput) {
        Ui::msg(QStringLiteral("Το αρχείο δεν μπορεί να ανοίξει.\n") + path + u'\n' +
                    (f.size() > RtfReader::MaxInput ? QStringLiteral("Το αρχείο είναι πολύ μεγάλο.")
                                                    : SystemMessage::greek(f.errorString())),
                MsgButtons::Ok, MsgIcon::Critical, title);
        return false;
    }
    const bool rtf = rich == Rich::ByName ? isRichTextName(path) : RtfReader::looksLikeRtf(bytes);
    if (rtf) {
        if (!reader.read(bytes, document)) {
            Ui::msg(QStringLiteral("Το αρχείο δεν μπορεί να ανοίξει.\n") + path +
                        QStringLiteral("\nΔεν είναι έγγραφο RTF που διαβάζεται."),
                    MsgButtons::Ok, MsgIcon::Critical, title);
            return false;
        }
        return true;
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (utf8.hasError())
        text = CodePage::fromWin1253(bytes);
    document.setPlainText(text);
    return true;
}

} // namespace DocumentFile
