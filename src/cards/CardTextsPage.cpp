/*
 * Builds the texts page: six plain-text editors stacked in one place with one visible at a time, a
 * column of six buttons that each bring their own text forward, and a header label that repeats
 * the chosen button's caption. The editors are not kept in members; clear, showText and tabOrder
 * find them again by card column, mapping index 0..5 to text columns 1..6.
 */
#include "cards/CardTextsPage.h"

#include "data/CardFields.h"
#include "kit/FormKit.h"
#include "platform/Fonts.h"
#include "platform/TypedBoxes.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace FormKit;

namespace {

QPlainTextEdit *memo(const CardPage *page, int index)
{
    // The index is 0-based while Cards::text counts from 1, so index 0 is text column 1; the cast
    // relies on that column's control being the editor placed in the constructor.
    return static_cast<QPlainTextEdit *>(page->control(Cards::text(index + 1)));
}

} // namespace

CardTextsPage::CardTextsPage(QWidget *parent)
    : CardPage(parent, QStringLiteral("Frame6"), 4815)
{
    m_lblMemeHeader = label(this, arrayName("lblMemeHeader", 0), QString(), 2040, 120, 8655, 315);
    m_lblMemeHeader->setFont(Fonts::font(QStringLiteral("Tahoma"), 9.75, true));
    for (int i = 0; i < 6; ++i) {
        // All six editors share one rectangle, so only the visible one can be seen.
        auto *t = place(new QPlainTextEdit(this), CardFields::byColumn(Cards::text(i + 1))->control,
                        2040, 480, 8655, 4095);
        t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        TypedBoxes::ctrlTabLeaves(t);
        t->setVisible(i == 0);
        // Buttons step down by 744 units: button 2 stands at top 480 + 1488 = 1968.
        auto *b = button(this, arrayName("cmdMemo", i), QString(), 120, 480 + 744 * i, 1815, 375);
        m_cmdMemo[static_cast<size_t>(i)] = b;
        connect(b, &QPushButton::clicked, this, [this, i] { showText(i); });
    }
    bindControls();
}

void CardTextsPage::clear()
{
    for (int i = 0; i < 6; ++i) {
        memo(this, i)->clear();
        memo(this, i)->hide();
    }
    // Clearing leaves the page as the constructor does, with the first text showing.
    memo(this, 0)->show();
}

void CardTextsPage::applyDefinitions(const CustomFields::Record &defs)
{
    for (int i = 0; i < 6; ++i)
        FormKit::userCaption(m_cmdMemo[static_cast<size_t>(i)],
                             defs.memoCaption[static_cast<size_t>(i)]);
}

void CardTextsPage::showText(int index)
{
    for (int i = 0; i < 6; ++i)
        memo(this, i)->hide();
    memo(this, index)->show();
    // The header takes the button's caption with one leading space added.
    FormKit::userCaption(m_lblMemeHeader,
                         QLatin1Char(' ') +
                             FormKit::captionText(m_cmdMemo[static_cast<size_t>(index)]));
}

QList<QWidget *> CardTextsPage::tabOrder() const
{
    // Editors come before the buttons in the tab order.
    QList<QWidget *> order;
    for (int i = 0; i < 6; ++i)
        order << memo(this, i);
    for (QPushButton *b : m_cmdMemo)
        order << b;
    return order;
}
