/*
 * Implements what every card tab page shares. bindControls pairs each child whose object name
 * appears in the field table with that field. load, save and setLocked then walk those pairs and
 * branch on the control's widget type. load writes over whatever the previous card left, changing
 * only what differs. save puts a column's text into the form's typed slot when the form has one,
 * and otherwise passes a value to the field's assign. bindControls must run after the page has
 * built its controls, or nothing is bound and the loops do nothing.
 */
#include "cards/CardPage.h"

#include "data/CardFields.h"
#include "data/SqlValue.h"
#include "kit/FormKit.h"
#include "platform/DateBox.h"
#include "platform/DatePicker.h"
#include "platform/GreekLocale.h"
#include "platform/Twips.h"
#include "platform/UiServices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

using CardFields::Kind;

CardPage::CardPage(QWidget *parent, const QString &name, int heightTwips)
    : QFrame(parent)
{
    setObjectName(name);
    setGeometry(Twips::rect(390, 1900, 10815, heightTwips));
    FormKit::pageOfItsOwn(this);
}

QString CardPage::man()
{
    return QStringLiteral("Άνδρας");
}

QString CardPage::woman()
{
    return QStringLiteral("Γυναίκα");
}

void CardPage::selectEntry(QComboBox *box, const QString &text)
{
    // Exact, case-sensitive match. A miss returns -1, which selects entry 0, so a text that is no
    // longer listed shows the empty first entry.
    const int i = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    box->setCurrentIndex(i < 0 ? 0 : i);
}

void CardPage::setListText(QComboBox *box, const QString &text)
{
    // The cursor goes to 0 so that a text longer than the box shows its start rather than its end.
    if (box->currentText() != text)
        box->setEditText(text);
    if (QLineEdit *edit = box->lineEdit())
        edit->setCursorPosition(0);
}

void CardPage::bindControls()
{
    // Fields with no control name are skipped, and so are names this page has no child for. Each
    // page therefore binds only its own controls. A second call would add every pair to m_fields
    // again.
    for (const CardFields::Field &f : CardFields::all()) {
        if (f.control.isEmpty())
            continue;
        if (auto *w = findChild<QWidget *>(f.control)) {
            m_bound.insert(f.column, w);
            m_fields.emplace_back(&f, w);
        }
    }
}

QWidget *CardPage::control(const QString &column) const
{
    return m_bound.value(column);
}

QString CardPage::shownText(const QString &column) const
{
    QWidget *w = control(column);
    if (auto *box = qobject_cast<QLineEdit *>(w))
        return box->text();
    if (auto *area = qobject_cast<QPlainTextEdit *>(w))
        return area->toPlainText();
    if (auto *list = qobject_cast<QComboBox *>(w))
        return list->currentText();
    // Check boxes, and columns this page does not bind, give "".
    return {};
}

QList<QWidget *> CardPage::textControls() const
{
    QList<QWidget *> boxes;
    for (const auto &[f, w] : m_fields) {
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QPlainTextEdit *>(w))
            boxes << w;
    }
    return boxes;
}

QDate CardPage::clearedDate(const QString &) const
{
    // Today here; a page can override this per column for a different placeholder.
    return ui().today();
}

void CardPage::setShown(QLineEdit *box, const QString &text)
{
    if (box->text() != text)
        box->setText(text);
}

void CardPage::setShown(DateBox *box, const QDate &date)
{
    // The picker beside the box follows its date.
    if (box->text() != GreekLocale::date(date) || (box->picker() && box->picker()->date() != date))
        box->setDate(date);
}

