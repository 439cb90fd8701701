#pragma once

#include "printing/BandedReport.h"

#include <QPrintPreviewDialog>

class QAction;
class QPrinter;

// The window a banded report is shown in before it prints: the pages as they will print,
// with the preview's own print command and a command that saves the report as a PDF file.
// A free window that stays open after the window that opened it has closed.
class ReportPreview : public QPrintPreviewDialog
{
    Q_OBJECT
public:
    explicit ReportPreview(BandedReport::Report report);

    // Opens a new preview of the report, not modal, deleted when closed.
    static ReportPreview *open(const BandedReport::Report &report);

    [[nodiscard]] const BandedReport::Report &report() const { return m_report; }
    // Asks for a file name and writes the report there; false when cancelled or failed.
    bool exportPdf();

private:
    void paint(QPrinter *printer);

    BandedReport::Report m_report;
    QAction *m_exportPdf = nullptr;
};
