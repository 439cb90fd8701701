/*
 * The card's custom-fields tab. It builds 10 text, 6 number, 4 date, 8 yes/no and 4 list fields.
 * Each field is named after its CardFields control so that control(column) finds it, and each has
 * a caption in m_label24 except the check boxes. Label indexes follow the field kinds: 0–9 text,
 * 10–15 number, 16–19 date, 20–23 list. applyDefinitions gives captions and visibility from a
 * CustomFields record. fillLists loads the list choices from the store, and clear resets every
 * field in CardFields::all.
 */
#include "cards/CardCustomPage.h"

#include "cards/CardLists.h"
#include "data/CardFields.h"
#include "kit/FormKit.h"
#include "platform/DateBox.h"
#include "platform/DatePicker.h"
#include "platform/Fonts.h"
#include "platform/GreekLocale.h"
#include "platform/UiServices.h"
#include "session/ErrorBox.h"
#include "session/MainMod.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using namespace FormKit;

namespace {

// Rows are 360 twips apart: rowTop(0) is 240 and rowTop(9) is 3480.
constexpr int rowTop(int row)
{
    return 240 + 360 * row;
}

// The column must be one CardFields knows, since the result is dereferenced unchecked.
QString controlOf(const QString &column)
{
    return CardFields::byColumn(column)->control;
}

QWidget *dividerLine(QWidget *parent, bool vertical, int x, int y, int length)
{
    // A dark line with a white one beside it.
    auto *holder = new QFrame(parent);
    // A sunken frame draws the dark and light pair. It is 3 pixels thick, starting one pixel
    // before the given coordinate.
    holder->setFrameShape(vertical ? QFrame::VLine : QFrame::HLine);
    holder->setFrameShadow(QFrame::Sunken);
    if (vertical)
        holder->setGeometry(Twips::toPx(x) - 1, Twips::toPx(y), 3, Twips::toPx(length));
    else
        holder->setGeometry(Twips::toPx(x), Twips::toPx(y) - 1, Twips::toPx(length), 3);
    return holder;
}

} // namespace

CardCustomPage::CardCustomPage(QWidget *parent)
    : CardPage(parent, QStringLiteral("Frame4"), 5055)
{
    const QFont font = Fonts::font(QStringLiteral("Tahoma"), 9.75);
    // Captions sit 30 twips below their box's top so their text lines up with the box text.
    auto caption = [this, &font](int i, int left, int top, int width) {
        auto *l = label(this, arrayName("Label24", i), QString(), left, top + 30, width);
        l->setFont(font);
        m_label24[static_cast<size_t>(i)] = l;
    };
    auto box = [this, &font](const QString &column, int left, int top, int width) {
        const CardFields::Field &f = *CardFields::byColumn(column);
        QLineEdit *b = textBox(this, f.control, f.maxLength, left, top, width);
        b->setFont(font);
        return b;
    };
    for (int i = 0; i < 10; ++i) {
        caption(i, 120, rowTop(i), 2055);
        // Field numbers are 1-based, while label indexes are 0-based.
        box(Cards::fieldChar(i + 1), 2160, rowTop(i), 3255);
    }
    for (int i = 0; i < 6; ++i) {
        caption(10 + i, 6000, rowTop(i), 2175);
        box(Cards::fieldNum(i + 1), 8280, rowTop(i), 2055)->setAlignment(Qt::AlignRight);
    }
    for (int i = 0; i < 4; ++i) {
        const int top = 2400 + 360 * i;
        caption(16 + i, 6000, top, 2535);
        DateBox *date = dateBox(this, controlOf(Cards::fieldDate(i + 1)),
                                GreekLocale::DateKind::Present, 8640, top, 1425);
        date->setFont(font);
        // Each date box gets its own picker, which applyDefinitions and tabOrder later reach
        // through the box.
        picker(this, arrayName("DTPcustDate", i), date);
    }
    for (int i = 0; i < 8; ++i) {
        const bool even = i % 2 == 0;
        // Check boxes go two to a row: even i on the left at 6000, odd on the right at 8640. For
        // example, i = 5 is on the right at 3960 + 240 × 2 = 4440.
        auto *c = place(new QCheckBox(this), controlOf(Cards::fieldYes(i + 1)), even ? 6000 : 8640,
                        3960 + 240 * (i / 2), even ? 2535 : 2055, 255);
        c->setFont(font);
    }
    for (int i = 0; i < 4; ++i) {
        const bool odd = i % 2 == 1; // lists 2 and 4 stand on the right
        // Lists 1 and 2 stand at 4080, lists 3 and 4 at 4560.
        const int top = i < 2 ? 4080 : 4560;
        caption(20 + i, odd ? 2880 : 120, top, 1095);
        // Room for two lines, centred on the list beside it.
        m_label24[static_cast<size_t>(20 + i)]->setGeometry(
            Twips::rect(odd ? 2880 : 120, top - 60, 1095, 420));
        m_label24[static_cast<size_t>(20 + i)]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        m_label24[static_cast<size_t>(20 + i)]->setWordWrap(true);
        auto *list = place(new QComboBox(this), controlOf(Cards::fieldCombo(i + 1)),
                           odd ? 4080 : 1320, top, 1335, 300);
        list->setEditable(true);
        list->setFont(font);
    }
    // A vertical line at 5700 splits the upper part. One horizontal line at 2340 sets the dates
    // apart on the right, and one full-width line at 3840 sits above the check boxes and lists.
    dividerLine(this, true, 5700, 105, 5040 - 105);
    dividerLine(this, false, 5700, 2340, 10815 - 5700);
    dividerLine(this, false, 0, 3840, 10815);
    bindControls();
}

