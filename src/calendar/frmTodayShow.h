#pragma once

#include "kit/FillGuard.h"

#include <QDate>
#include <QWidget>

class DateBox;
class QCheckBox;
class QLabel;
class QTreeWidget;

// "Τι έχω να κάνω σήμερα;": the day's appointments, the pending to-dos and the cards whose
// periodic movement has fallen due with the total to collect, as they stood when it opened.
// A check box decides whether it opens at the next start.
class frmTodayShow : public QWidget
{
    Q_OBJECT
public:
    frmTodayShow();

    // Loads the window when it is not open and puts it in front; an open one is not refilled.
    static frmTodayShow *bringForward();

    void FillListDates();
    void FillList2();
    // Reads the day's appointments, the to-dos and the due cards on a thread of their own (see
    // ThreadedFill): the window is up at once and the rows follow.
    void FillLists();

signals:
    // The due cards and their total are in.
    void dueFilled();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QDate m_day;
    DateBox *m_from = nullptr;
    DateBox *m_to = nullptr;
    QTreeWidget *m_dates = nullptr;
    QTreeWidget *m_toDos = nullptr;
    QTreeWidget *m_due = nullptr;
    QLabel *m_total = nullptr;
    QCheckBox *m_check = nullptr;
    FillGuard m_fill;
};
