/*
 * Fixed-size child window that runs Maintenance::purgeUpTo on the main connection for everything
 * up to and including a chosen date. The date box starts one week back; the button checks the
 * date, asks for confirmation, purges and closes on success. Its position is kept by ChildWindow
 * under FixFilesLeft and FixFilesTop.
 */
#include "core/frmFixFiles.h"

#include "core/ChildWindow.h"
#include "core/ErrorBox.h"
#include "core/FieldBehaviour.h"
#include "core/FitText.h"
#include "core/MainMod.h"
#include "core/Maintenance.h"
#include "platform/DateBox.h"
#include "platform/DatePicker.h"
#include "platform/Fonts.h"
#include "platform/Twips.h"
#include "platform/UiServices.h"

#include <QLabel>
#include <QPushButton>

frmFixFiles::frmFixFiles(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmFixFiles"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The ticket-number window keeps its place under the same keys.
    ChildWindow::keepPlace(this, {QStringLiteral("FixFilesLeft"), QStringLiteral("FixFilesTop")});
    setWindowTitle(QStringLiteral("Διαγραφή συναντήσεων και κλήσεων"));
    // All geometry is given in twips and converted to pixels.
    setFixedSize(Twips::toPx(5070), Twips::toPx(645));

    auto *label = new QLabel(QStringLiteral("Διαγραφή μέχρι και"), this);
    label->setObjectName(QStringLiteral("Label1"));
    label->setFont(Fonts::font(QStringLiteral("Tahoma"), 9, true));
    label->setGeometry(Twips::rect(120, 120, 1935, 375));
    FitText::shrinkToWidth(label, label->text());

    m_txtDate = new DateBox(this);
    m_txtDate->setObjectName(QStringLiteral("txtDate"));
    m_txtDate->setFont(Fonts::font(QStringLiteral("Tahoma"), 9.75));
    m_txtDate->setGeometry(Twips::rect(2040, 120, 1425, 285));
    // The picker's button stands right of the box, so the whole date shows in the box.
    auto *picker = new DatePicker(this);
    picker->setObjectName(QStringLiteral("DTPcustDate_0"));
    picker->setGeometry(Twips::rect(3420, 120, 315, 300));
    m_txtDate->setPicker(picker);
    FieldBehaviour::install(m_txtDate, false);

    m_command1 = new QPushButton(QStringLiteral("Διαγραφή"), this);
    m_command1->setObjectName(QStringLiteral("Command1"));
    m_command1->setGeometry(Twips::rect(3840, 120, 1215, 375));
    connect(m_command1, &QPushButton::clicked, this, &frmFixFiles::Command1_Click);

    // Tab order runs button, date box, picker.
    setTabOrder(m_command1, m_txtDate);
    setTabOrder(m_txtDate, picker);

    // Seven days back: on the 10th the box shows the 3rd.
    m_txtDate->setDate(ui().today().addDays(-7));
}

void frmFixFiles::showEvent(QShowEvent *event)
{
    // Only the first show focuses the button; later shows keep whatever focus the user left.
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
    // An empty or unreadable date beeps and sends focus back to the box.
    if (!day.isValid()) {
        ui().beep();
        m_txtDate->setFocus();
        return;
    }
    if (Ui::msg(QStringLiteral(" Να γίνει Διαγραφή μέχρι και ") + m_txtDate->text(),
                MsgButtons::YesNo, MsgIcon::None, QStringLiteral("Ερώτηση")) != MsgAnswer::Yes)
        return;
    QString error;
    // On failure the window stays open after the error box, so the date can be changed and tried
    // again.
    if (!Maintenance::purgeUpTo(MainMod::gConn(), day, &error)) {
        ErrorBox::show(ErrorBox::Situation::Process, error);
        return;
    }
    Ui::msg(QStringLiteral("Η Διαγραφή έγινε!"), MsgButtons::Ok, MsgIcon::Information);
    close();
}
