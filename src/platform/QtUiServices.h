/*
 * Declares the desktop implementation of UiServices. It overrides message boxes, notices, text and
 * password prompts, file, folder, font, colour and print dialogs, the beep, URL opening, program
 * starting, sound playback, window attention and the current time.
 */
#pragma once

#include "platform/UiServices.h"

// The desktop's own dialogs, browser and sound device.
class QtUiServices final : public UiServices
{
public:
    MsgAnswer message(const QString &text, MsgButtons buttons, MsgIcon icon,
                      const QString &title) override;
    void notice(const QString &text, MsgIcon icon, const QString &title) override;
    std::optional<QString> input(const QString &prompt, const QString &title,
                                 const QString &def) override;
    std::optional<QString> password(const QString &prompt, const QString &title) override;
    QString openFile(const FileDialogOptions &opts) override;
    QString saveFile(const FileDialogOptions &opts) override;
    QString folder(const QString &title, const QString &start) override;
    std::optional<QFont> font(const QFont &initial) override;
    std::optional<QColor> colour(const QColor &initial) override;
    bool printDialog(QPrinter &printer) override;

    void beep() override;
    bool openUrl(const QUrl &url) override;
    bool startProgram(const QString &program, const QStringList &args) override;
    void playSound(const QString &file) override;
    void attention(QWidget *window, const QString &title, const QString &text) override;

    QDateTime now() override;

private:
    // Private routine that takes the same options type as openFile and saveFile, plus a flag for
    // the save form.
    QString fileDialog(const FileDialogOptions &opts, bool save);
};
