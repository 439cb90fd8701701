#include "printing/ReportPreview.h"

#include "platform/PrintSurface.h"
#include "platform/UiServices.h"
#include "printing/PrintGrid.h"

#include <QAction>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QToolBar>

ReportPreview::ReportPreview(BandedReport::Report report)
    : QPrintPreviewDialog(static_cast<QWidget *>(nullptr))
    , m_report(std::move(report))
{
    setObjectName(QStringLiteral("ReportPreview"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(m_report.title);
    printer()->setDocName(m_report.title);
    printer()->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(6.35, 6.35, 6.35, 6.35),
                                         QPageLayout::Millimeter));
    connect(this, &QPrintPreviewDialog::paintRequested, this, &ReportPreview::paint);
    m_exportPdf = new QAction(QStringLiteral("Αποθήκευση ως PDF"), this);
    m_exportPdf->setObjectName(QStringLiteral("actExportPdf"));
    m_exportPdf->setIcon(QIcon::fromTheme(QStringLiteral("document-save-as")));
    m_exportPdf->setToolTip(QStringLiteral("Αποθήκευση ως PDF"));
    connect(m_exportPdf, &QAction::triggered, this, [this] { exportPdf(); });
    if (auto *bar = findChild<QToolBar *>())
        bar->addAction(m_exportPdf);
    else
        addAction(m_exportPdf);
}

ReportPreview *ReportPreview::open(const BandedReport::Report &report)
{
    auto *preview = new ReportPreview(report);
    preview->resize(900, 700);
    preview->show();
    return preview;
}

bool ReportPreview::exportPdf()
{
    FileDialogOptions opts;
    opts.title = QStringLiteral("Αποθήκευση ως PDF");
    opts.filter = QStringLiteral("Αρχεία PDF (*.pdf)");
    opts.defaultExt = QStringLiteral("pdf");
    const QString file = ui().saveFile(opts);
    if (file.isEmpty())
        return false;
    return BandedReport::toPdf(m_report, file);
}

void ReportPreview::paint(QPrinter *printer)
{
    try {
        const auto surface = PrintJobs::openOn(printer);
        try {
            BandedReport::draw(*surface, m_report);
            surface->endDocument();
        } catch (...) {
            surface->abort();
            throw;
        }
    } catch (const PrintError &e) {
        PrintGrid::showFailure(e.number(), e.description());
    }
}
