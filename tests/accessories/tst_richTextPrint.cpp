#include "accessories/frmWordPad.h"
#include "support/PrintServer.h"
#include "support/ScriptedUi.h"
#include "support/SmallDisk.h"
#include "support/Support.h"
#include "support/WindowFixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <memory>

// The editor's printing goes the way every printout goes: through a print queue of the test's
// own, asked before and after, and into a PDF written beside its name and moved into place
// only once whole.
class tst_richTextPrint : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { m_server = std::make_unique<PrintServer>(); }
    void cleanupTestCase() { m_server.reset(); }
    void init() { startFixture(Data::None); }
    void cleanup() { finishFixture(); }

    void refusingQueueIsSaid();
    void pdfOnAFullDiskKeepsTheOldFile();

private:
    static frmWordPad *editorWith(int lines)
    {
        frmWordPad *w = frmWordPad::openNew();
        QTextCursor c = Support::child<QTextEdit>(w, QStringLiteral("RichTextBox1"))->textCursor();
        for (int line = 1; line <= lines; ++line)
            c.insertText(QStringLiteral("Γραμμή %1 του εγγράφου\n").arg(line));
        return w;
    }
    static void print(frmWordPad *w)
    {
        Support::child<QAction>(w, QStringLiteral("mnuFilePrint"))->trigger();
    }

    std::unique_ptr<PrintServer> m_server;
};

void tst_richTextPrint::refusingQueueIsSaid()
{
    if (!m_server->skipReason().isEmpty())
        QSKIP(qPrintable(m_server->skipReason()));
    ScriptedUi &ui = m_home->ui();
    frmWordPad *w = editorWith(3);

    QCOMPARE(m_server->admin(QStringLiteral("cupsreject")), QString());
    const QString before = m_server->jobs();
    ui.pushPrintToPrinter();
    print(w);
    QCOMPARE(ui.messages().size(), 1);
    QVERIFY2(ui.lastMessage().text.contains(
                 QStringLiteral("Ο εκτυπωτής «%1» δεν δέχεται εργασίες").arg(m_server->queue())),
             qPrintable(ui.lastMessage().text));
    QCOMPARE(m_server->jobs(), before);

    // Taken again: printed, and nothing said.
    QCOMPARE(m_server->admin(QStringLiteral("cupsaccept")), QString());
    ui.clearRecords();
    ui.pushPrintToPrinter();
    print(w);
    QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messageTexts().join(u'\n')));
    QVERIFY2(m_server->jobs() != before, qPrintable(m_server->jobs()));
}

void tst_richTextPrint::pdfOnAFullDiskKeepsTheOldFile()
{
    SmallDisk disk(m_home->file(QStringLiteral("small")), 512);
    if (!disk.skipReason().isEmpty())
        QSKIP(qPrintable(disk.skipReason()));
    ScriptedUi &ui = m_home->ui();
    const QString pdf = QDir(disk.folder()).filePath(QStringLiteral("έγγραφο.pdf"));
    ui.pushPrintToPdf(pdf);
    print(editorWith(2));
    QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messageTexts().join(u'\n')));
    QFile written(pdf);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray old = written.readAll();
    written.close();
    QVERIFY(old.trimmed().endsWith("%%EOF"));

    // A longer document on a disk with little room: the old file whole, the reason said.
    QVERIFY(disk.leaveFree(8 * 1024));
    ui.pushPrintToPdf(pdf);
    print(editorWith(400));
    QCOMPARE(ui.messages().size(), 1);
    QVERIFY2(ui.lastMessage().text.contains(QStringLiteral("Ο δίσκος είναι γεμάτος")),
             qPrintable(ui.lastMessage().text));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), old);
    // Nothing of the new one is left beside it.
    disk.makeRoom();
    QCOMPARE(QDir(disk.folder()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("έγγραφο.pdf")});
}

QTEST_MAIN(tst_richTextPrint)
#include "tst_richTextPrint.moc"
