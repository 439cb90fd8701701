#pragma once

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QFont>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

class QPrinter;
class QWidget;

enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgIcon { None, Critical, Exclamation, Information, Question };
enum class MsgAnswer { Ok, Cancel, Yes, No };

struct FileDialogOptions
{
    QString title;
    QString filter;      // Qt filter text, e.g. "Κείμενο (*.txt);;Όλα (*)"
    QString defaultExt;  // without the dot
    QString initialPath; // folder or file
    bool overwritePrompt = true;
};

// Everything the program asks of the desktop: messages, dialogs, beep, opening documents
// and addresses, starting programs, sounds and the clock. The running program uses the Qt
// implementation; tests install a scripted one. No other code calls the Qt dialogs,
// QDesktopServices, QProcess, QSoundEffect or the current time directly.
class UiServices
{
public:
    virtual ~UiServices() = default;

    virtual MsgAnswer message(const QString &text, MsgButtons buttons, MsgIcon icon,
                              const QString &title) = 0;
    // A message with an Ok button that waits for no one: the program goes on (a device line
    // keeps hearing its calls) while it shows. Scripted services take it as an Ok message.
    virtual void notice(const QString &text, MsgIcon icon, const QString &title)
    {
        message(text, MsgButtons::Ok, icon, title);
    }
    // Cancel gives no value.
    virtual std::optional<QString> input(const QString &prompt, const QString &title,
                                         const QString &def) = 0;
    // A password, typed unseen; Cancel gives no value. Scripted services answer it as an input.
    virtual std::optional<QString> password(const QString &prompt, const QString &title)
    {
        return input(prompt, title, QString());
    }
    // Cancel gives an empty text.
    virtual QString openFile(const FileDialogOptions &opts) = 0;
    virtual QString saveFile(const FileDialogOptions &opts) = 0;
    virtual QString folder(const QString &title, const QString &start) = 0;
    virtual std::optional<QFont> font(const QFont &initial) = 0;
    virtual std::optional<QColor> colour(const QColor &initial) = 0;
    // Shows the print dialog for the printer; false when cancelled.
    virtual bool printDialog(QPrinter &printer) = 0;

    virtual void beep() = 0;
    // Only file:, mailto:, http: and https: URLs are opened; false when refused or failed.
    virtual bool openUrl(const QUrl &url) = 0;
    // Starts a program detached; false when it could not start.
    virtual bool startProgram(const QString &program, const QStringList &args) = 0;
    // Plays a WAV file asynchronously; a new sound stops the previous one; silent when the
    // file or the audio device is missing.
    virtual void playSound(const QString &file) = 0;

    // Something came on its own (a reminder, a call) while the user is elsewhere (the main
    // window minimised, hidden or behind another program): the desktop's way of asking for
    // attention, the window's urgency hint and a desktop notification where the session offers
    // one; never the focus. Scripted services note it.
    virtual void attention(QWidget *window, const QString &title, const QString &text) = 0;

    [[nodiscard]] virtual QDateTime now() = 0;
    [[nodiscard]] QDate today() { return now().date(); }
};

// The services in force. Until setUi() is called, the Qt implementation.
UiServices &ui();
// Installs services (tests); nullptr restores the Qt implementation. Not owned.
void setUi(UiServices *services);

// Short forms used everywhere.
namespace Ui {
inline MsgAnswer msg(const QString &text, MsgButtons b = MsgButtons::Ok, MsgIcon i = MsgIcon::None,
                     const QString &title = QString())
{
    return ui().message(text, b, i, title);
}
} // namespace Ui
