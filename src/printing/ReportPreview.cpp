#include "printing/ReportPreview.h"

#include "kit/ChildWindow.h"

#include "platform/PrintSurface.h"
#include "platform/UiServices.h"
#include "printing/PrintGrid.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QMap>
#include <QPageLayout>
#include <QPageSize>
#include <QPaintEvent>
#include <QPainter>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QThreadPool>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <memory>
#include <utility>

namespace {

// The preview's resolution, and the gap around each sheet, in pixels.
constexpr double PreviewDpi = 90;
constexpr int Gap = 12;
// Sheets kept drawn; the rest are drawn again when they come back into view.
constexpr int KeptPages = 6;
// How long one slice of the layout may keep the events waiting.
constexpr int SliceMs = 25;

QSize sheetSize()
{
    const QSizeF inches = QPageSize(QPageSize::A4).size(QPageSize::Inch);
    return {qRound(inches.width() * PreviewDpi), qRound(inches.height() * PreviewDpi)};
}

} // namespace

// The sheets one under the other. A sheet is drawn on a thread of its own when it first comes
// into view and shows blank until it arrives, so neither the first look nor a scroll waits on
// a drawing.
class ReportPages : public QWidget
{
public:
    ReportPages(const BandedReport::Report &report, const BandedReport::Pages &pages,
                QWidget *parent)
        : QWidget(parent)
        , m_report(report)
        , m_pages(pages)
        , m_drawnSheet(std::make_shared<QImage>())
        , m_blank(sheetSize(), QImage::Format_RGB32)
    {
        setObjectName(QStringLiteral("ReportPages"));
        m_blank.fill(Qt::white);
        // One surface draws every sheet, so one sheet at a time.
        m_drawing.setMaxThreadCount(1);
        m_surface = PrintJobs::openPictures(
            PreviewDpi, [sheet = m_drawnSheet](const QImage &p) { *sheet = p; });
        grow();
    }

    // The sheets under way are finished before the report they read goes.
    ~ReportPages() override { m_drawing.waitForDone(); }
    ReportPages(const ReportPages &) = delete;
    ReportPages &operator=(const ReportPages &) = delete;

    // The pages known have changed; when all are known, every sheet is drawn again with the
    // number of pages on it.
    void grow()
    {
        const QSize sheet = sheetSize();
        const int n = std::max(1, m_pages.known());
        setFixedSize(sheet.width() + 2 * Gap, n * (sheet.height() + Gap) + Gap);
        if (m_pages.complete() && !m_final) {
            m_final = true;
            m_drawn.clear();
            m_asked.clear();
            ++m_generation;
        }
        update();
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), QColor(128, 128, 128));
        const QSize sheet = sheetSize();
        const int step = sheet.height() + Gap;
        const int first = std::max(0, (event->rect().top() - Gap) / step);
        const int last = std::min(m_pages.known() - 1, event->rect().bottom() / step);
        for (int page = first; page <= last; ++page) {
            const auto drawn = m_drawn.constFind(page);
            if (drawn == m_drawn.cend())
                ask(page);
            painter.drawImage(QPoint(Gap, Gap + page * step),
                              drawn == m_drawn.cend() ? m_blank : *drawn);
        }
    }

private:
    void ask(int page)
    {
        if (m_asked.contains(page))
            return;
        m_asked.insert(page);
        const BandedReport::PageStart start = m_pages.start(page);
        const int pages = m_pages.complete() ? m_pages.known() : 0;
        const int generation = m_generation;
        m_drawing.start([this, start, page, pages, generation] {
            QImage drawn;
            try {
                BandedReport::Pages::drawPage(*m_surface, m_report, start, page, pages);
                m_surface->newPage();
                drawn = std::exchange(*m_drawnSheet, {});
            } catch (const PrintError &) {
                // A sheet that cannot be drawn stays blank; printing says why.
            }
            QMetaObject::invokeMethod(
                this, [this, page, generation, drawn] { arrived(page, generation, drawn); },
                Qt::QueuedConnection);
        });
    }

    void arrived(int page, int generation, const QImage &drawn)
    {
        if (generation != m_generation)
            return;
        m_asked.remove(page);
        // Keep the sheets nearest the one that came.
        while (m_drawn.size() >= KeptPages) {
            const int far = std::abs(m_drawn.firstKey() - page) > std::abs(m_drawn.lastKey() - page)
                                ? m_drawn.firstKey()
                                : m_drawn.lastKey();
            m_drawn.remove(far);
        }
        m_drawn.insert(page, drawn.isNull() ? m_blank : drawn);
        const int step = sheetSize().height() + Gap;
        update(QRect(0, Gap + page * step, width(), step));
    }

    const BandedReport::Report &m_report;
    const BandedReport::Pages &m_pages;
    std::shared_ptr<QImage> m_drawnSheet;
    std::unique_ptr<PrintSurface> m_surface;
    QThreadPool m_drawing;
    QImage m_blank;
    QMap<int, QImage> m_drawn;
    QSet<int> m_asked;
    int m_generation = 0;
    bool m_final = false;
};

