// The small buttons beside the card's fields: e-mail, web page, photo, category, today. None
// of them writes the database; the photo and the date reach it when the card is saved.

#include "cards/CardPhoto.h"
#include "cards/frmAddress.h"
#include "fields/frmCategory.h"
#include "platform/DatePicker.h"
#include "platform/GreekLocale.h"
#include "platform/SafeUrl.h"
#include "platform/UiServices.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

void frmAddress::connectActions()
{
    connect(m_command5, &QPushButton::clicked, this, &frmAddress::Command5_Click);
    connect(m_command6, &QPushButton::clicked, this, &frmAddress::Command6_Click);
    connect(m_command1, &QPushButton::clicked, this, &frmAddress::Command1_Click);
    connect(m_command3, &QPushButton::clicked, this, &frmAddress::Command3_Click);
    connect(m_command2, &QPushButton::clicked, this, &frmAddress::Command2_Click);
    connect(m_cmdToday, &QPushButton::clicked, this, &frmAddress::cmdToday_Click);
    // Dialling comes with the modem dialler.
    for (QPushButton *b : m_cmdTel)
        b->setEnabled(false);
    m_command2->setEnabled(!restrictedUser());
}

void frmAddress::Command5_Click()
{
    const QString address = m_text7[13]->text();
    if (address.size() > 4)
        SendMail(address);
}

void frmAddress::SendMail(const QString &address)
{
    // Only a plain address becomes a mailto: URL; anything else is refused here.
    const QUrl url = SafeUrl::mail(address);
    if (url.isValid())
        ui().openUrl(url);
    else
        ui().beep();
}

void frmAddress::Command6_Click()
{
    const QString address = m_text7[14]->text();
    if (address.size() <= 3)
        return;
    // http(s) only; a bare host gets "http://", an address that has its scheme keeps it.
    const QUrl url = SafeUrl::web(address);
    if (url.isValid())
        ui().openUrl(url);
    else
        ui().beep();
}

void frmAddress::Command1_Click()
{
    FileDialogOptions opts;
    opts.filter = QStringLiteral("Φωτογραφίες (*.bmp *.jpg *.jpeg *.gif *.png)");
    const QString path = ui().openFile(opts);
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    // A file that is not a picture leaves the photo as it was.
    if (file.error() != QFile::NoError || QImage::fromData(bytes).isNull())
        return;
    m_picData = CardPhoto::toStored(bytes);
    m_picLen = m_picData.size();
    showPhoto();
}

void frmAddress::Command3_Click()
{
    m_image1->clear();
    m_picData.clear();
    m_picLen = 0;
}

void frmAddress::Command2_Click()
{
    if (restrictedUser())
        return;
    frmCategory::bringForward();
}

void frmAddress::cmdToday_Click()
{
    const QDate today = ui().today();
    m_txtLast->setText(GreekLocale::date(today));
    m_dtpLast->setDate(today);
}