void CardPage::load(const CardStore::Card &card)
{
    // Fields are set over what the last card left (clear() is not called between cards), and
    // a field that already shows its text is left alone, so only what changed is repainted.
    for (const auto &[field, w] : m_fields) {
        const CardFields::Field &f = *field;
        const QString &c = f.column;
        // The column's value from the record read; it may be a Null QVariant.
        const QVariant v = f.value(card.fields);
        // DateBox is tested before QLineEdit because a DateBox is also a QLineEdit, as setLocked
        // shows. In the other order, dates would be shown as plain text.
        if (auto *date = qobject_cast<DateBox *>(w)) {
            // A Null date shows what clear() puts there (today, or the birth placeholder).
            const QDate d = SqlValue::toDate(v);
            setShown(date, d.isValid() ? d : clearedDate(c));
        } else if (auto *box = qobject_cast<QLineEdit *>(w)) {
            switch (f.kind) {
            case Kind::Number:
                // A double goes through plainNumber; anything else shows as an integer, so a Null
                // value shows "0".
                setShown(box, v.typeId() == QMetaType::Double
                                  ? GreekLocale::plainNumber(v.toDouble())
                                  : QString::number(v.toLongLong()));
                break;
            case Kind::Amount:
                // A Null amount shows the "0" of clear(), not "0,00".
                setShown(box, card.amountIsNull ? QStringLiteral("0")
                                                : GreekLocale::amount(v.toDouble()));
                break;
            default:
                // Text columns: a Null value shows "".
                setShown(box, v.toString());
                break;
            }
        } else if (auto *area = qobject_cast<QPlainTextEdit *>(w)) {
            if (const QString t = v.toString(); area->toPlainText() != t)
                area->setPlainText(t);
        } else if (auto *check = qobject_cast<QCheckBox *>(w)) {
            // A Null value unchecks the box.
            check->setChecked(v.toBool());
        } else if (auto *list = qobject_cast<QComboBox *>(w)) {
            // For YesNo lists, true selects man(); false or Null selects woman().
            if (f.kind == Kind::YesNo)
                list->setCurrentIndex(list->findText(v.toBool() ? man() : woman()));
            else if (list->isEditable())
                setListText(list, v.toString());
            else
                // A Null category, or one that is gone, shows the empty entry.
                selectEntry(list, c == Cards::Category ? card.categoryDescription : v.toString());
        }
    }
}

void CardPage::save(CardEditor::Form &form) const
{
    for (const auto &[field, w] : m_fields) {
        const CardFields::Field &f = *field;
        const QString &c = f.column;
        // Columns the table marks as never saved are not read back at all.
        if (f.saved == CardFields::Saved::Never)
            continue;
        auto *list = qobject_cast<QComboBox *>(w);
        // When the form keeps the column as typed text, a box gives its displayText and a list
        // gives its current text. Any other control leaves the slot untouched, and the value path
        // is skipped.
        if (QString *typed = form.typed(c)) {
            if (auto *box = qobject_cast<QLineEdit *>(w))
                *typed = box->displayText();
            else if (list)
                // The empty first entry is no choice.
                *typed = list->currentIndex() > 0 ? list->currentText() : QString();
            continue;
        }
        QVariant v;
        if (auto *box = qobject_cast<QLineEdit *>(w))
            v = box->text();
        else if (auto *area = qobject_cast<QPlainTextEdit *>(w))
            v = area->toPlainText();
        else if (auto *check = qobject_cast<QCheckBox *>(w))
            v = check->isChecked();
        else if (list && f.kind == Kind::YesNo)
            v = list->currentText() == man();
        else if (list)
            v = list->currentText();
        // assign converts and stores the value into the form's card.
        f.assign(form.card, v);
    }
}

void CardPage::setLocked(bool locked)
{
    // Texts stay selectable while locked; the rest is disabled.
    for (const auto &[f, w] : m_fields) {
        // A DateBox, being a QLineEdit, is excluded here and gets disabled instead of made
        // read-only, along with its picker below.
        auto *box = qobject_cast<QLineEdit *>(w);
        if (box && !qobject_cast<DateBox *>(w))
            box->setReadOnly(locked);
        else if (auto *area = qobject_cast<QPlainTextEdit *>(w))
            area->setReadOnly(locked);
        else
            w->setEnabled(!locked);
        if (auto *date = qobject_cast<DateBox *>(w); date && date->picker())
            date->picker()->setEnabled(!locked);
    }
}
