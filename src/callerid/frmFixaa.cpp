#include "callerid/frmFixaa.h"

#include "callerid/TicketData.h"
#include "core/ChildWindow.h"
#include "core/FieldBehaviour.h"
#include "platform/Fonts.h"
#include "platform/Twips.h"
#include "platform/UiServices.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

frmFixaa::frmFixaa()
{
    setObjectName(QStringLiteral("frmFixaa"));
    // The purge window keeps its place under the same keys.
    ChildWindow::keepPlace(this, {QStringLiteral("FixFilesLeft"), QStringLiteral("FixFilesTop")});
    setWindowTitle(QStringLiteral("Ενημέρωση αα"));
    setFixedSize(Twips::toPx(5070), Twips::toPx(645));

    auto *label = new QLabel(QStringLiteral("Ο επόμενος αα είναι"), this);
    label->setObjectName(QStringLiteral("Label1"));
    label->setFont(Fonts::font(QStringLiteral("Tahoma"), 9, true));
    label->setGeometry(Twips::rect(120, 180, 2040, 285));

    m_number = new QLineEdit(this);
    m_number->setObjectName(QStringLiteral("txtΣυχνότητα"));
    m_number->setFont(Fonts::font(QStringLiteral("Tahoma"), 9));
    m_number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_number->setGeometry(Twips::rect(2160, 150, 1215, 315));
    // Digits only, and never more than the counter can hold.
    m_number->setMaxLength(9);
    m_number->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), m_number));
    FieldBehaviour::install(m_number);
    m_number->installEventFilter(this);

    m_update = new QPushButton(QStringLiteral("Ενημέρωση"), this);
    m_update->setObjectName(QStringLiteral("Command1"));
    m_update->setGeometry(Twips::rect(3480, 105, 1455, 405));
    connect(m_update, &QPushButton::clicked, this, &frmFixaa::Command1_Click);
    setTabOrder(m_update, m_number);

    QString error;
    if (const auto aa = TicketData::nextNumber(&error))
        m_number->setText(QString::number(*aa));
    else
        Ui::msg(error, MsgButtons::Ok, MsgIcon::Critical);
}

frmFixaa *frmFixaa::showWindow()
{
    return ChildWindow::open<frmFixaa>([] { return new frmFixaa; });
}

void frmFixaa::showEvent(QShowEvent *event)
{
    if (!m_shown) {
        m_shown = true;
        m_update->setFocus();
    }
    QWidget::showEvent(event);
}

bool frmFixaa::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_number && event->type() == QEvent::FocusOut && m_number->text().isEmpty())
        m_number->setText(QStringLiteral("0"));
    return QWidget::eventFilter(watched, event);
}

void frmFixaa::Command1_Click()
{
    bool ok = false;
    const qint64 aa = m_number->text().toLongLong(&ok);
    if (!ok || aa < 0) {
        Ui::msg(QStringLiteral("Δώστε έναν αριθμό από 0 έως 999999999!"), MsgButtons::Ok,
                MsgIcon::Critical);
        m_number->setFocus();
        return;
    }
    QString error;
    if (!TicketData::setNextNumber(aa, &error)) {
        Ui::msg(error, MsgButtons::Ok, MsgIcon::Critical);
        return;
    }
    Ui::msg(QStringLiteral("Η Ενημέρωση έγινε!"), MsgButtons::Ok, MsgIcon::Information);
    ChildWindow::close(this);
}
