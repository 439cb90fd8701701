// The card window's printout: what its controls show, handed to the card printout.
#include "cards/CardPhoto.h"
#include "cards/frmAddress.h"
#include "platform/UiServices.h"
#include "printing/CardPrintout.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

// The text7 indices are not in sequence (for example 5, 6, 8, 7, 9), so moving an entry changes
// which position of mainValues it fills.
bool frmAddress::gPrintKartela(const QString &heading)
{
    const auto text = [this](int i) { return m_text7[static_cast<size_t>(i)]->text(); };
    CardPrintout::Card card;
    card.mainValues = {text(0),           text(1),
                       text(2),           text(5),
                       text(6),           text(8),
                       text(7),           text(9),
                       text(20),          m_combo2->currentText(),
                       m_txtDate->text(), text(3),
                       text(4),           text(18),
                       text(19),          text(10),
                       text(21),          text(12),
                       text(11),          text(13),
                       text(14),          m_combo1->currentText(),
                       text(15),          text(16)};
    // The user-defined texts and numbers, then the dates, as far as they are switched on.
    for (size_t i = 0; i < 20; ++i) {
        // Slots 0 to 15 read the text8 boxes and slots 16 to 19 read txtCustDate, so i = 17 reads
        // txtCustDate[1]. A hidden caption label skips its slot, so customFields gets only the
        // shown pairs, each with its caption first.
        if (m_label24[i]->isHidden())
            continue;
        const QString value = i < 16 ? m_text8[i]->text() : m_txtCustDate[i - 16]->text();
        card.customFields.append({m_label24[i]->text(), value});
    }
    // m_picLen, not m_picData, decides whether a photo is printed. Command3_Click sets it to 0
    // when the photo is removed.
    card.hasPhoto = m_picLen != 0;
    if (card.hasPhoto)
        card.photo = CardPhoto::image(m_picData);
    card.notes = m_notes->toPlainText();
    return CardPrintout::gPrintKartela(heading, card);
}

void frmAddress::lblPrint_Click()
{
    // The message appears only when the printout reports success.
    if (gPrintKartela(QStringLiteral("ΣΤΟΙΧΕΙΑ ΚΑΡΤΕΛΑΣ")))
        Ui::msg(QStringLiteral("Η εκτύπωση της καρτέλας ολοκληρώθηκε !"));
}
