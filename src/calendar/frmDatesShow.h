#pragma once

#include "calendar/DatesListStore.h"
#include "history/PeriodListWindow.h"
#include "kit/ThreadedFill.h"

#include <QDate>
#include <QList>
#include <optional>
#include <utility>

class QComboBox;

// "Λίστα Συναντήσεων": the appointments of a period, of every user or of the one chosen;
// prints the logged-in user's appointments of the period shown as a report, and opens a row's
// appointment on a double-click.
class frmDatesShow : public PeriodListWindow<DatesListStore::Listed>
{
    Q_OBJECT
public:
    using Row = DatesListStore::Listed;

    frmDatesShow();
    ~frmDatesShow() override;

    // Loads the window when it is not open and puts it in front.
    static frmDatesShow *bringForward();

    // The appointment's key a row keeps; 0 past the rows.
    [[nodiscard]] qint64 rowKey(int row) const;

protected:
    // The rows shown, without their notes.
    [[nodiscard]] ThreadedFill::Parts<Row> reader() override;
    void filled(ThreadedFill::Outcome outcome, const QString &error) override;
    void print() override;

private:
    void openAppointment(int row);

    QComboBox *m_users = nullptr;
};
