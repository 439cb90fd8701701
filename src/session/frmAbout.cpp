/*
 * Builds a fixed-size About window that shows the program version, with an OK button that closes
 * it through ChildWindow and a button that starts a system-information tool. StartSysInfo walks a
 * fixed list of tools in order and launches the first one it finds on the PATH. If nothing is
 * found, or the tool found fails to start, it shows a single message instead.
 */
#include "session/frmAbout.h"

#include "kit/ChildWindow.h"
#include "kit/FitText.h"
#include "platform/Fonts.h"
#include "platform/Twips.h"
#include "platform/UiServices.h"
#include "session/Backdrop.h"
#include "session/MainMod.h"

#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>

frmAbout::frmAbout()
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("Περί ") + MainMod::AppName);
    setFixedSize(Twips::toPx(6600), Twips::toPx(3210));
    Backdrop::install(this);
    // Opens roughly centred in the main window, a little above the middle.
    ChildWindow::keepCentred(this, 300);

    auto *version = new QLabel(QStringLiteral("Έκδοση ") + MainMod::Version(), this);
    version->setObjectName(QStringLiteral("lblVersion"));
    // The twip rectangle is intersected with the window's own rectangle, so the label is cut at
    // the window edge: it spans 4320 + 3885 = 8205 twips against a window 6600 twips wide.
    version->setGeometry(Twips::rect(4320, 1200, 3885, 225) & rect());
    version->setFont(Fonts::font(QStringLiteral("Tahoma"), 9.75, true));
    version->setForegroundRole(QPalette::Highlight);
    auto *title = new QLabel(this);
    title->setObjectName(QStringLiteral("lblTitle"));
    // The title label gets no text here; only its place, font and colour are set.
    title->setGeometry(Twips::rect(0, 1320, 3885, 480));
    title->setFont(Fonts::font(QStringLiteral("Tahoma"), 14.25, true));
    title->setStyleSheet(QStringLiteral("color: #C00000;"));

    auto *ok = new QPushButton(QStringLiteral("Εντάξει"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setGeometry(Twips::rect(5160, 2280, 1365, 345));
    connect(ok, &QPushButton::clicked, this, [this] { ChildWindow::close(this); });
    auto *sysInfo = new QPushButton(QStringLiteral("&Πληροφορίες..."), this);
    sysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    sysInfo->setGeometry(Twips::rect(5160, 2715, 1365, 345));
    FitText::shrinkToWidth(sysInfo, QStringLiteral("Πληροφορίες...    "));
    // The two buttons stand one above the other: one size for both captions.
    ok->setFont(sysInfo->font());
    connect(sysInfo, &QPushButton::clicked, this, &frmAbout::StartSysInfo);
    setTabOrder(sysInfo, ok);
    sysInfo->setFocus();
}

namespace {

// System-information tools (never process monitors), each with what opens its overview.
const QList<std::pair<QString, QStringList>> &tools()
{
    // The list is built once, on the first call, and its order sets which tool is preferred when
    // several are installed.
    static const QList<std::pair<QString, QStringList>> list = {
        {QStringLiteral("hardinfo2"), {}},
        {QStringLiteral("hardinfo"), {}},
        {QStringLiteral("kinfocenter"), {}},
        {QStringLiteral("gnome-control-center"), {QStringLiteral("info-overview")}},
        {QStringLiteral("cinnamon-settings"), {QStringLiteral("info")}},
        {QStringLiteral("xfce4-about"), {QStringLiteral("--system")}},
    };
    return list;
}

} // namespace

void frmAbout::StartSysInfo()
{
    for (const auto &[tool, args] : tools()) {
        const QString path = QStandardPaths::findExecutable(tool);
        if (path.isEmpty())
            continue;
        // Only the first tool found on the PATH is tried: if it fails to start, the loop breaks
        // instead of trying the next one.
        if (ui().startProgram(path, args))
            return;
        break;
    }
    // Reached both when no listed tool is on the PATH and when the one found would not start.
    Ui::msg(QStringLiteral("System Information Is Unavailable At This Time"));
}
