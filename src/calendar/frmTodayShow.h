#pragma once

#include "data/Dates.h"
#include "data/ThinksToDo.h"
#include "history/JournalStore.h"
#include "kit/ListKit.h"

#include <QDate>
#include <QWidget>

class DateBox;
class QCheckBox;
class QLabel;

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

    // Reads the day's appointments, the to-dos and the due cards on a thread of their own (see
    // ListKit::Fill): the window is up at once and the rows follow.
    void FillLists();

signals:
    // The due cards and their total are in.
    void dueFilled();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void load();

    QDate m_day;
    DateBox *m_from = nullptr;
    DateBox *m_to = nullptr;
    ListKit::List<Dates::Record> m_dates;
    ListKit::List<ThinksToDo::Record> m_toDos;
    ListKit::List<JournalStore::DueListed> m_due;
    QLabel *m_total = nullptr;
    QCheckBox *m_check = nullptr;
    ListKit::Fill m_fill;
};
