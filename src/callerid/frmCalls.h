#pragma once

#include "callerid/CallLogTicket.h"
#include "callerid/CallsStore.h"
#include "data/Calls.h"
#include "kit/ListKit.h"
#include "session/Hooks.h"

#include <QPointer>
#include <QWidget>
#include <optional>

class DateBox;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

// The call window. One class serves the window of each incoming call (FromId its number in the
// run) and the call-log window of the menu (FromId 0): the caller frame, the call log with its
// day and name filters, the window's own card search, which also teaches the picked card the
// caller's number, and the order-ticket options.
class frmCalls : public QWidget
{
    Q_OBJECT

public:
    explicit frmCalls(int fromId = 0, QWidget *parent = nullptr);
    ~frmCalls() override;

    // The call-log window of the menu: brought forward, or loaded and shown.
    static frmCalls *showCallLog();
    // The open call-log window, or nullptr.
    [[nodiscard]] static frmCalls *callLog();
    // The window whose log last raised the pop-up menu, while it is open.
    [[nodiscard]] static frmCalls *popupWindow();

    [[nodiscard]] int FromId() const { return m_fromId; }
    // The card the window stands for; 0 = none.
    [[nodiscard]] qint64 CodeRun() const { return m_codeRun; }
    // The caller's number as the window shows it (empty in the call-log window).
    [[nodiscard]] QString number() const;
    // What the order ticket without a card takes from this window.
    [[nodiscard]] CallLogTicket::State callOnShow() const;

    // Refills the call log by the window's filters.
    void FillList();
    // Identifies a caller's number on this window: the caller frame, the logged row, the log
    // and the automatic ticket.
    void FindNumber(const QString &number);
    // 0 "Αναζήτηση Πελάτη", 3 "Εμφάνιση Πελάτη".
    void cmdButton_Click(int index);
    // "Εκτύπωση Εντύπου": the ticket of CodeRun and the window's number.
    void Command1_Click();

    // The log's pop-up items, on this window's selected row.
    void mnuSelect_Click();
    void mnuNew_Click();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void load();
    // The log's fill itself, under the guard.
    void fillLog();
    void saveSettings();
    void setCaller(qint64 code, const QString &name);
    void Check1_Click();
    void SearchCustomer();
    // The search's fill itself, under its guard.
    void fillFound();
    void pickCard(const CallsStore::FoundCard &card);
    void cmdPrint_Click();
    // The log's pop-up menu on the row at a point of its viewport (a right-click's, or the
    // focused row's from the keys).
    void showPopup(const QPoint &viewportPos);
    [[nodiscard]] QMenu *popupMenu();
    [[nodiscard]] std::optional<QString> selectedNumber() const;
    void printTicket(qint64 code, const QString &number);

    int m_fromId = 0;
    qint64 m_codeRun = 0;

    QLabel *m_lblDate = nullptr;
    QLabel *m_lblTime = nullptr;
    QLabel *m_lblNumber = nullptr;
    QLabel *m_lblContact = nullptr;
    QLabel *m_image = nullptr;
    DateBox *m_txtFrom = nullptr;
    QLineEdit *m_text1 = nullptr;
    QToolButton *m_search = nullptr;
    QToolButton *m_showCard = nullptr;
    QPushButton *m_cmdGo = nullptr;
    QPushButton *m_cmdPrint = nullptr;
    QCheckBox *m_check1 = nullptr;
    ListKit::List<Calls::Record> m_log;
    QFrame *m_frSearch = nullptr;
    ListKit::List<CallsStore::FoundCard> m_found;
    QFrame *m_ticketFrame = nullptr;
    QCheckBox *m_check2 = nullptr;
    QCheckBox *m_check3 = nullptr;
    QCheckBox *m_check4 = nullptr;
    QPushButton *m_command1 = nullptr;
    QMenu *m_ownMenu = nullptr;
    ListKit::Fill m_fill;
    // The card search fills under a guard of its own: a search asked while the log fills does
    // not stop the log for good.
    ListKit::Fill m_searchFill;
};
