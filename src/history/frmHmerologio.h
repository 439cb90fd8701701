#pragma once

#include "history/JournalStore.h"
#include "history/PeriodListWindow.h"
#include "kit/ThreadedFill.h"

#include <QDate>

class QComboBox;
class QLabel;
class QLineEdit;

// The journal of movements: every card's movements over a period, filtered by reason and card
// category, with their totals; prints with the owner's letterhead and opens a movement's card.
class frmHmerologio : public PeriodListWindow<JournalStore::Movement>
{
    Q_OBJECT
public:
    using Row = JournalStore::Movement;

    frmHmerologio();
    ~frmHmerologio() override;

    // Loads the window when it is not open and puts it in front.
    static frmHmerologio *bringForward();

    // Refills the category filter: an empty entry, then every category.
    void FillCombo();

protected:
    [[nodiscard]] ThreadedFill::Parts<JournalStore::Movement> reader() override;
    void arrived(const QList<JournalStore::Movement> &rows) override;
    void filled(ThreadedFill::Outcome outcome, const QString &error) override;
    [[nodiscard]] QString extraCell(int row, int column) const override;
    void print() override;

private:
    void failed(const QString &detail);

    QLineEdit *m_txtAitia = nullptr;
    QComboBox *m_combo1 = nullptr;
    QLabel *m_debit = nullptr;
    QLabel *m_credit = nullptr;
    // The rows on show are followed by a blank row and the totals row.
    double m_debitTotal = 0;
    double m_creditTotal = 0;
    // The totals row's figures: those of the rows read to their end, so the rows of the last
    // fill keep their totals while the next fill reads.
    double m_debitShown = 0;
    double m_creditShown = 0;
    // The period of the rows on show, for the print title.
    QString m_shownFrom;
    QString m_shownTo;
};
