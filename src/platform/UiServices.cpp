#include "platform/UiServices.h"

#include "platform/QtUiServices.h"
#include "platform/SafeUrl.h"

#include <QApplication>
#include <QColorDialog>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QHash>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLibrary>
#include <QLineEdit>
#include <QMessageBox>
#include <QPoint>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <utility>

namespace {

UiServices *g_installed = nullptr;

QWidget *dialogParent()
{
    return QApplication::activeWindow();
}

QString windowTitle(const QString &title)
{
    // A box without a title of its own carries the program's name, as on the old desktop.
    return title.isEmpty() ? QApplication::applicationName() : title;
}

// A message box as every message shows: its lines as plain text, never read as markup (they
// carry names and error texts from the data).
QMessageBox *messageBox(const QString &text, MsgIcon icon, const QString &title);

QMessageBox::Icon qtIcon(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Critical:
        return QMessageBox::Critical;
    case MsgIcon::Exclamation:
        return QMessageBox::Warning;
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::Question:
        return QMessageBox::Question;
    case MsgIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// Keys pressed while a box is up belong to the box. The press of Enter closes it; the release
// (and any repeats of a key still held) would otherwise go to the window behind, where a box
// that moves on when Enter is released would take the user one box too far.
class BoxKeys : public QObject
{
public:
    BoxKeys() { qApp->installEventFilter(this); }

    // The box has closed: from now on only the keys still down are held back, until released.
    void boxClosed()
    {
        m_open = false;
        if (m_down.isEmpty()) {
            delete this;
            return;
        }
        // A release lost to another program is not waited for.
        QTimer::singleShot(2000, this, &QObject::deleteLater);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
            return QObject::eventFilter(watched, event);
        const auto *k = static_cast<QKeyEvent *>(event);
        if (m_open) {
            if (!k->isAutoRepeat()) {
                if (type == QEvent::KeyPress)
                    m_down.insert(k->key());
                else
                    m_down.remove(k->key());
            }
            return QObject::eventFilter(watched, event);
        }
        if (!m_down.contains(k->key()))
            return QObject::eventFilter(watched, event);
        if (k->isAutoRepeat())
            return true;
        if (type == QEvent::KeyPress) {
            // Pressed again: the release was missed, and this press is the user's.
            m_down.remove(k->key());
            finishIfDone();
            return QObject::eventFilter(watched, event);
        }
        m_down.remove(k->key());
        finishIfDone();
        return true;
    }

private:
    void finishIfDone()
    {
        if (m_down.isEmpty())
            deleteLater();
    }

    bool m_open = true;
    QSet<int> m_down;
};

// Runs a box, keeping its keys to it.
int execHoldingKeys(QDialog &box)
{
    auto *keys = new BoxKeys;
    const int result = box.exec();
    keys->boxClosed();
    return result;
}

} // namespace

UiServices &ui()
{
    static QtUiServices qtServices;
    return g_installed ? *g_installed : qtServices;
}

void setUi(UiServices *services)
{
    g_installed = services;
}

namespace {

QMessageBox *messageBox(const QString &text, MsgIcon icon, const QString &title)
{
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    auto *box = new QMessageBox(qtIcon(icon), windowTitle(title), shown, QMessageBox::NoButton,
                                dialogParent());
    box->setTextFormat(Qt::PlainText);
    return box;
}

} // namespace

void QtUiServices::notice(const QString &text, MsgIcon icon, const QString &title)
{
    QMessageBox *box = messageBox(text, icon, title);
    box->addButton(QStringLiteral("Εντάξει"), QMessageBox::AcceptRole);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->setWindowModality(Qt::NonModal);
    box->show();
}

MsgAnswer QtUiServices::message(const QString &text, MsgButtons buttons, MsgIcon icon,
                                const QString &title)
{
    const std::unique_ptr<QMessageBox> owned(messageBox(text, icon, title));
    QMessageBox &box = *owned;
    QList<std::pair<QPushButton *, MsgAnswer>> map;
    auto add = [&](const QString &caption, QMessageBox::ButtonRole role, MsgAnswer answer) {
        QPushButton *b = box.addButton(caption, role);
        map.append({b, answer});
        return b;
    };
    const QString ok = QStringLiteral("Εντάξει");
    const QString cancel = QStringLiteral("Άκυρο");
    const QString yes = QStringLiteral("Ναι");
    const QString no = QStringLiteral("Όχι");
    MsgAnswer closed = MsgAnswer::Cancel;
    switch (buttons) {
    case MsgButtons::Ok:
        box.setEscapeButton(add(ok, QMessageBox::AcceptRole, MsgAnswer::Ok));
        closed = MsgAnswer::Ok;
        break;
    case MsgButtons::OkCancel:
        add(ok, QMessageBox::AcceptRole, MsgAnswer::Ok);
        box.setEscapeButton(add(cancel, QMessageBox::RejectRole, MsgAnswer::Cancel));
        break;
    case MsgButtons::YesNo:
        add(yes, QMessageBox::YesRole, MsgAnswer::Yes);
        add(no, QMessageBox::NoRole, MsgAnswer::No);
        closed = MsgAnswer::No;
        break;
    case MsgButtons::YesNoCancel:
        add(yes, QMessageBox::YesRole, MsgAnswer::Yes);
        add(no, QMessageBox::NoRole, MsgAnswer::No);
        box.setEscapeButton(add(cancel, QMessageBox::RejectRole, MsgAnswer::Cancel));
        break;
    }
    box.setDefaultButton(map.first().first);
    execHoldingKeys(box);
    for (const auto &[button, answer] : map) {
        if (box.clickedButton() == button)
            return answer;
    }
    return closed;
}

std::optional<QString> QtUiServices::input(const QString &prompt, const QString &title,
                                           const QString &def)
{
    QInputDialog dlg(dialogParent());
    dlg.setWindowTitle(windowTitle(title));
    dlg.setLabelText(prompt);
    dlg.setTextValue(def);
    dlg.setOkButtonText(QStringLiteral("Εντάξει"));
    dlg.setCancelButtonText(QStringLiteral("Άκυρο"));
    for (QLabel *label : dlg.findChildren<QLabel *>())
        label->setTextFormat(Qt::PlainText);
    // Wide enough for its whole title beside the frame's buttons, in the larger bold face
    // desktops give titles, and for its prompt; the text offered is selected, so what the
    // user types replaces it.
    QFont titleFace = QApplication::font("QMdiSubWindowTitleBar");
    titleFace.setBold(true);
    titleFace.setPointSizeF(titleFace.pointSizeF() * 1.25);
    const int titleWidth = QFontMetrics(titleFace).horizontalAdvance(dlg.windowTitle()) + 160;
    dlg.setMinimumWidth(std::max(titleWidth, dlg.sizeHint().width()));
    if (auto *box = dlg.findChild<QLineEdit *>())
        box->selectAll();
    // Asked again (after a refusal), the box comes back where it stood.
    static QHash<QString, QPoint> stood;
    if (const auto at = stood.constFind(title); at != stood.cend()) {
        dlg.adjustSize();
        dlg.move(*at);
    }
    const int result = execHoldingKeys(dlg);
    stood.insert(title, dlg.pos());
    if (result != QDialog::Accepted)
        return std::nullopt;
    return dlg.textValue();
}

std::optional<QString> QtUiServices::password(const QString &prompt, const QString &title)
{
    QInputDialog dlg(dialogParent());
    dlg.setWindowTitle(windowTitle(title));
    dlg.setLabelText(prompt);
    dlg.setTextEchoMode(QLineEdit::Password);
    dlg.setOkButtonText(QStringLiteral("Εντάξει"));
    dlg.setCancelButtonText(QStringLiteral("Άκυρο"));
    for (QLabel *label : dlg.findChildren<QLabel *>())
        label->setTextFormat(Qt::PlainText);
    if (execHoldingKeys(dlg) != QDialog::Accepted)
        return std::nullopt;
    return dlg.textValue();
}

QString QtUiServices::fileDialog(const FileDialogOptions &opts, bool save)
{
    QFileDialog dlg(dialogParent(), opts.title, opts.initialPath, opts.filter);
    dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!opts.defaultExt.isEmpty())
        dlg.setDefaultSuffix(opts.defaultExt);
    if (save && !opts.overwritePrompt)
        dlg.setOption(QFileDialog::DontConfirmOverwrite);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    return dlg.selectedFiles().constFirst();
}

