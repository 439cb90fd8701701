// The card window's ledger commands: the main window's pop-up menu and the page's buttons
// reach the history page through these.
#include "cards/CardHistoryPage.h"
#include "cards/frmAddress.h"
#include "core/MDIMain.h"
#include "history/frmHistory.h"

void frmAddress::registerLedgerCommands()
{
    auto onCard = [](void (frmAddress::*command)()) {
        return [command](MDIMain &) {
            if (frmAddress *w = instance())
                (w->*command)();
        };
    };
    MDIMain::setCommand(QStringLiteral("MnuNewHistory"), onCard(&frmAddress::cmdAddHistory_Click));
    MDIMain::setCommand(QStringLiteral("mnuEditHistory"), onCard(&frmAddress::ListView1_DblClick));
    MDIMain::setCommand(QStringLiteral("MnuDelHistory"), onCard(&frmAddress::cmdDelHistory_Click));
    // After a save the movement editor has the card shown again, which refills the ledger.
    frmHistory::setShowCard([](bool picture) {
        if (frmAddress *w = instance())
            w->ShowCard(picture);
    });
}

void frmAddress::FillList()
{
    m_historyPage->fill();
}

void frmAddress::cmdAddHistory_Click()
{
    m_historyPage->addMovement();
}

void frmAddress::ListView1_DblClick()
{
    m_historyPage->editMovement();
}

void frmAddress::cmdDelHistory_Click()
{
    m_historyPage->deleteMovement();
}

void frmAddress::cmdPrint_Click()
{
    m_historyPage->print();
}
