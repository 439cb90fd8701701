#pragma once

#include "history/PeriodListWindow.h"

#include <QDate>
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

    // Loads the window when it is not open and puts it in front.
    static frmDatesShow *bringForward();

    // The appointment's key a row keeps.
    [[nodiscard]] static qint64 rowKey(const QTreeWidgetItem *item);

protected:
    void fill() override;
    void print() override;

private:
    void openAppointment(QTreeWidgetItem *item);

    QComboBox *m_users = nullptr;
    // The period of the rows shown (a print after the boxes changed prints these).
    std::optional<std::pair<QDate, QDate>> m_shown;
};
