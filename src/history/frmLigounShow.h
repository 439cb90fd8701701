#pragma once

#include "history/JournalStore.h"
#include "history/PeriodListWindow.h"
#include "kit/ThreadedFill.h"
#include "printing/BandedReport.h"

class QLabel;

// The cards whose periodic movement falls due in a period, with the total of their amounts;
// prints them as the report "Κατάσταση επισκέψεων" and opens a row's card.
class frmLigounShow : public PeriodListWindow<JournalStore::DueListed>
{
    Q_OBJECT
public:
    using Row = JournalStore::DueListed;

    frmLigounShow();
    ~frmLigounShow() override;

    // Loads the window when it is not open and puts it in front.
    static frmLigounShow *bringForward();
    // A due card's columns, here and in the today window's due list (whose widths are these
    // columns' too); the text columns `textTwips` wide while the user has set none.
    [[nodiscard]] static ListKit::Columns<Row> columns(int textTwips);

protected:
    [[nodiscard]] ThreadedFill::Parts<Row> reader() override;
    [[nodiscard]] ThreadedFill::Expected expected() const override;
    void arrived(const QList<Row> &rows) override;
    void filled(ThreadedFill::Outcome outcome, const QString &error) override;
    void print() override;

private:
    // The report's preview, once its records are made.
    void showReport(const BandedReport::Report &report);

    QLabel *m_total = nullptr;
    double m_sum = 0;
};
