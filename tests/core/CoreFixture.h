#pragma once

#include "core/Hooks.h"
#include "core/MDIMain.h"
#include "core/MainMod.h"
#include "platform/Settings.h"

#include <QApplication>
#include <QWidget>

// What every test of the main module starts and ends with.
namespace CoreFixture {

// Resets the run's shared state as a fresh start would find it.
inline void resetState()
{
    MainMod::gUsersOn = false;
    MainMod::gPizzaOn = false;
    MainMod::gUserName.clear();
    MainMod::gUserGroup = 0;
    MainMod::gNotAgreed = false;
    MainMod::gEnded = false;
    MainMod::gCardOpen = false;
    MainMod::gLabelsSetup = false;
    Hooks::reset();
}

// A user who accepted the terms and gave the owner's name: no first-run window opens.
inline void settledUser()
{
    Settings::set(QStringLiteral("Settings"), QStringLiteral("Agree"), QStringLiteral("OK"));
    Settings::set(QStringLiteral("Settings"), QStringLiteral("Name"), QStringLiteral("Ιατρείο"));
}

// Deletes every window a test left behind.
inline void closeWindows()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        w->deleteLater();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Hooks::reset();
}

[[nodiscard]] inline QWidget *topLevel(const QString &name)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            return w;
    return nullptr;
}

} // namespace CoreFixture
