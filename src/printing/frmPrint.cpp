#include "printing/frmPrint.h"

#include "kit/ChildWindow.h"
#include "kit/FormKit.h"
#include "kit/PictureButton.h"
#include "platform/FileWrite.h"
#include "platform/Fonts.h"
#include "platform/PrintSurface.h"
#include "platform/SystemMessage.h"
#include "platform/Twips.h"
#include "platform/UiServices.h"
#include "printing/ListPage.h"
#include "printing/PagePreview.h"
#include "session/ErrorBox.h"
#include "session/MainMod.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPrinter>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QTreeView>
#include <utility>

namespace {

QPointer<frmPrint> theWindow;

void showWriteFailure(const QString &path, const QString &error)
{
    ErrorBox::show(QStringLiteral("Δεν ήταν δυνατή η εγγραφή του αρχείου ") +
                       QDir::toNativeSeparators(path),
                   error);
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
    : QWidget(ChildWindow::owner())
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
    // Escape closes the window as its Cancel does (not while a job is on its way).
    ChildWindow::closesOnEscape(this);
    FormKit::mnemonics(this);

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

void frmPrint::PrintGrid(const QString &sHeader, ::PrintGrid::List gridX)
{
    const QVector<::PrintGrid::Column> columns = gridX.columns;
    fill(nullptr, sHeader, columns,
         ::PrintGrid::rowsOf(std::make_shared<const ::PrintGrid::List>(std::move(gridX))));
}

void frmPrint::PrintGrid(const QString &sHeader, QTreeView &gridX)
{
    fill(&gridX, sHeader, ::PrintGrid::columnsOf(gridX), ::PrintGrid::rowsOf(gridX));
}

void frmPrint::PrintGrid(const QString &sHeader, QTableView &gridX)
{
    fill(&gridX, sHeader, ::PrintGrid::columnsOf(gridX), ::PrintGrid::rowsOf(gridX));
}

void frmPrint::fill(QObject *owner, const QString &title,
                    const QVector<::PrintGrid::Column> &columns, const ::PrintGrid::Rows &rows)
{
    // The page and the text are made and written as a job; the text, the list's one copy in
    // memory, gives the rows for the print and the page saved later. The preview and the saves
    // work from memory; the files are for whoever wants them.
    const QString folder = scratchFolder();
    const ::PrintGrid::PassFiles files{folder, QDir(folder).filePath(QStringLiteral("test.html")),
                                       QDir(folder).filePath(QStringLiteral("list.txt"))};
    (void)::PrintGrid::ListViewToHtml(
        owner, columns, rows, title, files, [title, files, columns](::PrintGrid::Pass &&made) {
            // Stopped: the window and both files stay as they were.
            if (!made.done)
                return;
            if (!theWindow)
                theWindow = new frmPrint;
            // A job still printing keeps the rows it started with.
            theWindow->m_columns = columns;
            theWindow->m_text = std::make_shared<const ::PrintGrid::ListCsv>(std::move(made.text));
            theWindow->m_title = title;
            theWindow->show(made.preview);
            if (!made.error.isEmpty()) {
                // An older pair left in place would no longer match the list on screen.
                QFile::remove(files.text);
                QFile::remove(files.page);
                showWriteFailure(made.failedPath, made.error);
            }
        });
}

void frmPrint::show(const QString &preview)
{
    m_browse->setHtml(preview);
    QWidget::show();
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

void frmPrint::closeEvent(QCloseEvent *event)
{
    // The job on its way keeps the window; its progress window has the Cancel.
    if (m_busy)
        event->ignore();
    else
        QWidget::closeEvent(event);
}

void frmPrint::setBusy(bool busy)
{
    m_busy = busy;
    for (const char *name : {"cmdCancel", "cmdPrintToFile", "cmdPrint", "cmdTotxt"})
        if (auto *b = findChild<QPushButton *>(QString::fromLatin1(name)))
            b->setEnabled(!busy);
}

void frmPrint::printList(const std::function<std::unique_ptr<PrintSurface>()> &open,
                         std::function<void()> printed)
{
    // The list is drawn and sent page by page: a list of any length takes the memory of a
    // page, and the progress window counts the pages and can stop the job.
    if (!m_text)
        return;
    const QVector<::PrintGrid::Column> columns = m_columns;
    const ::PrintGrid::Rows rows = ::PrintGrid::rowsOf(m_text);
    const QString title = m_title;
    const ::PrintGrid::Letterhead owner = ::PrintGrid::ownerLetterhead();
    setBusy(true);
    ::PrintGrid::runPaged(
        this, open,
        [columns, rows, title, owner](PrintSurface &s, const ::PrintGrid::PageProgress &progress) {
            ::PrintGrid::printList(s, columns, rows, title, ::PrintGrid::Heading::Letterhead, {},
                                   owner, progress);
        },
        ::PrintGrid::FailureBox::Numbered,
        [this, printed = std::move(printed)](bool done) {
            setBusy(false);
            if (done && printed)
                printed();
        });
}

void frmPrint::cmdPrint_Click()
{
    // Kept until the job has handed the pages over.
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    // The queue shows the job under the list's title.
    printer->setDocName(m_title);
    if (!ui().printDialog(*printer))
        return;
    // The page on paper speaks for itself; a job left waiting at a stopped printer is said.
    printList([printer] { return PrintJobs::openOn(printer.get()); },
              [printer] { ::PrintGrid::tellDone({}, ::PrintGrid::OnPaper::SpeaksForItself); });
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
        // Written beside its name and moved into place only when whole.
        printList([&path] { return PrintJobs::openPdf(path); }, {});
        return;
    }
    // The rows hold the text for the job, whatever becomes of the window meanwhile.
    if (!m_text)
        return;
    setBusy(true);
    const bool started =
        ::PrintGrid::ListViewToHtml(this, m_columns, ::PrintGrid::rowsOf(m_text), m_title,
                                    {QString(), path, QString()}, [this](::PrintGrid::Pass &&made) {
                                        setBusy(false);
                                        if (!made.error.isEmpty())
                                            showWriteFailure(made.failedPath, made.error);
                                    });
    if (!started)
        setBusy(false);
}

void frmPrint::cmdTotxt_Click()
{
    if (!m_text)
        return;
    FileDialogOptions opts;
    opts.filter = QStringLiteral("Text Files (*.txt)");
    opts.defaultExt = QStringLiteral("txt");
    opts.overwritePrompt = true;
    const QString path = ui().saveFile(opts);
    if (path.isEmpty())
        return;
    // The old code page where the whole text fits it; otherwise the user chooses, before
    // anything is written, between UTF-8 and the old page with "?" in place of what it lacks.
    auto encoding = ::PrintGrid::TextEncoding::Win1253;
    if (const qsizetype missing = m_text->missingInWin1253(); missing > 0) {
        const MsgAnswer answer = ui().message(
            QStringLiteral("%1 χαρακτήρες δεν υπάρχουν στην κωδικοσελίδα 1253 — αποθήκευση σε "
                           "UTF-8 ή με ?\n\nΝαι: UTF-8 · Όχι: με ?")
                .arg(missing),
            MsgButtons::YesNoCancel, MsgIcon::Question, QString());
        if (answer == MsgAnswer::Cancel)
            return;
        if (answer == MsgAnswer::Yes)
            encoding = ::PrintGrid::TextEncoding::Utf8;
    }
    FileWrite::Staged file(path);
    QString error = m_text->appendTo(file, encoding);
    if (error.isEmpty())
        error = file.commit();
    if (!error.isEmpty())
        showWriteFailure(path, error);
}
