#pragma once

#include "core/ThreadedFill.h"
#include "history/JournalStore.h"
#include "history/PeriodListWindow.h"


class QLabel;

// The cards whose periodic movement falls due in a period, with the total of their amounts;
// prints them as the report "Κατάσταση επισκέψεων" and opens a row's card.
class frmLigounShow : public PeriodListWindow
{
    Q_OBJECT
public:
    frmLigounShow();
    ~frmLigounShow() override;

    // Loads the window when it is not open and puts it in front.
    static frmLigounShow *bringForward();

protected:
    void load() override;
    void print() override;

private:
    [[nodiscard]] QString cell(int row, int column) const;

    QLabel *m_total = nullptr;
    ThreadedFill::Rows<JournalStore::DueCard> m_rows;
};
