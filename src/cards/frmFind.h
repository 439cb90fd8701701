#pragma once

#include "session/Hooks.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class FoundCardsModel;
class QTreeView;

// The search picker "Έξυπνη Εύρεση": finds cards by the beginning of a name, company,
// telephone or e-mail and hands the picked card to the window that opened it. The opener sets
// MainMod::gFindFrom ("frmCards", "frmDate", "frmCalls", "frmCalls2") and calls Show(); under
// that name it has set Hooks::pickerWindow (where the picker is placed) and Hooks::pickerPick.
class frmFind : public QDialog
{
    Q_OBJECT
public:
    // The card the user picked; it goes to the opener's Hooks::pickerPick.
    using Pick = Hooks::CardPick;

    // Opens the picker for gFindFrom: modal for the card window and the appointment editor,
    // modeless for the call windows. With one open already, that one comes forward.
    static void Show();
    // The open picker, or nullptr.
    [[nodiscard]] static frmFind *instance();

    // A free window that stays above parent (the main window when Show() opens it).
    explicit frmFind(QWidget *parent = nullptr);
    ~frmFind() override;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    void FindCards();
    void pickCurrent();
    void cmdPrintPizza_Click();
    void place();

    QLineEdit *m_text = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_exit = nullptr;
    QTreeView *m_list = nullptr;
    FoundCardsModel *m_found = nullptr;
    bool m_notFound = false;
    bool m_closing = false;
};
