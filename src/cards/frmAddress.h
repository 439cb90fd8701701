#pragma once

#include "cards/CardBrowseList.h"
#include "cards/CardStore.h"
#include "platform/DateBox.h"

#include <QByteArray>
#include <QString>
#include <QVariantList>
#include <QWidget>
#include <array>

class CommandBar;
class DatePicker;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class MDIMain;
class QPlainTextEdit;
class QPushButton;
class QTabBar;
class QTreeWidget;
class ToolbarLabel;

// The card window: browses all cards in surname order and shows one card whole, with its
// user-defined fields, free texts, photo, history, links and appointments. It exists once;
// other windows reach it through instance() or showWindow().
class frmAddress : public QWidget
{
    Q_OBJECT
    friend class tst_cardedit;

public:
    // Builds the window and runs its load: as a child of the main window when one is given,
    // else as a window of its own. It is not shown yet.
    explicit frmAddress(MDIMain *main = nullptr);
    ~frmAddress() override;

    // The open card window, or nullptr.
    [[nodiscard]] static frmAddress *instance();
    // Brings the card window forward, loading it in the main window first when it is not
    // open (it then shows its first card).
    static frmAddress *showWindow();
    // Hooks the main window's card menu item to showWindow().
    static void registerCommands();
    // Hooks the ledger's pop-up menu items and the movement editor's redisplay of the card.
    static void registerLedgerCommands();

    // Every card's code in surname order; the current row is the card on show.
    CardBrowseList rsCards;
    // Code of the card to show, as text; "0" while none has been shown.
    QString NowCode = QStringLiteral("0");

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
    // The links and the appointments of the card NowCode.
    void FillListLinks();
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

    // Prints the card as the window shows it on the default printer; true once the printer
    // has it (a failure has shown its box).
    bool gPrintKartela(const QString &heading);

    // Starts an e-mail to the address in the desktop's mail program.
    void SendMail(const QString &address);

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildCommandBar();
    void buildMainPage();
    void buildCustomPage();
    void buildHistoryPage();
    void connectLedger();
    // A mouse button pressed on the ledger: the right one opens the main window's pop-up.
    void ListView1_MouseDown(Qt::MouseButton button, const QPoint &pos);
    [[nodiscard]] qint64 selectedMovement() const;
    [[nodiscard]] bool movementCommandsOn() const;
    // "Εμφάνισε": refills only for a period of two whole dates.
    void CmdShow_Click();
    void buildNotesPage();
    void buildTextsPage();
    void buildLinksPage();
    void buildAppointmentsPage();
    void buildTabOrder();
    void load();
    void applyCustomFields();
    void setupLists();

    void TabStrip1_Click();
    void lblPrint_Click();
    void RunCommand(int command);
    void CardPrevious();
    void CardNext();
    void cmdMemo_Click(int index);
    // Buttons beside the fields (frmAddressActions.cpp).
    void connectActions();
    void Command5_Click();
    void Command6_Click();
    void Command1_Click();
    void Command3_Click();
    void Command2_Click();
    void cmdToday_Click();
    void ClearCard();
    void LockCard();
    void UnlockCard();
    void CardSave();
    void CardDelete();
    void CardCancel();
    void CardFind();
    // The editing cycle's helpers (frmAddressEdit.cpp).
    void buildFieldBehaviour();
    void lockFields(bool locked);
    // View mode's commands: all but save and cancel, and the rights rule.
    void viewToolbar();
    void whitenFields();
    void leaveEditing();
    void focusField(QWidget *field);
    [[nodiscard]] bool refused();
    void reportSaveError(const QString &error);
    void showNoCard();
    [[nodiscard]] bool restrictedUser() const;
    void setCommandEnabled(int index, bool enabled);
    void showPhoto();
    void writePositionLine();
    // Selects the entry with that text; the empty first entry when there is none.
    static void selectEntry(QComboBox *box, const QString &text);
    void reportReadError(const QString &error);
    [[nodiscard]] QWidget *placeWidget();

    // The links and appointments pages (frmAddressPages.cpp).
    void connectPageCommands();
    void Command8_Click();
    void cmdEditLink_Click();
    void cmdDelLink_Click();
    void ListView2_DblClick();
    void cmdNewAppoiment_Click();
    void ListView3_DblClick();
    void cmdDelAppoiment_Click();

    MDIMain *m_main = nullptr;

    bool m_onAdd = false;
    bool m_onEdit = false;
    // The edited card's stored values as the edit started: a save writes only over those.
    QVariantList m_before;
    qint64 m_editCode = 0;
    // The card on show as it was read, so an edit never writes over a change made after that.
    QVariantList m_shown;
    CommandBar *m_commandBar = nullptr;

    // PicData, PicLen: the photo of the card on show as stored.
    QByteArray m_picData;
    qint64 m_picLen = 0;

    std::array<ToolbarLabel *, 13> m_lblClick{};
    std::array<QLabel *, 5> m_label1{};
    QLabel *m_label4 = nullptr;
    QLabel *m_label31 = nullptr;
    QTabBar *m_tabStrip = nullptr;
    std::array<QFrame *, 7> m_pages{}; // in tab order

    std::array<QLineEdit *, 22> m_text7{}; // index 17 is the notes box below
    QPlainTextEdit *m_notes = nullptr;
    QComboBox *m_combo1 = nullptr;
    QComboBox *m_combo2 = nullptr;
    QComboBox *m_combo3 = nullptr;
    DateBox *m_txtDate = nullptr;
    DatePicker *m_dtPicker1 = nullptr;
    std::array<QPushButton *, 5> m_cmdTel{};
    QPushButton *m_command2 = nullptr;
    QPushButton *m_command5 = nullptr;
    QPushButton *m_command6 = nullptr;

    std::array<QLabel *, 24> m_label24{};
    std::array<QLineEdit *, 16> m_text8{};
    std::array<DateBox *, 4> m_txtCustDate{};
    std::array<DatePicker *, 4> m_dtpCustDate{};
    std::array<QCheckBox *, 8> m_check1{};
    std::array<QComboBox *, 4> m_combo4{};

    DateBox *m_txtLast = nullptr;
    DatePicker *m_dtpLast = nullptr;
    QPushButton *m_cmdToday = nullptr;
    QLineEdit *m_txtFrequency = nullptr;
    QLineEdit *m_txtAmount = nullptr;
    std::array<QPushButton *, 4> m_historyButtons{};
    QLabel *m_lblYpoloipo = nullptr;
    DateBox *m_txtFrom = nullptr;
    DateBox *m_txtTo = nullptr;
    std::array<DatePicker *, 2> m_dtpPeriod{};
    QPushButton *m_cmdShow = nullptr;
    QTreeWidget *m_listView1 = nullptr;
    // The period of the rows the ledger shows, as its title prints it.
    QString m_ledgerFrom;
    QString m_ledgerTo;

    QLabel *m_image1 = nullptr;
    QPushButton *m_command1 = nullptr;
    QPushButton *m_command3 = nullptr;

    std::array<QPlainTextEdit *, 6> m_txtMemo{};
    std::array<QPushButton *, 6> m_cmdMemo{};
    QLabel *m_lblMemeHeader = nullptr;

    std::array<QPushButton *, 3> m_linkButtons{};
    QTreeWidget *m_listView2 = nullptr;
    std::array<QPushButton *, 3> m_appointmentButtons{};
    QTreeWidget *m_listView3 = nullptr;
};
