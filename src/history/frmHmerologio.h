#pragma once

#include "core/ThreadedFill.h"
#include "history/JournalStore.h"
#include "history/PeriodListWindow.h"

#include <QDate>

class QComboBox;
class QLabel;
class QLineEdit;

// The journal of movements: every card's movements over a period, filtered by reason and card
// category, with their totals; prints with the owner's letterhead and opens a movement's card.
class frmHmerologio : public PeriodListWindow
{
    Q_OBJECT
public:
    frmHmerologio();
    ~frmHmerologio() override;

    // Loads the window when it is not open and puts it in front.
    static frmHmerologio *bringForward();

    // Refills the category filter: an empty entry, then every category.
    void FillCombo();

protected:
    void load() override;
    void print() override;

private:
    void failed(const QString &detail);
    [[nodiscard]] QString cell(int row, int column) const;
    [[nodiscard]] qint64 code(int row) const;

    QLineEdit *m_txtAitia = nullptr;
    QComboBox *m_combo1 = nullptr;
    QLabel *m_debit = nullptr;
    QLabel *m_credit = nullptr;
    // The rows on show, then a blank row and the totals row.
    ThreadedFill::Rows<JournalStore::Movement> m_rows;
    double m_debitTotal = 0;
    double m_creditTotal = 0;
    // The period of the rows on show, for the print title.
    QString m_shownFrom;
    QString m_shownTo;
};
