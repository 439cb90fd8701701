#include "callerid/frmFixaa.h"

#include "callerid/TicketData.h"
#include "core/FieldBehaviour.h"
#include "core/MDIMain.h"
#include "platform/Fonts.h"
#include "platform/Settings.h"
#include "platform/Twips.h"
#include "platform/UiServices.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace {

const QString Section = QStringLiteral("Settings");
const QString LeftKey = QStringLiteral("FixFilesLeft");
const QString TopKey = QStringLiteral("FixFilesTop");

} // namespace

frmFixaa::frmFixaa()
{
    setObjectName(QStringLiteral("frmFixaa"));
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

    if (const Store::Result<qint64> aa = TicketData::nextNumber(); aa.ok())
        m_number->setText(QString::number(*aa.value));
    else
        Ui::msg(aa.error, MsgButtons::Ok, MsgIcon::Critical);
}

frmFixaa *frmFixaa::showWindow()
{
    MDIMain *main = MDIMain::instance();
    if (!main) {
        auto *w = new frmFixaa;
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        return w;
    }
    return static_cast<frmFixaa *>(
        main->bringForward(QStringLiteral("frmFixaa"), [] { return new frmFixaa; }));
}

QWidget *frmFixaa::frame()
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        return sub;
    return this;
}

void frmFixaa::showEvent(QShowEvent *event)
{
    if (!m_placed) {
        m_placed = true;
        frame()->move(Twips::toPx(Settings::getInt(Section, LeftKey, 1000)),
                      Twips::toPx(Settings::getInt(Section, TopKey, 0)));
        m_update->setFocus();
    }
    QWidget::showEvent(event);
}

void frmFixaa::closeEvent(QCloseEvent *event)
{
    if (!frame()->isMinimized()) {
        Settings::set(Section, LeftKey, Twips::fromPx(frame()->x()));
        Settings::set(Section, TopKey, Twips::fromPx(frame()->y()));
    }
    QWidget::closeEvent(event);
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
    if (const auto set = TicketData::setNextNumber(aa); !set.ok()) {
        Ui::msg(set.error, MsgButtons::Ok, MsgIcon::Critical);
        return;
    }
    Ui::msg(QStringLiteral("Η Ενημέρωση έγινε!"), MsgButtons::Ok, MsgIcon::Information);
    frame()->close();
}
