#include "platform/FileWrite.h"
#include "platform/Fonts.h"
#include "platform/PrintQueue.h"
#include "platform/PrintSurface.h"
#include "platform/SystemMessage.h"
#include "platform/UiServices.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QThread>
#include <QUrl>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

constexpr double twipsPerInch = 1440.0;

PrintJobs::Factory &installedFactory()
{
    static PrintJobs::Factory f;
    return f;
}

QFont qtFont(const PrintFont &f, QPaintDevice *device)
{
    QFont font(Fonts::font(f.name, f.size, f.bold), device);
    font.setPointSizeF(f.size);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    return font;
}

// Asks a print queue, some thirty times a second on a thread of its own, whether it still takes
// jobs, until the first refusal (kept) or its end. A queue removed meanwhile is a refusal too;
// one the print system did not know from the start may be a printer found on the network, whose
// queue its first job makes.
class QueueWatch
{
public:
    // `known`: the queue was there when the job opened.
    QueueWatch(QString printer, bool known)
        : m_printer(std::move(printer))
        , m_known(known)
        , m_thread([this] { watch(); })
    {
    }
    ~QueueWatch()
    {
        {
            const std::lock_guard<std::mutex> held(m_lock);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    QueueWatch(const QueueWatch &) = delete;
    QueueWatch &operator=(const QueueWatch &) = delete;

    // Why the queue takes no more jobs; empty while it does.
    [[nodiscard]] QString refused()
    {
        const std::lock_guard<std::mutex> held(m_lock);
        return m_refused;
    }

private:
    void watch()
    {
        bool known = m_known;
        std::unique_lock<std::mutex> held(m_lock);
        while (!m_stop) {
            held.unlock();
            const PrintQueue::Status now = PrintQueue::status(m_printer);
            held.lock();
            const bool gone = now.state == PrintQueue::State::Gone;
            if (now.state == PrintQueue::State::Refuses ||
                now.state == PrintQueue::State::Unreachable || (gone && known)) {
                m_refused = now.said;
                return;
            }
            known = known || !gone;
            m_wake.wait_for(held, std::chrono::milliseconds(25), [this] { return m_stop; });
        }
    }

    const QString m_printer;
    const bool m_known;
    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_stop = false;
    QString m_refused;
    std::thread m_thread;
};

// Draws on a QPrinter. The pages are kept as drawing steps and reach the printer only when the
// document is ended, so an abandoned job never prints half a document (the CUPS and PDF
// engines cannot take a job back once painting has begun). Only the page being drawn stays in
// memory: finished pages go to a spool file, so a list of thousands of pages takes no more
// memory than one.
class QtPrintSurface final : public PrintSurface
{
public:
    // `asksQueue` off: pictures of the pages, which no queue ever sees.
    QtPrintSurface(std::unique_ptr<QPrinter> printer, bool openWhenDone, bool asksQueue = true)
        : QtPrintSurface(printer.get(), openWhenDone, asksQueue)
    {
        m_owned = std::move(printer);
    }

    // Draws on a printer somebody else keeps (a preview's).
    QtPrintSurface(QPrinter *printer, bool openWhenDone, bool asksQueue = true)
        : m_printer(printer)
        , m_openWhenDone(openWhenDone)
    {
        // Millimetres keep A4 exact (210 mm = 11906 twips); whole points would not.
        const QPageLayout layout = m_printer->pageLayout();
        const auto twips = [](double mm) { return qRound(mm * twipsPerInch / 25.4); };
        m_width = twips(layout.fullRect(QPageLayout::Millimeter).width());
        m_height = twips(layout.fullRect(QPageLayout::Millimeter).height());
        m_printableWidth = twips(layout.paintRect(QPageLayout::Millimeter).width());
        m_printable = twips(layout.paintRect(QPageLayout::Millimeter).height());
        m_dpiX = m_printer->logicalDpiX();
        m_dpiY = m_printer->logicalDpiY();
        if (m_dpiX <= 0 || m_dpiY <= 0 || m_width <= 0 || m_height <= 0)
            throw PrintError::printerFailed();
        // A queue that refuses jobs is said before a page is drawn.
        if (asksQueue && toQueue()) {
            const PrintQueue::Status now = PrintQueue::status(m_printer->printerName());
            if (now.state == PrintQueue::State::Refuses ||
                now.state == PrintQueue::State::Unreachable)
                throw PrintError(PrintError::PrinterFailure, now.said);
            m_queueKnown = now.state != PrintQueue::State::Gone;
        }
    }

    int pageWidth() const override { return m_width; }
    int pageHeight() const override { return m_height; }
    int printableWidth() const override { return m_printableWidth; }
    int printableHeight() const override { return m_printable; }

protected:
    // Shaping a text is most of what measuring it costs, and a job measures the same few texts
    // (a city, a post code, a heading) again and again: each is measured once in each font.
    double measureWidth(const PrintFont &font, const QString &text) const override
    {
        const QFontMetricsF &m = metrics(font);
        if (const auto known = m_widths.constFind(text); known != m_widths.cend())
            return *known;
        if (m_widths.size() >= MaxWidths)
            m_widths.clear();
        const double width = m.horizontalAdvance(text) * twipsPerInch / m_dpiX;
        m_widths.insert(text, width);
        return width;
    }

    double lineHeight(const PrintFont &font) const override
    {
        return metrics(font).lineSpacing() * twipsPerInch / m_dpiY;
    }

    void drawText(double x, double y, const PrintFont &font, const QString &text) override
    {
        Step &s = add(Step::Text);
        s.a = QPointF(x, y);
        s.font = font;
        s.text = text;
    }

    void drawLine(double x1, double y1, double x2, double y2, const QColor &colour) override
    {
        Step &s = add(Step::Line);
        s.a = QPointF(x1, y1);
        s.b = QPointF(x2, y2);
        s.colour = colour;
    }

    void drawBox(double x1, double y1, double x2, double y2, const QColor &colour,
                 bool filled) override
    {
        Step &s = add(filled ? Step::FilledBox : Step::Box);
        s.a = QPointF(x1, y1);
        s.b = QPointF(x2, y2);
        s.colour = colour;
    }

    void drawPicture(const QImage &image, double x, double y, double width, double height) override
    {
        Step &s = add(Step::Picture);
        s.a = QPointF(x, y);
        s.b = QPointF(x + width, y + height);
        s.image = image;
    }

    void startPage() override
    {
        if (m_pictures) {
            picturePage();
        } else {
            spoolPage();
            watchQueue();
        }
    }

    void finish() override
    {
        if (m_pictures) {
            picturePage();
            return;
        }
        if (toQueue() && m_printer->docName().isEmpty())
            m_printer->setDocName(QStringLiteral("Kordalin"));
        const QString target = m_printer->outputFileName();
        setWaiting(PrintJobs::deliver(
            *m_printer, [this] { paint(); },
            [this] { reportPage(m_paintedPages, m_paintedPages); }));
        if (m_openWhenDone) {
            // A job's own thread leaves the desktop to the window's thread.
            const QUrl url = QUrl::fromLocalFile(target);
            QObject *home = QCoreApplication::instance();
            if (QThread::currentThread() == home->thread())
                ui().openUrl(url);
            else
                QMetaObject::invokeMethod(
                    home, [url] { ui().openUrl(url); }, Qt::QueuedConnection);
        }
    }

    // A job for a printer of the system's queue, not a file.
    bool toQueue() const
    {
        return m_printer->outputFormat() == QPrinter::NativeFormat &&
               m_printer->outputFileName().isEmpty() && !m_printer->printerName().isEmpty();
    }

    // Between pages: a queue that stops taking jobs, or a print system gone, breaks the job
    // off at once rather than after the last page. The queue is watched from a thread of its
    // own (an answer takes milliseconds, a page less), so the pages never wait on it.
    void watchQueue()
    {
        if (!toQueue())
            return;
        if (!m_watch)
            m_watch = std::make_unique<QueueWatch>(m_printer->printerName(), m_queueKnown);
        if (const QString refused = m_watch->refused(); !refused.isEmpty())
            throw PrintError(PrintError::PrinterFailure, refused);
    }

    void paint()
    {
        QPainter painter;
        if (!painter.begin(m_printer))
            throw PrintError::printerFailed();
        painter.setRenderHint(QPainter::Antialiasing, false);
        m_replayFont.reset();
        spoolPage();
        if (!m_spool->seek(0)) {
            painter.end();
            throw PrintError::printerFailed();
        }
        QDataStream in(m_spool.get());
        QHash<qint64, QImage> images;
        std::vector<Step> steps;
        for (int page = 1; page <= m_spooledPages; ++page) {
            try {
                reportPage(page, m_spooledPages);
                watchQueue();
            } catch (...) {
                m_printer->abort();
                painter.end();
                throw;
            }
            if ((page > 1 && !m_printer->newPage()) || !readPage(in, images, steps)) {
                m_printer->abort();
                painter.end();
                throw PrintError::printerFailed();
            }
            paintSteps(painter, steps);
        }
        m_paintedPages = m_spooledPages;
        discard();
        if (!painter.end() || m_printer->printerState() == QPrinter::Error)
            throw PrintError::printerFailed();
    }

    void discard() override
    {
        m_watch.reset();
        m_page.clear();
        m_out.setDevice(nullptr);
        m_spool.reset();
        m_spooledPages = 0;
        m_images.clear();
    }

public:
    // Each page becomes a picture of the whole sheet at that resolution, handed over as it
    // ends; nothing is printed.
    void drawPictures(double dpi, std::function<void(const QImage &)> page)
    {
        m_pictureDpi = dpi;
        m_pictures = std::move(page);
    }

private:
    struct Step
    {
        enum Kind { Text, Line, Box, FilledBox, Picture };
        Kind kind = Text;
        QPointF a, b;
        PrintFont font;
        QString text;
        QColor colour;
        QImage image;
    };

    Step &add(Step::Kind kind)
    {
        Step &s = m_page.emplace_back();
        s.kind = kind;
        return s;
    }

    // The page drawn so far goes to the spool file; a picture is written once and named by
    // its key after that (a list repeats one icon on every row).
    void spoolPage()
    {
        if (!m_spool) {
            m_spool = std::make_unique<QTemporaryFile>();
            if (!m_spool->open())
                throw PrintError(PrintError::PrinterFailure,
                                 SystemMessage::greek(m_spool->errorString()));
            m_out.setDevice(m_spool.get());
        }
        m_out << quint32(m_page.size());
        for (const Step &s : m_page) {
            m_out << qint32(s.kind) << s.a << s.b;
            switch (s.kind) {
            case Step::Text:
                m_out << s.font.name << s.font.size << s.font.bold << s.font.italic
                      << s.font.underline << s.text;
                break;
            case Step::Picture: {
                const qint64 key = s.image.cacheKey();
                const bool known = m_images.contains(key);
                m_out << key << known;
                if (!known) {
                    m_out << s.image;
                    m_images.insert(key);
                }
                break;
            }
            default:
                m_out << s.colour;
                break;
            }
        }
        m_page.clear();
        ++m_spooledPages;
        if (m_out.status() != QDataStream::Ok) {
            m_spool->flush();
            const QString why = FileWrite::whyUnwritable(m_spool->fileName());
            throw PrintError(PrintError::PrinterFailure,
                             why.isEmpty() ? SystemMessage::greek(m_spool->errorString()) : why);
        }
    }

    // Like a real printer, nothing reaches past the printable area: a line drawn to the
    // paper's full width stops at the unprintable border.
    void paintSteps(QPainter &painter, const std::vector<Step> &steps)
    {
        painter.setClipRect(QRectF(QPointF(0, 0), device(QPointF(m_printableWidth, m_printable))));
        for (const Step &s : steps)
            replay(painter, s);
    }

    // The page drawn so far as a picture of the sheet. The picture takes the printer's
    // resolution as its own, so fonts are made as for paper, and is drawn scaled down.
    void picturePage()
    {
        const double scale = m_pictureDpi / m_dpiX;
        const QPageLayout layout = m_printer->pageLayout();
        const QRectF sheet = layout.fullRect(QPageLayout::Inch);
        const QRectF paint = layout.paintRect(QPageLayout::Inch);
        QImage picture(qRound(sheet.width() * m_pictureDpi), qRound(sheet.height() * m_pictureDpi),
                       QImage::Format_RGB32);
        picture.setDotsPerMeterX(qRound(m_dpiX / 0.0254));
        picture.setDotsPerMeterY(qRound(m_dpiY / 0.0254));
        picture.fill(Qt::white);
        {
            QPainter painter(&picture);
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.setRenderHint(QPainter::TextAntialiasing, true);
            painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
            painter.scale(scale, scale);
            painter.translate(paint.left() * m_dpiX, paint.top() * m_dpiY);
            m_replayFont.reset();
            paintSteps(painter, m_page);
            m_replayFont.reset();
        }
        m_page.clear();
        m_pictures(picture);
    }

    static bool readPage(QDataStream &in, QHash<qint64, QImage> &images, std::vector<Step> &steps)
    {
        steps.clear();
        quint32 n = 0;
        in >> n;
        for (quint32 i = 0; i < n && in.status() == QDataStream::Ok; ++i) {
            Step &s = steps.emplace_back();
            qint32 kind = 0;
            in >> kind >> s.a >> s.b;
            s.kind = Step::Kind(kind);
            switch (s.kind) {
            case Step::Text:
                in >> s.font.name >> s.font.size >> s.font.bold >> s.font.italic >>
                    s.font.underline >> s.text;
                break;
            case Step::Picture: {
                qint64 key = 0;
                bool known = false;
                in >> key >> known;
                if (!known) {
                    in >> s.image;
                    images.insert(key, s.image);
                } else {
                    s.image = images.value(key);
                }
                break;
            }
            default:
                in >> s.colour;
                break;
            }
        }
        return in.status() == QDataStream::Ok;
    }

    const QFontMetricsF &metrics(const PrintFont &f) const
    {
        if (!m_metrics || !sameFont(f, m_metricsFont)) {
            m_metricsFont = f;
            m_metrics = std::make_unique<QFontMetricsF>(qtFont(f, m_printer), m_printer);
            m_widths.clear();
        }
        return *m_metrics;
    }

    static bool sameFont(const PrintFont &a, const PrintFont &b)
    {
        return a.name == b.name && a.size == b.size && a.bold == b.bold && a.italic == b.italic &&
               a.underline == b.underline;
    }

    QPointF device(QPointF twips) const
    {
        return {twips.x() * m_dpiX / twipsPerInch, twips.y() * m_dpiY / twipsPerInch};
    }

    void replay(QPainter &painter, const Step &s)
    {
        switch (s.kind) {
        case Step::Text: {
            // A list sets the same font for cell after cell: make it once.
            if (!m_replayFont || !sameFont(*m_replayFont, s.font)) {
                m_replayFont = s.font;
                const QFont font = qtFont(s.font, m_printer);
                painter.setFont(font);
                m_replayAscent = QFontMetricsF(font, m_printer).ascent();
            }
            painter.setPen(Qt::black);
            painter.drawText(device(s.a) + QPointF(0, m_replayAscent), s.text);
            break;
        }
        case Step::Line:
            painter.setPen(pen(s.colour));
            painter.drawLine(device(s.a), device(s.b));
            break;
        case Step::Box:
            painter.setPen(pen(s.colour));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(QRectF(device(s.a), device(s.b)).normalized());
            break;
        case Step::FilledBox:
            painter.fillRect(QRectF(device(s.a), device(s.b)).normalized(), s.colour);
            break;
        case Step::Picture:
            painter.drawImage(QRectF(device(s.a), device(s.b)).normalized(), smoothed(s));
            break;
        }
    }

    // A small photo stretched over a quarter page would print in blocks (PDF and printer
    // engines enlarge pictures pixel by pixel): enlarge it smoothly to about 150 dpi first.
    static QImage smoothed(const Step &s)
    {
        constexpr double dpi = 150.0;
        const QSize want(qRound(qAbs(s.b.x() - s.a.x()) * dpi / twipsPerInch),
                         qRound(qAbs(s.b.y() - s.a.y()) * dpi / twipsPerInch));
        if (s.image.isNull() || want.width() <= s.image.width() ||
            want.height() <= s.image.height())
            return s.image;
        return s.image.scaled(want, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }

    // A hairline that still shows on paper: about a six-hundredth of an inch.
    QPen pen(const QColor &colour) const
    {
        QPen p(colour);
        p.setWidthF(qMax(1.0, m_dpiX / 600.0));
        return p;
    }

    std::unique_ptr<QPrinter> m_owned;
    QPrinter *m_printer = nullptr;
    bool m_openWhenDone = false;
    int m_width = 0;
    int m_height = 0;
    int m_printableWidth = 0;
    int m_printable = 0;
    int m_dpiX = 0;
    int m_dpiY = 0;
    std::vector<Step> m_page;
    std::function<void(const QImage &)> m_pictures;
    double m_pictureDpi = 96;
    std::unique_ptr<QTemporaryFile> m_spool;
    QDataStream m_out;
    int m_spooledPages = 0;
    std::unique_ptr<QueueWatch> m_watch;
    bool m_queueKnown = false;
    int m_paintedPages = 0;
    QSet<qint64> m_images;
    mutable PrintFont m_metricsFont;
    std::optional<PrintFont> m_replayFont;
    double m_replayAscent = 0;
    mutable std::unique_ptr<QFontMetricsF> m_metrics;
    // The widths measured in the metrics' font, forgotten when the font changes or they grow
    // past a bound.
    static constexpr qsizetype MaxWidths = 65536;
    mutable QHash<QString, double> m_widths;
};

// A PDF printer laid out like an ordinary office printer: A4, with the quarter-inch border
// that such printers cannot reach.
std::unique_ptr<QPrinter> pdfPrinter(const QString &fileName, const QString &jobName)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(fileName);
    printer->setDocName(jobName);
    printer->setFullPage(false);
    printer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                       QMarginsF(6.35, 6.35, 6.35, 6.35), QPageLayout::Millimeter));
    return printer;
}

