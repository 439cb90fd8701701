#pragma once

#include <QDate>
#include <QWidget>

class AnalogClock;
class DayView;
class MonthGrid;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QTimer;
class QTreeWidget;
class QToolButton;

// "Ημερολόγιο": a month to pick a day in, the day's half-hour slots and appointments of the
// chosen user, and a clock. New appointments start from a slot, edits from a row; the editor
// keeps the window disabled while it is open and the day is shown again when it closes.
class frmCalend : public QWidget
{
    Q_OBJECT
public:
    explicit frmCalend(QWidget *parent = nullptr);

    // The open calendar brought forward, or a new one.
    static frmCalend *Show();
    [[nodiscard]] static frmCalend *instance();

    [[nodiscard]] static int HowManyDays(int month, int year);
    [[nodiscard]] static bool IsDivisible(double number, double divisor);

    // Shows that day's slots and appointments for the user in the selector.
    void ShowDay(const QDate &day);
    void FillUsers();

    // The day shown.
    QDate TheDate;
    // The appointment of the row last right-clicked.
    qint64 aa = 0;
    int ShownMonth = 0;
    int ShownYear = 0;

    // The pop-up menu's actions on the appointment in aa.
    void mnuChangeDate_Click();
    void MnuDelDate_Click();

    // The buttons and the date label, as a click runs them.
    void cmdNext_Click();
    void cmdPrevious_Click();
    void Label2_Click();
    // A new appointment at the slot, an edit of the highlighted row.
    void newAtSlot(int slot);
    void editSelected();
    // The day is shown again when the open appointment editor closes; with disable, the
    // window waits disabled for it.
    void watchEditor(bool disable);
    // An appointment was saved: with the card window open the calendar closes, back to the
    // card; staying open, it forgets the card it was brought up for.
    static void appointmentSaved();
    // Brought up from the menu: new appointments carry no card unless one is picked.
    static void showFromMenu();
    // Brought up for a card's new appointment: its appointments carry that card (code, the
    // contact's name) until one is saved or the window closes.
    static void showForCard(qint64 code, const QString &contact);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void forgetCard();
    void DrawMonth(int month, int year);
    void rightClick(const QPoint &pos);
    [[nodiscard]] QMenu *popupMenu();
    void editorClosed();

    // The card new appointments carry (0 for none), as the window was handed it.
    qint64 m_cardCode = 0;
    QString m_contact;
    QLabel *m_lblDate = nullptr;
    QComboBox *m_users = nullptr;
    QGroupBox *m_frame1 = nullptr;
    QToolButton *m_previous = nullptr;
    QToolButton *m_next = nullptr;
    QLabel *m_monthYear = nullptr;
    QLabel *m_label2 = nullptr;
    MonthGrid *m_month = nullptr;
    QGroupBox *m_frame2 = nullptr;
    DayView *m_day = nullptr;
    QTreeWidget *m_list = nullptr;
    AnalogClock *m_clock = nullptr;
    QTimer *m_tick = nullptr;
    QMenu *m_ownMenu = nullptr;
    // The date of the window's opening, as the date label shows it.
    QDate m_opened;
};
