/*
 * Builds the pair of period date boxes on the parent window, links each box to a drop-down picker
 * set over its right end, and chains the tab order through both boxes and both pickers. An event
 * filter on the two boxes turns a plain Enter into Tab, so leaving a box by Enter goes through the
 * same date check as leaving it by Tab.
 */
#include "kit/PeriodBoxes.h"

#include "kit/FormKit.h"
#include "platform/DateBox.h"
#include "platform/DatePicker.h"
#include "platform/Fonts.h"
#include "platform/GreekLocale.h"
#include "platform/UiServices.h"

#include <QCoreApplication>
#include <QKeyEvent>

PeriodBoxes::PeriodBoxes(QWidget *parent, int fromLeft, int toLeft, int top)
    : QObject(parent)
{
    setObjectName(QStringLiteral("PeriodBoxes"));
    const QFont face = Fonts::font(QStringLiteral("Tahoma"), 9.75);
    m_from = FormKit::dateBox(parent, QStringLiteral("txtFrom"), GreekLocale::DateKind::Present,
                              fromLeft, top, 1425);
    m_from->setFont(face);
    // Each box is 1425 twips wide and its picker starts 1380 in, so the 315-wide picker covers the
    // box's last 45 twips and runs 270 past it.
    auto *fromPicker = FormKit::place(new DatePicker(parent), QStringLiteral("DTPcustDate_0"),
                                      fromLeft + 1380, top, 315, 300);
    m_from->setPicker(fromPicker);
    m_to = FormKit::dateBox(parent, QStringLiteral("txtTo"), GreekLocale::DateKind::Present, toLeft,
                            top, 1425);
    m_to->setFont(face);
    auto *toPicker = FormKit::place(new DatePicker(parent), QStringLiteral("DTPcustDate_1"),
                                    toLeft + 1380, top, 315, 300);
    m_to->setPicker(toPicker);
    // The picker stands over the box's right end.
    fromPicker->raise();
    toPicker->raise();
    // The chain is From, its picker, To, the To picker, so each picker comes straight after its
    // own box.
    QWidget::setTabOrder(m_from, fromPicker);
    QWidget::setTabOrder(fromPicker, m_to);
    QWidget::setTabOrder(m_to, toPicker);
    // Installed on the boxes, so Enter is caught before the box itself sees it.
    m_from->installEventFilter(this);
    m_to->installEventFilter(this);
}

DatePicker *PeriodBoxes::fromPicker() const
{
    return m_from->picker();
}

DatePicker *PeriodBoxes::toPicker() const
{
    return m_to->picker();
}

void PeriodBoxes::setPeriod(const QDate &from, const QDate &to)
{
    m_from->setDate(from);
    m_to->setDate(to);
}

QDate PeriodBoxes::from() const
{
    return m_from->date();
}

QDate PeriodBoxes::to() const
{
    return m_to->date();
}

bool PeriodBoxes::valid() const
{
    return from().isValid() && to().isValid();
}

bool PeriodBoxes::sayIfReversed(const QDate &from, const QDate &to)
{
    // Equal dates or a null date give false. Example: From 10/03 and To 01/03 make the message
    // show "from 01/03 to 10/03", with %1 as To and %2 as From.
    if (!from.isValid() || !to.isValid() || !(to < from))
        return false;
    Ui::msg(QStringLiteral("Η ημερομηνία «Έως» (%1) είναι πριν από την «Από» (%2).\n"
                           "Εμφανίζεται η περίοδος από %1 έως %2.")
                .arg(GreekLocale::date(to), GreekLocale::date(from)),
            MsgButtons::Ok, MsgIcon::Information);
    return true;
}

QString PeriodBoxes::fromText() const
{
    return m_from->displayText();
}

QString PeriodBoxes::toText() const
{
    return m_to->displayText();
}

bool PeriodBoxes::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && (watched == m_from || watched == m_to)) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Ctrl+Enter and Alt+Enter go through to the box; Shift+Enter still becomes a plain
        // forward Tab.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // As Tab: a box holding no date is refused as it is left and keeps the focus.
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QCoreApplication::sendEvent(watched, &tab);
            // Returning true swallows the Enter, so the box never handles it.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
