#include "cards/CardNotesPage.h"

#include "cards/CardPhoto.h"
#include "data/CardFields.h"
#include "kit/FormKit.h"
#include "platform/Fonts.h"
#include "platform/OutsideFile.h"
#include "platform/TypedBoxes.h"
#include "platform/UiServices.h"
#include "session/MainMod.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>

using namespace FormKit;

namespace {

// A push button whose caption breaks onto a second line when one line is too narrow for it.
class WrappingButton : public QPushButton
{
public:
    WrappingButton(const QString &caption, QWidget *parent)
        : QPushButton(caption, parent)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QStylePainter p(this);
        QStyleOptionButton opt;
        initStyleOption(&opt);
        opt.text.clear();
        p.drawControl(QStyle::CE_PushButton, opt);
        p.drawItemText(rect().adjusted(4, 2, -4, -2), Qt::AlignCenter | Qt::TextWordWrap, palette(),
                       isEnabled(), text(), QPalette::ButtonText);
    }
};

} // namespace

CardNotesPage::CardNotesPage(QWidget *parent)
    : CardPage(parent, QStringLiteral("Frame1"), 4815)
{
    auto *notes = place(new QPlainTextEdit(this), CardFields::byColumn(Cards::Notes)->control, 120,
                        120, 6480, 4575);
    notes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TypedBoxes::ctrlTabLeaves(notes);
    m_image1 = place(new QLabel(this), QStringLiteral("Image1"), 6720, 120, 3975, 3735);
    m_image1->setAlignment(Qt::AlignCenter);
    m_image1->setFrameShape(QFrame::Box);
    const QFont small = Fonts::font(QStringLiteral("Tahoma"), 8.25);
    // The stand-in face is too wide for one line at this size: the captions wrap instead.
    m_command1 = place(new WrappingButton(QStringLiteral("Εισαγωγή Φωτογραφίας"), this),
                       QStringLiteral("Command1"), 6720, 3960, 1695, 495);
    m_command3 = place(new WrappingButton(QStringLiteral("Διαγραφή Φωτογραφίας"), this),
                       QStringLiteral("Command3"), 8880, 3960, 1695, 495);
    for (QPushButton *b : {m_command1, m_command3}) {
        b->setFont(small);
        b->setStyleSheet(QStringLiteral("background: #c0c0c0;"));
    }
    connect(m_command1, &QPushButton::clicked, this, [this] { choosePhoto(); });
    connect(m_command3, &QPushButton::clicked, this, [this] {
        hidePhoto();
        m_picData.clear();
        m_picLen = 0;
    });
    bindControls();
}

void CardNotesPage::load(const CardStore::Card &card)
{
    CardPage::load(card);
    // The stored bytes are kept even when the picture is not drawn, so a later save never
    // puts an empty photo over the stored one.
    m_picData = card.fields.photo;
    m_picLen = card.fields.photo.size();
}

void CardNotesPage::clear()
{
    static_cast<QPlainTextEdit *>(control(Cards::Notes))->clear();
    m_picData.clear();
    m_picLen = 0;
    hidePhoto();
}

void CardNotesPage::setLocked(bool locked)
{
    CardPage::setLocked(locked);
    m_command1->setEnabled(!locked);
    m_command3->setEnabled(!locked);
}

void CardNotesPage::save(CardEditor::Form &form) const
{
    CardPage::save(form);
    form.card.photo = m_picData;
}

void CardNotesPage::showPhoto()
{
    // A card stepped through on another page does not wait for its photo to be decoded and
    // scaled (a millisecond or more).
    if (isVisible()) {
        drawPhoto();
    } else {
        m_image1->clear();
        m_photoDue = true;
    }
}

void CardNotesPage::showEvent(QShowEvent *event)
{
    CardPage::showEvent(event);
    if (m_photoDue)
        drawPhoto();
}

void CardNotesPage::drawPhoto()
{
    m_photoDue = false;
    // A picture that cannot be read shows as none; its bytes stay as they were read, so a
    // later save keeps them.
    const QImage img = CardPhoto::image(m_picData);
    if (img.isNull()) {
        m_image1->clear();
        return;
    }
    m_image1->setPixmap(QPixmap::fromImage(img).scaled(
        m_image1->contentsRect().size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void CardNotesPage::hidePhoto()
{
    m_photoDue = false;
    m_image1->clear();
}

void CardNotesPage::choosePhoto()
{
    FileDialogOptions opts;
    opts.filter = QStringLiteral("Φωτογραφίες (*.bmp *.jpg *.jpeg *.gif *.png)");
    const QString path = ui().openFile(opts);
    if (path.isEmpty())
        return;
    // A file that is not a picture (or a FIFO, never waited on) leaves the photo as it was, and
    // is said.
    const OutsideFile::Bytes got = OutsideFile::picture(path);
    if (!got.why.isEmpty()) {
        Ui::msg(QDir::toNativeSeparators(path) + QStringLiteral(": ") + got.why, MsgButtons::Ok,
                MsgIcon::Exclamation, MainMod::AppName);
        return;
    }
    m_picData = CardPhoto::toStored(got.bytes);
    m_picLen = m_picData.size();
    showPhoto();
}

QList<QWidget *> CardNotesPage::tabOrder() const
{
    return {control(Cards::Notes), m_command1, m_command3};
}
