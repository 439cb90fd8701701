#pragma once

#include "platform/UiServices.h"

#include <QPrinter>
#include <QStringList>

// The desktop as a benchmark needs it: every question answered yes, every message noted, the
// print dialog answered with a PDF file, the file and folder dialogs with the names set here,
// and nothing opened or started outside the process.
class AnsweringUi final : public UiServices
{
public:
    explicit AnsweringUi(UiServices &desktop)
        : m_desktop(desktop)
    {
    }
    QString pdf;
    QString file;
    QString folderName;
    QStringList messages;
    // Seconds the clock reads ahead of the desktop's: a benchmark turns the minute with it.
    qint64 aheadSecs = 0;

    MsgAnswer message(const QString &text, MsgButtons buttons, MsgIcon, const QString &) override
    {
        messages << text;
        switch (buttons) {
        case MsgButtons::YesNo:
        case MsgButtons::YesNoCancel:
            return MsgAnswer::Yes;
        default:
            return MsgAnswer::Ok;
        }
    }
    std::optional<QString> input(const QString &, const QString &, const QString &def) override
    {
        return def;
    }
    QString openFile(const FileDialogOptions &) override { return file; }
    QString saveFile(const FileDialogOptions &) override { return file; }
    QString folder(const QString &, const QString &) override { return folderName; }
    std::optional<QFont> font(const QFont &initial) override { return initial; }
    std::optional<QColor> colour(const QColor &initial) override { return initial; }
    bool printDialog(QPrinter &printer) override
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    }
    void beep() override {}
    bool openUrl(const QUrl &) override { return true; }
    bool startProgram(const QString &, const QStringList &) override { return true; }
    void playSound(const QString &) override {}
    void attention(QWidget *, const QString &, const QString &) override {}
    QDateTime now() override { return m_desktop.now().addSecs(aheadSecs); }

private:
    UiServices &m_desktop;
};
