#include "printing/frmPrint.h"

#include "core/ErrorBox.h"
#include "core/FormKit.h"
#include "core/MainMod.h"
#include "core/PictureButton.h"
#include "platform/FileWrite.h"
#include "platform/Fonts.h"
#include "platform/SystemMessage.h"
#include "platform/Twips.h"
#include "platform/UiServices.h"
#include "platform/WaitCursor.h"
#include "printing/ListPage.h"
#include "printing/PagePreview.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPrinter>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QTextDocument>
#include <QTreeView>

namespace {

QPointer<frmPrint> theWindow;

void showWriteFailure(const QString &path, const QString &error)
{
    ErrorBox::show(QStringLiteral("Δεν ήταν δυνατή η εγγραφή του αρχείου ") +
                       QDir::toNativeSeparators(path),
                   error);
}

// Prints the page as a document on the printer; false when the printer failed.
bool printPage(const QString &page, QPrinter &printer)
{
    WaitCursor wait;
    QTextDocument doc;
    doc.setDefaultFont(Fonts::font(QStringLiteral("Arial"), 10));
    doc.setHtml(page);
    doc.print(&printer);
    return printer.printerState() != QPrinter::Error;
}

PictureButton *button(QWidget *parent, const char *name, QStyle::StandardPixmap icon,
                      const QString &caption, int left, int top)
{
    auto *b = new PictureButton(parent->style()->standardIcon(icon), caption, parent);
    FormKit::place(b, QString::fromLatin1(name), left, top, 1215, 975);
    b->setFont(Fonts::font(QStringLiteral("Arial"), 9.75, true));
    return b;
}

} // namespace

