// The card window's ledger commands: the main window's pop-up menu and the page's buttons
// reach the history page through these.
#include "cards/CardHistoryPage.h"
#include "cards/frmAddress.h"
#include "history/frmHistory.h"
#include "session/Hooks.h"
#include "session/MDIMain.h"

void frmAddress::registerLedgerCommands()
{
    auto onCard = [](void (frmAddress::*command)()) {
        return [command](MDIMain &) {
            if (frmAddress *w = instance())
                (w->*command)();
        };
    };
    Hooks::command.set(QStringLiteral("MnuNewHistory"), onCard(&frmAddress::cmdAddHistory_Click));
    Hooks::command.set(QStringLiteral("mnuEditHistory"), onCard(&frmAddress::ListView1_DblClick));
    Hooks::command.set(QStringLiteral("MnuDelHistory"), onCard(&frmAddress::cmdDelHistory_Click));
    // After a save the movement editor has the card shown again, which refills the ledger.
    Hooks::reshowCard.set([](bool picture) {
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
