#include "accessories/RtfReader.h"
#include "accessories/RtfWriter.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Text documents measure fonts, which wants an application.
    static int argc = 1;
    static char name[] = "rtf_reader_fuzz";
    static char *argv[] = {name, nullptr};
    static QGuiApplication *app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    Q_UNUSED(app);
    QTextDocument doc;
    RtfReader reader;
    if (!reader.read(
            QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)), doc))
        return 0;
    // What was read is saved as the editor saves it, and that is read again.
    QTextDocument again;
    if (!reader.read(RtfWriter::write(doc), again))
        __builtin_trap();
    return 0;
}