frmPrint::frmPrint()
{
    setObjectName(QStringLiteral("frmPrint"));
    setWindowTitle(QStringLiteral("Εκτύπωση"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(Twips::toPx(11160), Twips::toPx(7560));

    m_browse = FormKit::place(new PagePreview(this), QStringLiteral("Browse"), 0, 0, 11055, 6300);

    auto *panel =
        FormKit::place(new QWidget(this), QStringLiteral("Picture1"), 0, 6360, 11055, 1185);
    panel->setAutoFillBackground(true);
    panel->setStyleSheet(QStringLiteral("#Picture1 { background-color: #808080; }"));

    auto *header = FormKit::label(
        panel, QStringLiteral("lblHeader"), QStringLiteral("Προεπισκόπηση Εκτύπωσης"),
        Fonts::font(QStringLiteral("MS Sans Serif"), 18, true), 0, 120, 5415, 825);
    header->setAlignment(Qt::AlignCenter);
    header->setStyleSheet(QStringLiteral("color: white;"));

    auto *cancel = button(panel, "cmdCancel", QStyle::SP_DialogCancelButton,
                          QStringLiteral("Ακύρωση"), 5520, 105);
    cancel->setToolTip(QStringLiteral("Ακύρωση Εκτύπωσης"));
    auto *toFile = button(panel, "cmdPrintToFile", QStyle::SP_DialogSaveButton,
                          QStringLiteral("Σε Αρχείο"), 6855, 120);
    toFile->setToolTip(QStringLiteral("Εκτύπωση σε Αρχείο"));
    auto *print = button(panel, "cmdPrint", QStyle::SP_FileDialogDetailedView,
                         QStringLiteral("Εκτύπωση"), 8235, 120);
    print->setToolTip(QStringLiteral("Εκτύπωση Στον Εκτυπωτή"));
    auto *toText =
        button(panel, "cmdTotxt", QStyle::SP_FileIcon, QStringLiteral("Text"), 9600, 120);

    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    connect(toFile, &QPushButton::clicked, this, &frmPrint::cmdPrintToFile_Click);
    connect(print, &QPushButton::clicked, this, &frmPrint::cmdPrint_Click);
    connect(toText, &QPushButton::clicked, this, &frmPrint::cmdTotxt_Click);

    setTabOrder(m_browse, toFile);
    setTabOrder(toFile, cancel);
    setTabOrder(cancel, print);
    setTabOrder(print, toText);

    // Centred on the screen every time; it keeps no place.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

frmPrint *frmPrint::instance()
{
    return theWindow;
}

QString frmPrint::scratchFolder()
{
    return MainMod::defaultDataFolder();
}

void frmPrint::PrintGrid(const QString &sHeader, const ::PrintGrid::List &gridX)
{
    const ::PrintGrid::ListTexts texts = ::PrintGrid::ListViewToHtml(gridX, sHeader);
    // A second list sent while the first is still being made waits for the user to send it
    // again.
    if (texts.page.isEmpty())
        return;
    const QByteArray csvBytes = ::PrintGrid::csvFileBytes(texts.csv);

    if (!theWindow)
        theWindow = new frmPrint;
    theWindow->show(texts.page, ::PrintGrid::previewPage(texts, int(gridX.rows.size())), csvBytes);

    // The preview and the two saves work from memory; the files are for whoever wants them.
    const QString folder = scratchFolder();
    const QString listPath = QDir(folder).filePath(QStringLiteral("list.txt"));
    const QString pagePath = QDir(folder).filePath(QStringLiteral("test.html"));
    QString error;
    QString failedPath;
    if (!QDir().mkpath(folder)) {
        failedPath = folder;
        error = QStringLiteral("Cannot create folder");
    } else if (error = FileWrite::write(listPath, csvBytes); !error.isEmpty()) {
        failedPath = listPath;
    } else if (error = FileWrite::write(pagePath, ::PrintGrid::htmlFileBytes(texts.page));
               !error.isEmpty()) {
        failedPath = pagePath;
    }
    if (!failedPath.isEmpty()) {
        // An older pair left in place would no longer match the list on screen.
        QFile::remove(listPath);
        QFile::remove(pagePath);
        showWriteFailure(failedPath, error);
    }
}

void frmPrint::PrintGrid(const QString &sHeader, const QTreeView &gridX)
{
    PrintGrid(sHeader, ::PrintGrid::listOf(gridX));
}

void frmPrint::PrintGrid(const QString &sHeader, const QTableView &gridX)
{
    PrintGrid(sHeader, ::PrintGrid::listOf(gridX));
}

void frmPrint::show(const QString &page, const QString &preview, const QByteArray &csvBytes)
{
    m_page = page;
    m_csvBytes = csvBytes;
    m_browse->setHtml(preview);
    QWidget::show();
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

void frmPrint::cmdPrint_Click()
{
    QPrinter printer(QPrinter::HighResolution);
    if (!ui().printDialog(printer))
        return;
    if (!printPage(m_page, printer))
        ErrorBox::show(QStringLiteral("Η εκτύπωση δεν ολοκληρώθηκε"),
                       QStringLiteral("Printer error"));
}

void frmPrint::cmdPrintToFile_Click()
{
    FileDialogOptions opts;
    opts.title = QStringLiteral("Εκτύπωση σε Αρχείο");
    opts.filter = QStringLiteral("Ιστοσελίδα (*.html *.htm);;PDF (*.pdf)");
    opts.defaultExt = QStringLiteral("html");
    opts.initialPath = QStringLiteral("test.html");
    const QString path = ui().saveFile(opts);
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().compare(QStringLiteral("pdf"), Qt::CaseInsensitive) == 0) {
        FileWrite::Staged staged(path);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(staged.tempPath());
        if (!printPage(m_page, printer)) {
            showWriteFailure(path, SystemMessage::greek(QStringLiteral("Cannot write PDF file")));
            return;
        }
        if (const QString error = staged.commit(FileWrite::pdfComplete); !error.isEmpty())
            showWriteFailure(path, error);
        return;
    }
    const QString error = FileWrite::write(path, ::PrintGrid::htmlFileBytes(m_page));
    if (!error.isEmpty())
        showWriteFailure(path, error);
}

void frmPrint::cmdTotxt_Click()
{
    FileDialogOptions opts;
    opts.filter = QStringLiteral("Text Files (*.txt)");
    opts.defaultExt = QStringLiteral("txt");
    opts.overwritePrompt = true;
    const QString path = ui().saveFile(opts);
    if (path.isEmpty())
        return;
    // The bytes of "list.txt", kept in memory: a stale file from an earlier list can never
    // be what is saved.
    const QString error = FileWrite::write(path, m_csvBytes);
    if (!error.isEmpty())
        showWriteFailure(path, error);
}
