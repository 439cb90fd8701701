#pragma once

#include "cards/CardBrowseList.h"
#include "cards/CardEditor.h"
#include "cards/CardStore.h"

#include <QString>
#include <QVariantList>
#include <QWidget>
#include <array>

class CardAppointmentsPage;
class CardCustomPage;
class CardHistoryPage;
class CardLinksPage;
class CardMainPage;
class CardNotesPage;
class CardPage;
class CardTextsPage;
class CommandBar;
class MDIMain;
class QLabel;
class QTabBar;
class ToolbarLabel;

// The card window: browses all cards in surname order and shows one card whole, with its
// user-defined fields, free texts, photo, history, links and appointments. It exists once;
// other windows reach it through instance() or showWindow().
class frmAddress : public QWidget
{
    Q_OBJECT

public:
    // Builds the window and runs its load: as a child of the main window when one is given,
    // else as a window of its own. It is not shown yet.
    explicit frmAddress(MDIMain *main = nullptr);
    ~frmAddress() override;

    // At the program's start, while no card window is open: builds the window unseen and draws
    // it into a picture, so that its first open finds its styles, fonts and pictures made. Reads
    // no card, shows nothing, keeps no place and leaves the focus where it is.
    static void warmUp();

    // The open card window, or nullptr.
    [[nodiscard]] static frmAddress *instance();
    // Brings the card window forward, loading it in the main window first when it is not
    // open (it then shows its first card).
    static frmAddress *showWindow();
    // Hooks the main window's card menu item to showWindow().
    static void registerCommands();
    // Shows the card on the first tab, loading the window when needed, unless the user keeps a
    // card being typed; with edit the card is then opened for editing. A window given as
    // replaced (the call log a card was picked for) closes first.
    static void showPicked(qint64 code, bool edit, QWidget *replaced = nullptr);
    // Hooks the ledger's pop-up menu items and the movement editor's redisplay of the card.
    static void registerLedgerCommands();

    // Every card's code in surname order; the current row is the card on show.
    CardBrowseList rsCards;
    // Code of the card to show; 0 while none has been shown.
    qint64 NowCode = 0;

    // Shows the card NowCode with its photo (Picture), its lists, the position line, in view
    // mode. A code that names no card beeps and leaves the window cleared.
    void ShowCard(bool Picture);
    // Makes the card with that code the current row and shows it.
    void GoToRec(qint64 code);
    // Puts the controls back into their normal layout (after the find layout).
    void FindUnLock();
    // Refills the category, name-day and user-defined list fields.
    void FillCombo();
    // The history ledger of the card NowCode for the period in the boxes; shows the card's
    // balance and stores it in Cards.total.
    void FillList();
    // The ledger's commands (also the main window's pop-up menu): new movement for the card
    // shown, edit and delete the selected movement. Edit and delete act only on a movement
    // row; all three only while the card is viewed.
    void cmdAddHistory_Click();
    void ListView1_DblClick();
    void cmdDelHistory_Click();
    // Prints the ledger as shown, titled with the period of its rows.
    void cmdPrint_Click();
    // The appointments of the card NowCode.
    void FillListAppoiment();

    // Selects a tab page (0 = "Βασικά Στοιχεία"), as a click on its tab does.
    void selectTab(int index);

    // Starts adding a new card (the call log's "Νέα Επαφή" too) or editing the card on show
    // (the search picker's edit hand-over too). Refused for a restricted user; ignored while
    // an add or edit is pending, so typed work is never dropped.
    void CardAddNew();
    void CardEdit();
    // A new card is being added (OnAdd); the card on show is being edited (OnEdit).
    [[nodiscard]] bool OnAdd() const { return m_onAdd; }
    [[nodiscard]] bool OnEdit() const { return m_onEdit; }
    // Before another card is shown on another window's request: true when no card is being
    // added or edited, or when the user, asked, lets the typed card go (the add or edit then
    // ends); false keeps it.
    [[nodiscard]] bool mayLeaveTypedCard();
    // Saves the card being added or edited; deletes the card on show after asking; ends an
    // add or edit without saving. Refused for a restricted user, as the commands are.
    void CardSave();
    void CardDelete();
    void CardCancel();