ReportPreview::ReportPreview(BandedReport::Report report)
    : QWidget(ChildWindow::owner())
    , m_report(std::move(report))
{
    setObjectName(QStringLiteral("ReportPreview"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::Window);
    setWindowTitle(m_report.title);

    // Laid out as the PDF is, a few pages a turn of the events.
    m_measure = PrintJobs::openPictures(PreviewDpi, {});
    m_pages = std::make_unique<BandedReport::Pages>(*m_measure, m_report);

    auto *bar = new QToolBar(this);
    m_print = bar->addAction(QIcon::fromTheme(QStringLiteral("document-print")),
                             QStringLiteral("Εκτύπωση"));
    m_print->setObjectName(QStringLiteral("actPrint"));
    m_print->setToolTip(QStringLiteral("Εκτύπωση"));
    connect(m_print, &QAction::triggered, this, [this] { print(); });
    m_exportPdf = bar->addAction(QIcon::fromTheme(QStringLiteral("document-save-as")),
                                 QStringLiteral("Αποθήκευση ως PDF"));
    m_exportPdf->setObjectName(QStringLiteral("actExportPdf"));
    m_exportPdf->setToolTip(QStringLiteral("Αποθήκευση ως PDF"));
    connect(m_exportPdf, &QAction::triggered, this, [this] { exportPdf(); });
    m_count = new QLabel(bar);
    m_count->setObjectName(QStringLiteral("lblPages"));
    bar->addSeparator();
    bar->addWidget(m_count);

    m_scroll = new QScrollArea(this);
    m_scroll->setAlignment(Qt::AlignHCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->verticalScrollBar()->setSingleStep(40);
    m_pages->more(2);
    m_strip = new ReportPages(m_report, *m_pages, m_scroll);
    m_scroll->setWidget(m_strip);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_scroll);

    // The rest is laid out once the window has shown.
    m_more = new QTimer(this);
    m_more->setInterval(0);
    connect(m_more, &QTimer::timeout, this, &ReportPreview::layOutMore);
    showCount();
    if (!m_pages->complete())
        m_more->start();
}

ReportPreview::~ReportPreview()
{
    // The sheets drawing read the report: they go first.
    delete m_scroll;
}

ReportPreview *ReportPreview::open(const BandedReport::Report &report, const QRect &place)
{
    auto *preview = new ReportPreview(report);
    if (place.isValid())
        preview->setGeometry(place);
    else
        preview->resize(900, 700);
    preview->show();
    return preview;
}

int ReportPreview::pagesKnown() const
{
    return m_pages->known();
}

bool ReportPreview::allPagesKnown() const
{
    return m_pages->complete();
}

void ReportPreview::layOutMore()
{
    QElapsedTimer slice;
    slice.start();
    while (slice.elapsed() < SliceMs && m_pages->more(1)) {
    }
    showCount();
    m_strip->grow();
    if (m_pages->complete())
        m_more->stop();
}

void ReportPreview::showCount()
{
    m_count->setText(m_pages->complete() ? QStringLiteral("Σελίδες: %1").arg(m_pages->known())
                                         : QStringLiteral("Σελίδες: %1…").arg(m_pages->known()));
}

void ReportPreview::exportPdf(std::function<void(bool saved)> then)
{
    FileDialogOptions opts;
    opts.title = QStringLiteral("Αποθήκευση ως PDF");
    opts.filter = QStringLiteral("Αρχεία PDF (*.pdf)");
    opts.defaultExt = QStringLiteral("pdf");
    const QString file = ui().saveFile(opts);
    if (file.isEmpty()) {
        if (then)
            then(false);
        return;
    }
    // The report is this window's, which waits greyed until the job has ended.
    BandedReport::toPdf(this, m_report, file, [then = std::move(then)](bool done) {
        if (then)
            then(done);
    });
}

void ReportPreview::print(std::function<void(bool printed)> then)
{
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(m_report.title);
    printer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                       QMarginsF(6.35, 6.35, 6.35, 6.35), QPageLayout::Millimeter));
    if (!ui().printDialog(*printer)) {
        if (then)
            then(false);
        return;
    }
    BandedReport::toPrinter(this, m_report, printer, [then = std::move(then)](bool done) {
        // A printed report speaks for itself; one waiting at a stopped printer is said.
        if (done)
            PrintGrid::tellDone({}, PrintGrid::OnPaper::SpeaksForItself);
        if (then)
            then(done);
    });
}
