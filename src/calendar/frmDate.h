#pragma once

#include "calendar/EditCycle.h"
#include "data/Dates.h"

#include <QDate>
#include <QStringList>
#include <QTime>
#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "Συνάντηση": makes, changes and deletes one appointment, finds its contact among the cards,
// opens the contact's card and prints the appointment. One editor; another appointment asked
// for while this one holds unsaved changes is shown only after the user agrees to drop them.
class frmDate : public QWidget
{
    Q_OBJECT
public:
    explicit frmDate(QWidget *parent = nullptr);

    [[nodiscard]] static frmDate *instance();
    // The editor on a stored appointment; false when it stayed on its own unsaved work or the
    // appointment is gone.
    static bool openEdit(qint64 aa);
    // The editor on a new appointment of that card (0 for none) starting at the slot.
    static bool openNew(qint64 code, const QString &contact, const QDate &day, const QTime &slot);

    // True: the appointment in aa is edited; false: a new one.
    bool EditDate = false;
    qint64 aa = 0;
    // The card the appointment belongs to, 0 for none.
    qint64 code = 0;

    void FillCombo();

    // The actions, as the action bar and buttons run them.
    void SaveAppointment();
    void DeleteAppointment();
    void cmdCard_Click();
    void CmdSearch_Click();
    void cmdPrint_Click();
    // Asks for another day for the appointment (saved with it).
    void changeDay();

    [[nodiscard]] bool hasChanges() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool loadStored();
    void startNew(qint64 code, const QString &contact, const QDate &day, const QTime &slot);
    [[nodiscard]] QStringList snapshot() const;
    // Says why the save stopped, back in the box it is about; false.
    bool refusedAt(const QString &message, QWidget *focus);
    // Stores the appointment (false when refused or failed: said), leaving the window open.
    bool storeAppointment();
    void finish();

    QLabel *m_lblDate = nullptr;
    QGroupBox *m_frame1 = nullptr;
    QLabel *m_label7 = nullptr;
    QComboBox *m_users = nullptr;
    QLineEdit *m_contact = nullptr;
    QLineEdit *m_subject = nullptr;
    QLineEdit *m_location = nullptr;
    QComboBox *m_start = nullptr;
    QComboBox *m_end = nullptr;
    QComboBox *m_remind = nullptr;
    QPlainTextEdit *m_notes = nullptr;
    QDate m_day;
    QStringList m_loaded;
    EditCycle<Dates::Record> m_cycle;
};
