#pragma once

#include "calendar/EditCycle.h"
#include "data/ThinksToDo.h"

#include <QStringList>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// "Εργασία": enters a new to-do, edits or deletes one. Only the to-do list opens it, and the
// list stays disabled while it is open.
class frmThink : public QWidget
{
    Q_OBJECT
public:
    explicit frmThink(QWidget *parent = nullptr);

    [[nodiscard]] static frmThink *instance();
    // The window on a new to-do.
    static void openNew();
    // The window on a stored to-do; false (after saying so) when it is gone.
    static bool openEdit(qint64 aa);

    // True: the to-do in aa is edited; false: a new one.
    bool EditDate = false;
    qint64 aa = 0;

    void SaveTask();
    void DeleteTask();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    bool loadStored();
    void startNew();
    // Says why the save stopped, back in the box it is about; false.
    bool refusedAt(const QString &message, QWidget *focus);
    // Stores the to-do and refills the list (false when refused or failed: said), leaving the
    // window open.
    bool storeTask();
    void finish(bool refill);
    [[nodiscard]] QStringList snapshot() const;

    QLabel *m_label5 = nullptr;
    QLabel *m_label7 = nullptr;
    QComboBox *m_users = nullptr;
    QLineEdit *m_subject = nullptr;
    QComboBox *m_priority = nullptr;
    QPlainTextEdit *m_notes = nullptr;
    EditCycle<ThinksToDo::Record> m_cycle;
    QStringList m_loaded; // the fields as loaded, to tell typed work from them
};
