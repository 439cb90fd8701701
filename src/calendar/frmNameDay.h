#pragma once

#include "calendar/NameDayStore.h"
#include "kit/ListKit.h"

#include <QDate>
#include <QWidget>

class QCheckBox;

// "Σήμερα ... Γιορτάζουν οι ...": the names that celebrate today and the cards whose birthday or
// name day is today, as they stood when it opened. A check box decides whether it opens at the
// next start.
class frmNameDay : public QWidget
{
    Q_OBJECT
public:
    frmNameDay();

    // Loads the window when it is not open and puts it in front; an open one is not refilled.
    static frmNameDay *bringForward();

    // Reads the day's names and the celebrating cards on a thread of their own (see
    // ListKit::Fill): the window is up at once and the rows follow.
    void FillLists();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void load();

    QDate m_day;
    ListKit::List<QString> m_names;
    ListKit::List<NameDayStore::Card> m_cards;
    QCheckBox *m_check = nullptr;
    ListKit::Fill m_fill;
};
