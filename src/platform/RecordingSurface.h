#pragma once

#include "platform/PrintSurface.h"

#include <QRectF>
#include <QVector>
#include <memory>

// A print surface that keeps what was drawn, for tests. Its metrics are plain arithmetic so
// that geometry can be checked to the twip: a character is size × 10 twips wide (× 11 in
// bold), a line is size × 24 twips high.
class RecordingSurface final : public PrintSurface
{
public:
    struct Op
    {
        enum Kind { Text, Line, Box, FilledBox, Picture };
        Kind kind = Text;
        int page = 1;
        QRectF rect; // text: top-left corner at (x, y), its width and height
        QString text;
        PrintFont font;
        QColor colour;
    };

    // What was drawn; it outlives the surface, so a test can read a job the program ran.
    struct Log
    {
        QVector<Op> ops;
        int pages = 1;
        bool ended = false;
        bool aborted = false;

        [[nodiscard]] QVector<Op> texts() const;
        [[nodiscard]] QStringList textsOnPage(int page) const;
        [[nodiscard]] QVector<Op> ofKind(Op::Kind kind) const;
        // The first text drawn with exactly this content, or nullptr.
        [[nodiscard]] const Op *find(const QString &text) const;
    };

    // A4; the printable area starts at the sheet's corner and is as high as the sheet unless
    // given.
    explicit RecordingSurface(int pageWidth = 11906, int pageHeight = 16838,
                              int printableHeight = 0);

    int pageWidth() const override { return m_width; }
    int pageHeight() const override { return m_height; }
    int printableWidth() const override { return m_width; }
    int printableHeight() const override { return m_printable; }

    [[nodiscard]] std::shared_ptr<const Log> log() const { return m_log; }
    // The drawing step with this 1-based number (pages count as steps) fails with a printer
    // error.
    void failAtStep(int step) { m_failAt = step; }

protected:
    double measureWidth(const PrintFont &font, const QString &text) const override;
    double lineHeight(const PrintFont &font) const override;
    void drawText(double x, double y, const PrintFont &font, const QString &text) override;
    void drawLine(double x1, double y1, double x2, double y2, const QColor &colour) override;
    void drawBox(double x1, double y1, double x2, double y2, const QColor &colour,
                 bool filled) override;
    void drawPicture(const QImage &image, double x, double y, double width, double height) override;
    void startPage() override;
    void finish() override;
    void discard() override;

private:
    void step();
    void add(Op::Kind kind, const QRectF &rect, const QString &text = QString(),
             const PrintFont &font = PrintFont(), const QColor &colour = QColor());

    int m_width;
    int m_height;
    int m_printable;
    int m_steps = 0;
    int m_failAt = 0;
    std::shared_ptr<Log> m_log = std::make_shared<Log>();
};
