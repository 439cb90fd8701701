#pragma once

#include "support/TestData.h"
#include "support/TestHome.h"

#include <QString>
#include <memory>

class MDIMain;
class QWidget;

// The base of the window tests: a fresh home with its settings files and scripted UI services,
// a data folder made from the templates, and the program's shared state as a fresh start finds
// it. A test class derives from QObject and from this; its init() calls startFixture() first
// and its cleanup() calls finishFixture() last.
class WindowFixture
{
public:
    // Where the data folder lies: none, a temporary folder of its own, or the program's
    // default folder inside the home.
    enum class Data { None, Temporary, InHome };

    // Puts back what windows share through globals and registries: the main module's values,
    // the main window's commands, the hooks windows register for each other, and the seams
    // tests replace. The one place to update when such state is added.
    static void resetSharedState();
    // Deletes every window a test left behind.
    static void closeWindows();
    // The visible top-level window of that name, or nullptr.
    [[nodiscard]] static QWidget *topLevel(const QString &name);
    // A user who accepted the terms and gave the owner's name: no first-run window opens.
    static void settledUser();
    // The main window loaded and shown, as after a log-in; nullptr when its load refused.
    [[nodiscard]] static MDIMain *loadedMain();

protected:
    WindowFixture() = default;
    ~WindowFixture() = default;
    WindowFixture(const WindowFixture &) = delete;
    WindowFixture &operator=(const WindowFixture &) = delete;

    void startFixture(Data data = Data::Temporary);
    // Fails the test on a dialog nobody scripted, closes every window, resets the shared state
    // and drops the data folder and the home (answers still queued fail the test there).
    void finishFixture();

    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<TestData> m_data;
};
