/*
 * Shared helpers for window tests. startFixture builds a fresh TestHome, installs the program's
 * font substitutions and frame style, and clears every global and seam. Then, unless Data::None is
 * given, it makes a TestData either in its own temporary folder or in the home's data folder.
 * finishFixture reverses this: it fails the test on UI failures the scripted services recorded,
 * deletes leftover windows and clears the shared state again. It destroys the data before the
 * home, so both connections close before the environment and settings files are put back.
 */
#include "support/WindowFixture.h"

#include "accessories/CalcEngine.h"
#include "kit/OffThread.h"
#include "platform/Fonts.h"
#include "platform/FrameStyle.h"
#include "platform/Password.h"
#include "platform/PrintSurface.h"
#include "platform/Settings.h"
#include "platform/SmtpMail.h"
#include "printing/ListPage.h"
#include "session/CompactDB.h"
#include "session/DataFolderLock.h"
#include "session/Hooks.h"
#include "session/MDIMain.h"
#include "session/MainMod.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

void WindowFixture::resetSharedState()
{
    MainMod::gDataPath.clear();
    MainMod::gDbFile.clear();
    MainMod::gUsersDbFile.clear();
    MainMod::gUserName.clear();
    MainMod::gUserGroup = 0;
    MainMod::gUsersOn = false;
    MainMod::gPizzaOn = false;
    MainMod::gFindText.clear();
    MainMod::gCardOpen = false;
    MainMod::gNotAgreed = false;
    MainMod::gEnded = false;

    Hooks::reset();
    PrintGrid::gListCsv.clear();
    CalcEngine::shared() = CalcEngine();

    PrintJobs::setFactory({});
    SmtpMail::setFactory({});
    CompactDB::setStepHook(nullptr);
    OffThread::setOpenFailureBox({});
    DataFolderLock::release();
    Password::setHashingFails(false);
}

void WindowFixture::closeWindows()
{
    // Windows with a parent (dialogs, a combo box's popup) go with it: deleting a popup on its
    // own would leave its owner pointing at it.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (!w->parentWidget())
            w->deleteLater();
    // deleteLater only posts the deletion, so the DeferredDelete events are sent at once; without
    // this the windows would outlive the test, because no event loop runs between tests.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QWidget *WindowFixture::topLevel(const QString &name)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            return w;
    return nullptr;
}

void WindowFixture::settledUser()
{
    Settings::set(QStringLiteral("Settings"), QStringLiteral("Agree"), QStringLiteral("OK"));
    Settings::set(QStringLiteral("Settings"), QStringLiteral("Name"), QStringLiteral("Ιατρείο"));
}

MDIMain *WindowFixture::loadedMain()
{
    auto *m = new MDIMain;
    // A refused load deletes the window here, so a caller that gets nullptr has nothing left to
    // close.
    if (!m->Load()) {
        delete m;
        return nullptr;
    }
    m->show();
    return m;
}

void WindowFixture::startFixture(Data data)
{
    m_home = std::make_unique<TestHome>();
    // The look the program installs at start.
    Fonts::installSubstitutions();
    FrameStyle::install();
    resetSharedState();
    if (data == Data::None)
        return;
    // InHome uses the standard data folder that TestHome already created; Temporary lets TestData
    // make a temporary folder of its own.
    m_data = data == Data::InHome ? std::make_unique<TestData>(m_home->dataFolder())
                                  : std::make_unique<TestData>();
    QVERIFY2(m_data->ok(), qPrintable(m_data->error()));
}

void WindowFixture::finishFixture()
{
    if (m_home) {
        const QStringList failures = m_home->ui().failures();
        if (!failures.isEmpty() && !QTest::currentTestFailed())
            QTest::qFail(qPrintable(failures.join(QLatin1Char('\n'))), __FILE__, __LINE__);
    }
    closeWindows();
    resetSharedState();
    m_data.reset();
    m_home.reset();
}