QString safeFileName(const QString &jobName)
{
    QString name;
    for (const QChar c : jobName.simplified()) {
        if (c.isLetterOrNumber() || c == u' ' || c == u'-' || c == u'_' || c == u'.' || c == u',' ||
            c == u'(' || c == u')')
            name += c;
        else
            name += u'-';
    }
    name = name.left(80).trimmed();
    while (name.startsWith(u'.'))
        name.remove(0, 1);
    return name.isEmpty() ? QStringLiteral("Kordalin") : name;
}

QString documentsFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    QDir().mkpath(folder);
    return folder;
}

// A new file in the documents folder, named after the job and the time.
QString documentsPdf(const QString &jobName)
{
    const QString folder = documentsFolder();
    const QString base =
        safeFileName(jobName) + u' ' + ui().now().toString(QStringLiteral("yyyy-MM-dd HH.mm.ss"));
    QString path = QDir(folder).filePath(base + QStringLiteral(".pdf"));
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = QDir(folder).filePath(base + QStringLiteral(" (%1).pdf").arg(n));
    return path;
}

} // namespace

namespace PrintJobs {

QString pdfInsteadNote(const QString &file, bool chosen)
{
    return (chosen ? QStringLiteral("Δεν τυπώθηκε τίποτα: το έγγραφο γράφτηκε στο αρχείο\r\n")
                   : QStringLiteral("Δεν υπάρχει εκτυπωτής: το έγγραφο γράφτηκε στο αρχείο\r\n")) +
           QDir::toNativeSeparators(file);
}

QString pdfInsteadNote(const PrintSurface &surface)
{
    return surface.pdfInstead().isEmpty()
               ? QString()
               : pdfInsteadNote(surface.pdfInstead(), surface.pdfChosen());
}

void suggestPdf(QPrinter &printer, const QString &document)
{
    const QString base = QFileInfo(document.trimmed()).completeBaseName();
    const QString pdf =
        QDir(documentsFolder()).filePath(safeFileName(base) + QStringLiteral(".pdf"));
    // Naming the file turns the printer into a PDF one; the dialog still offers the default
    // printer first, and forgets the name when a printer is chosen.
    const QPrinter::OutputFormat format = printer.outputFormat();
    printer.setOutputFileName(pdf);
    printer.setOutputFormat(format);
}

std::unique_ptr<PrintSurface> openDefault(const QString &jobName)
{
    if (installedFactory())
        return installedFactory()(jobName);
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        // A print system that is down lists no printer either: that is said, never taken for
        // a machine without one, and the PDF is the user's choice.
        const QString down = PrintQueue::notAnswering();
        if (!down.isEmpty() &&
            ui().message(down + QStringLiteral("\r\n\r\nΝα γραφτεί το έγγραφο σε αρχείο PDF, "
                                               "στον φάκελο των εγγράφων σας;"),
                         MsgButtons::YesNo, MsgIcon::Exclamation, QString()) != MsgAnswer::Yes)
            throw PrintCancelled();
        const QString file = documentsPdf(jobName);
        auto surface = std::make_unique<QtPrintSurface>(pdfPrinter(file, jobName), true);
        surface->setPdfInstead(file, !down.isEmpty());
        return surface;
    }
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    printer->setDocName(jobName);
    return std::make_unique<QtPrintSurface>(std::move(printer), false);
}