void CardCustomPage::applyDefinitions(const CustomFields::Record &defs)
{
    auto setCaption = [](QLabel *l, const QString &caption) { FormKit::userCaption(l, caption); };
    auto show = [this](int label, const QString &column, bool shown) {
        m_label24[static_cast<size_t>(label)]->setVisible(shown);
        QWidget *w = control(column);
        w->setVisible(shown);
        // Named as its caption, for messages about the field (and screen readers).
        w->setAccessibleName(FormKit::captionText(m_label24[static_cast<size_t>(label)]));
        // A date's picker is shown and hidden with its box.
        if (auto *date = qobject_cast<DateBox *>(w); date && date->picker())
            date->picker()->setVisible(shown);
    };
    for (int i = 0; i < 10; ++i) {
        setCaption(m_label24[static_cast<size_t>(i)], defs.charCaption[static_cast<size_t>(i)]);
        show(i, Cards::fieldChar(i + 1), defs.charShown[static_cast<size_t>(i)]);
    }
    for (int i = 0; i < 6; ++i) {
        setCaption(m_label24[static_cast<size_t>(10 + i)], defs.numCaption[static_cast<size_t>(i)]);
        show(10 + i, Cards::fieldNum(i + 1), defs.numShown[static_cast<size_t>(i)]);
    }
    for (int i = 0; i < 4; ++i) {
        setCaption(m_label24[static_cast<size_t>(16 + i)],
                   defs.dateCaption[static_cast<size_t>(i)]);
        show(16 + i, Cards::fieldDate(i + 1), defs.dateShown[static_cast<size_t>(i)]);
    }
    for (int i = 0; i < 8; ++i) {
        // Check boxes carry their own caption, since they have no label.
        auto *c = static_cast<QCheckBox *>(control(Cards::fieldYes(i + 1)));
        FormKit::userCaption(c, defs.yesCaption[static_cast<size_t>(i)]);
        c->setAccessibleName(FormKit::captionText(c));
        c->setVisible(defs.yesShown[static_cast<size_t>(i)]);
    }
    for (int i = 0; i < 4; ++i) {
        setCaption(m_label24[static_cast<size_t>(20 + i)],
                   defs.comboCaption[static_cast<size_t>(i)]);
        show(20 + i, Cards::fieldCombo(i + 1), defs.comboShown[static_cast<size_t>(i)]);
    }
}

bool CardCustomPage::fillLists()
{
    // After the first failed read the other lists are not read: each gets only the empty entry,
    // and one error box is shown.
    bool ok = true;
    for (int n = 1; n <= 4; ++n) {
        auto *box = static_cast<QComboBox *>(control(Cards::fieldCombo(n)));
        // A refill keeps what the card on show holds, so an edited card keeps its values.
        const QString value = box->currentText();
        box->clear();
        // The leading empty entry lets the user pick no value.
        box->addItem(QString());
        if (ok) {
            const auto read = CardStore::comboValues(MainMod::gConn(), n);
            if (read.ok()) {
                box->addItems(*read.value);
                CardLists::widenPopupToEntries(box, box->width());
            } else {
                ErrorBox::show(ErrorBox::Situation::Read, read.error);
                ok = false;
            }
        }
        // Choice and text are reset first, so setListText starts from no selection.
        box->setCurrentIndex(-1);
        box->setEditText(QString());
        setListText(box, value);
    }
    return ok;
}

void CardCustomPage::clear()
{
    // Date fields reset to today rather than to empty.
    const QDate today = ui().today();
    for (const CardFields::Field &f : CardFields::all()) {
        QWidget *w = control(f.column);
        if (auto *date = qobject_cast<DateBox *>(w))
            date->setDate(today);
        else if (auto *box = qobject_cast<QLineEdit *>(w))
            box->setText(f.kind == CardFields::Kind::Number ? QStringLiteral("0") : QString());
        else if (auto *check = qobject_cast<QCheckBox *>(w))
            check->setChecked(false);
        else if (auto *list = qobject_cast<QComboBox *>(w)) {
            list->setCurrentIndex(-1);
            list->setEditText(QString());
        }
    }
}

QVector<CardPrintout::Field> CardCustomPage::printed() const
{
    QVector<CardPrintout::Field> fields;
    auto add = [this, &fields](int label, const QString &column) {
        // isHidden checks the explicit hiding set by applyDefinitions, so it works even while the
        // tab is not on show. Check boxes and lists are never printed.
        if (!m_label24[static_cast<size_t>(label)]->isHidden())
            fields.append({m_label24[static_cast<size_t>(label)]->text(), shownText(column)});
    };
    for (int i = 0; i < 10; ++i)
        add(i, Cards::fieldChar(i + 1));
    for (int i = 0; i < 6; ++i)
        add(10 + i, Cards::fieldNum(i + 1));
    for (int i = 0; i < 4; ++i)
        add(16 + i, Cards::fieldDate(i + 1));
    return fields;
}

QList<QWidget *> CardCustomPage::tabOrder() const
{
    QList<QWidget *> order;
    for (int n = 1; n <= 10; ++n)
        order << control(Cards::fieldChar(n));
    for (int n = 1; n <= 4; ++n)
        order << control(Cards::fieldCombo(n));
    for (int n = 1; n <= 6; ++n)
        order << control(Cards::fieldNum(n));
    for (int n = 1; n <= 4; ++n)
        order << control(Cards::fieldDate(n));
    for (int n = 1; n <= 8; ++n)
        order << control(Cards::fieldYes(n));
    // The date pickers come last, after all the fields.
    for (int n = 1; n <= 4; ++n)
        order << static_cast<DateBox *>(control(Cards::fieldDate(n)))->picker();
    return order;
}
