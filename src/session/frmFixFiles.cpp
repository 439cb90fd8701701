/*
 * A small window that picks a cut-off date, asks for confirmation, and then hands the main
 * database file to Maintenance::purgeUpTo. The outcome comes back through a callback. The date
 * starts one week before today. On the first show, showEvent puts focus on the Delete button. The
 * window closes only after a purge that reports Done.
 */
#include "session/frmFixFiles.h"

#include "data/Database.h"
#include "kit/ChildWindow.h"
#include "kit/FieldBehaviour.h"
#include "kit/FormKit.h"
#include "platform/DateBox.h"
#include "platform/DatePicker.h"
#include "platform/Fonts.h"
#include "platform/Twips.h"
#include "platform/UiServices.h"
#include "session/ErrorBox.h"
#include "session/MainMod.h"
#include "session/Maintenance.h"

#include <QPushButton>

frmFixFiles::frmFixFiles(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmFixFiles"));
    // With this attribute, closing the window after a finished purge also frees it.
    setAttribute(Qt::WA_DeleteOnClose);
    // The ticket-number window keeps its place under the same keys.
    ChildWindow::keepPlace(this, {QStringLiteral("FixFilesLeft"), QStringLiteral("FixFilesTop")});
    setWindowTitle(QStringLiteral("Διαγραφή συναντήσεων και κλήσεων"));
    setFixedSize(Twips::toPx(5070), Twips::toPx(645));

    FormKit::label(this, QStringLiteral("Label1"), QStringLiteral("Διαγραφή μέχρι και"),
                   Fonts::font(QStringLiteral("Tahoma"), 9, true), 120, 120, 1935, 375);

    m_txtDate = FormKit::dateBox(this, QStringLiteral("txtDate"), GreekLocale::DateKind::Past, 2040,
                                 120, 1425);
    m_txtDate->setFont(Fonts::font(QStringLiteral("Tahoma"), 9.75));
    // The picker's button stands right of the box, so the whole date shows in the box.
    auto *picker =
        FormKit::place(new DatePicker(this), QStringLiteral("DTPcustDate_0"), 3420, 120, 315, 300);
    m_txtDate->setPicker(picker);
    FieldBehaviour::install(m_txtDate, false);

    m_command1 = FormKit::button(this, QStringLiteral("Command1"), QStringLiteral("Διαγραφή"), 3840,
                                 120, 1215, 375);
    connect(m_command1, &QPushButton::clicked, this, &frmFixFiles::Command1_Click);

    // Tab moves from Delete to the date box and then to the picker button.
    setTabOrder(m_command1, m_txtDate);
    setTabOrder(m_txtDate, picker);

    // For example, if today is the 10th, the box opens on the 3rd.
    m_txtDate->setDate(ui().today().addDays(-7));
}

void frmFixFiles::showEvent(QShowEvent *event)
{
    // m_shown limits the focus move to the first show, so later shows leave the focus where the
    // user left it.
    if (!m_shown) {
        m_shown = true;
        m_command1->setFocus();
    }
    QWidget::showEvent(event);
}

void frmFixFiles::Command1_Click()
{
    // No statement runs without a date.
    const QDate day = m_txtDate->date();
    // An empty or invalid date beeps and returns to the box, with no confirmation asked.
    if (!day.isValid()) {
        ui().beep();
        m_txtDate->setFocus();
        return;
    }
    // The question quotes the box's own text, as the user sees it, rather than a reformatted date.
    if (Ui::msg(QStringLiteral(" Να γίνει Διαγραφή μέχρι και ") + m_txtDate->text(),
                MsgButtons::YesNo, MsgIcon::None, QStringLiteral("Ερώτηση")) != MsgAnswer::Yes)
        return;
    Maintenance::purgeUpTo(this, Database::fileOf(MainMod::gConn()), day,
                           [this](Maintenance::Ended ended, const QString &error) {
                               // Stopped returns quietly and Failed shows a processing error; in
                               // both cases the window stays open so the date can be changed.
                               switch (ended) {
                               case Maintenance::Ended::Stopped:
                                   return;
                               case Maintenance::Ended::Failed:
                                   ErrorBox::show(ErrorBox::Situation::Process, error);
                                   return;
                               case Maintenance::Ended::Done:
                                   break;
                               }
                               Ui::msg(QStringLiteral("Η Διαγραφή έγινε!"), MsgButtons::Ok,
                                       MsgIcon::Information);
                               // Only reached after Done: the success message comes first, then
                               // the window closes.
                               ChildWindow::close(this);
                           });
}