    // Prints the card as the window shows it on the default printer; true once the printer
    // has it (a failure has shown its box).
    bool gPrintKartela(const QString &heading);

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    enum class Purpose { Shown, WarmUp };
    frmAddress(MDIMain *main, Purpose purpose);

    void buildCommandBar();
    void buildTabOrder();
    void load();
    void applyCustomFields();
    void TabStrip1_Click();
    void lblPrint_Click();
    void RunCommand(int command);
    void CardPrevious();
    void CardNext();
    void ClearCard();
    void CardFind();
    // The editing cycle's helpers (frmAddressEdit.cpp).
    void buildFieldBehaviour();
    void lockFields(bool locked);
    // View mode's commands: all but save and cancel, and the rights rule.
    void viewToolbar();
    void whitenFields();
    void leaveEditing();
    // The fields as the pages hold them now.
    [[nodiscard]] CardEditor::Form typedForm() const;
    // An add or edit whose fields differ from what they showed when it began.
    [[nodiscard]] bool typedChanges() const;
    void focusField(QWidget *field);
    [[nodiscard]] bool refused();
    void reportSaveError(const QString &error);
    // Writes the edited card's changed fields, letting the user settle fields another user
    // changed too.
    [[nodiscard]] CardEditor::Written writeEdit(const CardEditor::Form &form,
                                                const CardEditor::Converted &card);
    [[nodiscard]] QString fieldCaption(const QString &column) const;
    // The card being edited was deleted by another copy: the user keeps what was typed as a new
    // card or on the clipboard, and the edit ends.
    void keepTypedOfGone(const CardEditor::Form &form, const CardEditor::Converted &card);
    // The filled fields of the form, a line each under their captions.
    [[nodiscard]] QString typedText(const CardEditor::Form &form) const;
    // A card gone from the file leaves the browse list and the card that took its place shows
    // (the last, when it was the last); false when it was not in the list.
    bool showInPlaceOfGone(qint64 code);
    void showNoCard();
    void showHeader();
    void writePositionLine();
    // Puts the saved card in its place in the browse list and makes it the current row.
    void placeInList(qint64 code);
    [[nodiscard]] QWidget *field(const QString &column) const;

    MDIMain *m_main = nullptr;
    // Built for the warm-up alone: never shown, and no sign of an open card window.
    bool m_warmUp = false;

    bool m_onAdd = false;
    bool m_onEdit = false;
    // The edited card's stored values as the edit started: a save writes only over those.
    QVariantList m_before;
    qint64 m_editCode = 0;
    // The card on show as it was read, so an edit never writes over a change made after that.
    QVariantList m_shown;
    // The fields as they showed that card: a save writes only the fields changed since.
    CardEditor::Form m_shownForm;
    // The fields as the add or edit began: closing asks only when the user changed one since.
    CardEditor::Form m_enteredForm;
    // Reads the card shown at each step with one statement prepared for the window's life.
    CommandBar *m_commandBar = nullptr;

    std::array<QLabel *, 3> m_label1{};
    QLabel *m_label4 = nullptr;
    QLabel *m_label31 = nullptr;
    QTabBar *m_tabStrip = nullptr;

    CardMainPage *m_mainPage = nullptr;
    CardCustomPage *m_customPage = nullptr;
    CardHistoryPage *m_historyPage = nullptr;
    CardNotesPage *m_notesPage = nullptr;
    CardTextsPage *m_textsPage = nullptr;
    CardLinksPage *m_linksPage = nullptr;
    CardAppointmentsPage *m_appointmentsPage = nullptr;
    std::array<CardPage *, 7> m_pages{}; // in tab order
};