QString deliver(QPrinter &printer, const std::function<void()> &draw,
                const std::function<void()> &beforeCommit)
{
    const QString queue =
        printer.outputFormat() == QPrinter::NativeFormat && printer.outputFileName().isEmpty()
            ? printer.printerName()
            : QString();
    if (!queue.isEmpty())
        if (const QString refused = PrintQueue::refusal(queue); !refused.isEmpty())
            throw PrintError(PrintError::PrinterFailure, refused);
    // The engine hands the job to the queue at the end without a look at the answer; the
    // queue is asked afterwards whether it has the job.
    const int before = queue.isEmpty() ? 0 : PrintQueue::lastJob(queue);
    const QString target = printer.outputFileName();
    std::optional<FileWrite::Staged> staged;
    if (printer.outputFormat() == QPrinter::PdfFormat && !target.isEmpty()) {
        staged.emplace(target);
        printer.setOutputFileName(staged->tempPath());
    }
    try {
        draw();
    } catch (const PrintError &e) {
        if (!staged)
            throw;
        printer.setOutputFileName(target);
        // The PDF engine says only that it failed; the file system says why.
        const QString why = staged->whyUnwritable();
        if (why.isEmpty())
            throw;
        throw PrintError(e.number(), why);
    } catch (...) {
        if (staged)
            printer.setOutputFileName(target);
        throw;
    }
    if (staged) {
        printer.setOutputFileName(target);
        if (beforeCommit)
            beforeCommit();
        if (const QString error = staged->commit(FileWrite::pdfComplete); !error.isEmpty())
            throw PrintError(PrintError::PrinterFailure, error);
    }
    if (queue.isEmpty())
        return {};
    const PrintQueue::Handed handed = PrintQueue::handedOver(queue, printer.docName(), before);
    if (!handed.failure.isEmpty())
        throw PrintError(PrintError::PrinterFailure, handed.failure);
    return handed.waiting;
}

std::unique_ptr<PrintSurface> openPdf(const QString &fileName)
{
    return std::make_unique<QtPrintSurface>(pdfPrinter(fileName, QFileInfo(fileName).baseName()),
                                            false);
}

std::unique_ptr<PrintSurface> openPictures(double dpi, std::function<void(const QImage &)> page)
{
    // A PDF printer without a file is the default printer again: its queue is not asked.
    auto surface = std::make_unique<QtPrintSurface>(pdfPrinter(QString(), QString()), false, false);
    surface->drawPictures(dpi, std::move(page));
    return surface;
}

std::unique_ptr<PrintSurface> openOn(QPrinter *printer)
{
    return std::make_unique<QtPrintSurface>(printer, false);
}

void setFactory(Factory factory)
{
    installedFactory() = std::move(factory);
}

} // namespace PrintJobs
