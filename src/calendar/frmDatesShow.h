#pragma once

#include "core/ThreadedFill.h"
#include "data/Dates.h"
#include "history/PeriodListWindow.h"

#include <QDate>
#include <QList>
#include <optional>
#include <utility>

class QComboBox;

// "Λίστα Συναντήσεων": the appointments of a period, of every user or of the one chosen;
// prints the logged-in user's appointments of the period shown as a report, and opens a row's
// appointment on a double-click.
class frmDatesShow : public PeriodListWindow
{
    Q_OBJECT
public:
    frmDatesShow();
    ~frmDatesShow() override;

    // Loads the window when it is not open and puts it in front.
    static frmDatesShow *bringForward();

    // The appointment's key a row keeps; 0 past the rows.
    [[nodiscard]] qint64 rowKey(int row) const;

protected:
    void load() override;
    void print() override;

private:
    [[nodiscard]] QString cell(int row, int column) const;
    void openAppointment(int row);

    QComboBox *m_users = nullptr;
    // The rows shown, without their notes.
    ThreadedFill::Rows<Dates::Record> m_rows;
};
