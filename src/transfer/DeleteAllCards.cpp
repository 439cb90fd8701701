/*
 * Guards the removal of every card: a restricted user is refused with a message, anyone else must
 * answer Yes to the question, and only then is ImportStore asked to delete; a failed delete is
 * shown as a process error and, like a refusal, returns false.
 */
#include "transfer/DeleteAllCards.h"

#include "platform/UiServices.h"
#include "session/ErrorBox.h"
#include "session/MainMod.h"
#include "transfer/ImportStore.h"

namespace DeleteAllCards {

// The default question, asked before the import's files are read in.
bool Command1_Click()
{
    return Command1_Click(QStringLiteral("Είστε σύγουροι για διαγραφή όλων εγγραφών,\r\nπρίν την "
                                         "εισαγωγή των αρχείων;"));
}

bool Command1_Click(const QString &question)
{
    if (MainMod::restrictedUser()) {
        Ui::msg(QStringLiteral("Δεν έχετε δικαίωμα διαγραφής επαφών!"), MsgButtons::Ok,
                MsgIcon::None, MainMod::AppName);
        return false;
    }
    // Any answer but Yes leaves the cards untouched.
    if (Ui::msg(question, MsgButtons::YesNo, MsgIcon::None, MainMod::AppName) != MsgAnswer::Yes)
        return false;
    if (const auto done = ImportStore::deleteAllCards(MainMod::gConn()); !done.ok()) {
        ErrorBox::show(ErrorBox::Situation::Process, done.error);
        return false;
    }
    return true;
}

} // namespace DeleteAllCards