QString QtUiServices::openFile(const FileDialogOptions &opts)
{
    return fileDialog(opts, false);
}

QString QtUiServices::saveFile(const FileDialogOptions &opts)
{
    return fileDialog(opts, true);
}

QString QtUiServices::folder(const QString &title, const QString &start)
{
    return QFileDialog::getExistingDirectory(dialogParent(), title, start);
}

std::optional<QFont> QtUiServices::font(const QFont &initial)
{
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, initial, dialogParent());
    if (!ok)
        return std::nullopt;
    return f;
}

std::optional<QColor> QtUiServices::colour(const QColor &initial)
{
    const QColor c = QColorDialog::getColor(initial, dialogParent());
    if (!c.isValid())
        return std::nullopt;
    return c;
}

bool QtUiServices::printDialog(QPrinter &printer)
{
    QPrintDialog dlg(&printer, dialogParent());
    return dlg.exec() == QDialog::Accepted;
}

void QtUiServices::beep()
{
    QApplication::beep();
}

bool QtUiServices::openUrl(const QUrl &url)
{
    if (!SafeUrl::openable(url))
        return false;
    return QDesktopServices::openUrl(url);
}

bool QtUiServices::startProgram(const QString &program, const QStringList &args)
{
    return QProcess::startDetached(program, args);
}

