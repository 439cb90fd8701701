// The card window's links and appointments pages: their commands.
#include "cards/CalendarHooks.h"
#include "cards/LinkFiles.h"
#include "cards/LinkStore.h"
#include "cards/frmAddress.h"
#include "cards/frmLink.h"
#include "core/MainMod.h"
#include "platform/UiServices.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// The row the user picked and that still shows as picked.
QTreeWidgetItem *highlightedRow(const QTreeWidget *list)
{
    // A row can stay current after its selection is cleared, so only a row that is both current
    // and selected counts; otherwise null is returned and the callers do nothing.
    QTreeWidgetItem *item = list->currentItem();
    return item && item->isSelected() ? item : nullptr;
}

qint64 rowKey(const QTreeWidgetItem *item)
{
    // Each row carries its database key in column 0 under Qt::UserRole; a row with no such data
    // gives 0.
    return item->data(0, Qt::UserRole).toLongLong();
}

void reportDeleteError(const QString &error)
{
    Ui::msg(error, MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("Μήνυμα λάθους"));
}

} // namespace

// Both lists use the same button order. Index 0 adds, index 1 deletes, and index 2 edits. For
// appointments, the edit button and a double-click run the same handler.
void frmAddress::connectPageCommands()
{
    connect(m_linkButtons[0], &QPushButton::clicked, this, [this] { Command8_Click(); });
    connect(m_linkButtons[1], &QPushButton::clicked, this, [this] { cmdDelLink_Click(); });
    connect(m_linkButtons[2], &QPushButton::clicked, this, [this] { cmdEditLink_Click(); });
    connect(m_listView2, &QTreeWidget::itemDoubleClicked, this, [this] { ListView2_DblClick(); });

    connect(m_appointmentButtons[0], &QPushButton::clicked, this,
            [this] { cmdNewAppoiment_Click(); });
    connect(m_appointmentButtons[1], &QPushButton::clicked, this,
            [this] { cmdDelAppoiment_Click(); });
    connect(m_appointmentButtons[2], &QPushButton::clicked, this, [this] { ListView3_DblClick(); });
    connect(m_listView3, &QTreeWidget::itemDoubleClicked, this, [this] { ListView3_DblClick(); });
    // Without the calendar there is nowhere to make or change an appointment.
    m_appointmentButtons[0]->setEnabled(CalendarHooks::hasCalendar());
    // The two calendar checks run once, when the commands are connected, and the buttons keep that
    // state afterwards.
    m_appointmentButtons[2]->setEnabled(CalendarHooks::hasAppointmentEditor());
}

// Only an accepted dialog shows the card again; a cancelled one leaves the window as it was.
void frmAddress::Command8_Click()
{
    frmLink editor(this);
    editor.NowCode = NowCode;
    if (editor.exec() == QDialog::Accepted)
        ShowCard(true);
}

void frmAddress::cmdEditLink_Click()
{
    if (m_listView2->topLevelItemCount() == 0)
        return;
    QTreeWidgetItem *row = highlightedRow(m_listView2);
    if (!row)
        return;
    // Unlike Command8_Click, which passes the card code, the dialog gets the row's key in aa with
    // EditDate set.
    frmLink editor(this);
    editor.EditDate = true;
    editor.aa = rowKey(row);
    if (editor.exec() == QDialog::Accepted)
        ShowCard(true);
}

void frmAddress::cmdDelLink_Click()
{
    if (m_listView2->topLevelItemCount() == 0)
        return;
    m_listView2->setFocus();
    QTreeWidgetItem *row = highlightedRow(m_listView2);
    if (!row)
        return;
    if (Ui::msg(QStringLiteral("Να συνεχίσω με διαγραφή της σύνδεσης;"), MsgButtons::YesNo) !=
        MsgAnswer::Yes)
        return;
    // Only the link goes; the file it names stays where it is.
    if (const auto r = LinkStore::remove(MainMod::gConn(), rowKey(row)); !r.ok())
        reportDeleteError(r.error);
    // The list is refilled whether or not the removal failed, so it shows what the store now
    // holds.
    FillListLinks();
}

void frmAddress::ListView2_DblClick()
{
    // Column 1 of the row holds the file name that LinkFiles::open receives.
    if (QTreeWidgetItem *row = highlightedRow(m_listView2))
        LinkFiles::open(row->text(1));
}

void frmAddress::cmdNewAppoiment_Click()
{
    // The card code and the contact text are left in MainMod globals before the calendar opens.
    // The contact text is boxes 0 and 1 joined by one space, so "A" and "B" give "A B".
    MainMod::gDateCardCode = NowCode.toLongLong();
    MainMod::gDateContact = m_text7[0]->text() + QLatin1Char(' ') + m_text7[1]->text();
    CalendarHooks::showCalendar();
}

void frmAddress::ListView3_DblClick()
{
    if (QTreeWidgetItem *row = highlightedRow(m_listView3))
        CalendarHooks::editAppointment(rowKey(row));
}

void frmAddress::cmdDelAppoiment_Click()
{
    // Unlike the link commands, any current row counts here, whether or not it is still selected.
    QTreeWidgetItem *row = m_listView3->currentItem();
    if (!row)
        return;
    if (Ui::msg(QStringLiteral("Να συνεχίσω με διαγραφή της Συνάντησης;"), MsgButtons::YesNo) !=
        MsgAnswer::Yes)
        return;
    if (const auto r = LinkStore::removeAppointment(MainMod::gConn(), rowKey(row)); !r.ok())
        reportDeleteError(r.error);
    // Refilled after success and after failure alike.
    FillListAppoiment();
}
