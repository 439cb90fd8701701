#pragma once

#include "platform/UiServices.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QPrinter>
#include <QStringList>
#include <QUrl>
#include <optional>

// The desktop as a user with no printer answers it: the print dialog's choice is its PDF
// printer, writing the file named here, and a message box is noted rather than left waiting
// for a click. Everything else is the desktop's own.
class NoPrinterUi final : public UiServices
{
public:
    explicit NoPrinterUi(UiServices &desktop)
        : m_desktop(desktop)
    {
    }
    QString pdf;
    QStringList messages;

    MsgAnswer message(const QString &text, MsgButtons, MsgIcon, const QString &) override
    {
        messages << text;
        return MsgAnswer::Ok;
    }
    std::optional<QString> input(const QString &prompt, const QString &title,
                                 const QString &def) override
    {
        return m_desktop.input(prompt, title, def);
    }
    QString openFile(const FileDialogOptions &opts) override { return m_desktop.openFile(opts); }
    QString saveFile(const FileDialogOptions &opts) override { return m_desktop.saveFile(opts); }
    QString folder(const QString &title, const QString &start) override
    {
        return m_desktop.folder(title, start);
    }
    std::optional<QFont> font(const QFont &initial) override { return m_desktop.font(initial); }
    std::optional<QColor> colour(const QColor &initial) override
    {
        return m_desktop.colour(initial);
    }
    bool printDialog(QPrinter &printer) override
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    }
    void beep() override { m_desktop.beep(); }
    bool openUrl(const QUrl &url) override { return m_desktop.openUrl(url); }
    bool startProgram(const QString &program, const QStringList &args) override
    {
        return m_desktop.startProgram(program, args);
    }
    void playSound(const QString &file) override { m_desktop.playSound(file); }
    void attention(QWidget *window, const QString &title, const QString &text) override
    {
        m_desktop.attention(window, title, text);
    }
    QDateTime now() override { return m_desktop.now(); }

private:
    UiServices &m_desktop;
};
