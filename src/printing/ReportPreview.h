#pragma once

#include "printing/BandedReport.h"

#include <QRect>
#include <QWidget>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QScrollArea;
class QTimer;
class ReportPages;

// The window a banded report is shown in before it prints: the pages as they will print, with
// a print command and a command that saves the report as a PDF file. The first pages show at
// once; the rest are laid out a few at a time between turns of the events, and a page is drawn
// only when it comes into view, so a report of any length takes the memory of a few pages.
// A free window that stays open after the window that opened it has closed.
class ReportPreview : public QWidget
{
    Q_OBJECT
public:
    explicit ReportPreview(BandedReport::Report report);
    ~ReportPreview() override;

    // Opens a new preview of the report, not modal, deleted when closed; at `place` (screen
    // pixels, the frame's inside) when one is given.
    static ReportPreview *open(const BandedReport::Report &report, const QRect &place = {});

    [[nodiscard]] const BandedReport::Report &report() const { return m_report; }
    // The pages laid out so far, and whether that is all of them.
    [[nodiscard]] int pagesKnown() const;
    [[nodiscard]] bool allPagesKnown() const;
    // Asks for a file name and writes the report there as a job; `then`, when given, is told
    // at its end whether it was saved (false when cancelled or failed).
    void exportPdf(std::function<void(bool saved)> then = {});
    // Asks for a printer and prints the report there as a job; `then` as above.
    void print(std::function<void(bool printed)> then = {});

private:
    void layOutMore();
    void showCount();

    BandedReport::Report m_report;
    std::unique_ptr<PrintSurface> m_measure;
    std::unique_ptr<BandedReport::Pages> m_pages;
    ReportPages *m_strip = nullptr;
    QScrollArea *m_scroll = nullptr;
    QLabel *m_count = nullptr;
    QTimer *m_more = nullptr;
    QAction *m_exportPdf = nullptr;
    QAction *m_print = nullptr;
};