namespace {

using PlaySound = void (*)(const QUrl *);

// The sound player module, loaded at the first sound (installed beside the program, or where
// the build left it); null when it is not there: the program then plays no sound.
// Called on the sound thread only.
PlaySound soundPlayer(bool load)
{
    static PlaySound play = nullptr;
    static bool tried = false;
    if (!play && load && !tried) {
        tried = true;
        for (const char *path : {KORDALIN_SOUND_INSTALLED, KORDALIN_SOUND_BUILT}) {
            QLibrary module(QString::fromLocal8Bit(path));
            play = reinterpret_cast<PlaySound>(module.resolve("kordalinPlaySound"));
            if (play)
                break;
        }
    }
    return play;
}

// Sounds load, decode and reach the sound server on a thread of their own: the player's
// libraries and a sound's first file read took milliseconds of the window's thread at the
// first pointer over a command and the first press, and a slow sound server more.
QThread *g_soundThread = nullptr;

// At exit: the player and its sound end with the thread, before the application does.
void endSoundThread()
{
    g_soundThread->quit();
    g_soundThread->wait();
    delete std::exchange(g_soundThread, nullptr);
}

// What the sound thread runs, on it.
QObject *soundThread()
{
    static QObject *desk = [] {
        g_soundThread = new QThread;
        g_soundThread->setObjectName(QStringLiteral("sound"));
        auto *d = new QObject;
        d->moveToThread(g_soundThread);
        QObject::connect(g_soundThread, &QThread::finished, d, &QObject::deleteLater);
        g_soundThread->start();
        qAddPostRoutine(endSoundThread);
        return d;
    }();
    return desk;
}

} // namespace

void QtUiServices::playSound(const QString &file)
{
    QMetaObject::invokeMethod(
        soundThread(),
        [file] {
            if (file.isEmpty() || !QFile::exists(file)) {
                // Only the one playing stops; nothing loads for it.
                if (const PlaySound play = soundPlayer(false))
                    play(nullptr);
                return;
            }
            const QUrl source = file.startsWith(QLatin1Char(':'))
                                    ? QUrl(QStringLiteral("qrc") + file)
                                    : QUrl::fromLocalFile(file);
            if (const PlaySound play = soundPlayer(true))
                play(&source);
        },
        Qt::QueuedConnection);
}

void QtUiServices::attention(QWidget *window, const QString &title, const QString &text)
{
    // The urgency hint: the task bar marks the program until the user comes to it.
    QApplication::alert(window->window(), 0);
    // A notification through the session's notification server; a session without one
    // answers with an error nobody waits for.
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage notify = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    notify << QStringLiteral("Kordalin") << 0u << QStringLiteral("kordalin") << title << text
           << QStringList()
           << QVariantMap{{QStringLiteral("urgency"), QVariant::fromValue(uchar(1))}} << -1;
    bus.send(notify);
}

QDateTime QtUiServices::now()
{
    return QDateTime::currentDateTime();
}
