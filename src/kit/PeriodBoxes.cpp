#include "kit/PeriodBoxes.h"

#include "kit/FormKit.h"
#include "platform/DateBox.h"
#include "platform/DatePicker.h"
#include "platform/Fonts.h"
#include "platform/UiServices.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

PeriodBoxes::PeriodBoxes(QWidget *parent, int fromLeft, int toLeft, int top)
    : QObject(parent)
{
    setObjectName(QStringLiteral("PeriodBoxes"));
    const QFont face = Fonts::font(QStringLiteral("Tahoma"), 9.75);
    m_from = FormKit::dateBox(parent, QStringLiteral("txtFrom"), fromLeft, top, 1425);
    m_from->setFont(face);
    auto *fromPicker = FormKit::place(new DatePicker(parent), QStringLiteral("DTPcustDate_0"),
                                      fromLeft + 1380, top, 315, 300);
    m_from->setPicker(fromPicker, true);
    m_to = FormKit::dateBox(parent, QStringLiteral("txtTo"), toLeft, top, 1425);
    m_to->setFont(face);
    auto *toPicker = FormKit::place(new DatePicker(parent), QStringLiteral("DTPcustDate_1"),
                                    toLeft + 1380, top, 315, 300);
    m_to->setPicker(toPicker, true);
    // The picker stands over the box's right end.
    fromPicker->raise();
    toPicker->raise();
    QWidget::setTabOrder(m_from, fromPicker);
    QWidget::setTabOrder(fromPicker, m_to);
    QWidget::setTabOrder(m_to, toPicker);
    for (QObject *o : {static_cast<QObject *>(m_from), static_cast<QObject *>(m_to),
                       static_cast<QObject *>(fromPicker), static_cast<QObject *>(toPicker)})
        o->installEventFilter(this);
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

QString PeriodBoxes::fromText() const
{
    return m_from->displayText();
}

QString PeriodBoxes::toText() const
{
    return m_to->displayText();
}

DateBox *PeriodBoxes::boxOf(QObject *picker) const
{
    if (picker == m_from->picker())
        return m_from;
    if (picker == m_to->picker())
        return m_to;
    return nullptr;
}

bool PeriodBoxes::eventFilter(QObject *watched, QEvent *event)
{
    const bool isBox = watched == m_from || watched == m_to;
    DateBox *owner = boxOf(watched);
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (isBox && enter) {
            // As Tab would: a box holding no date beeps and keeps the focus.
            auto *box = static_cast<DateBox *>(watched);
            box->picker()->setFocus(Qt::TabFocusReason);
            return true;
        }
        if (owner && (enter || key->key() == Qt::Key_Space || key->key() == Qt::Key_F4 ||
                      (key->key() == Qt::Key_Down && (key->modifiers() & Qt::AltModifier)))) {
            // The calendar runs its own loop: drop it once this key has been handled.
            QPointer<DatePicker> picker = owner->picker();
            QTimer::singleShot(0, this, [picker] {
                if (picker)
                    picker->openCalendar();
            });
            return true;
        }
    } else if (owner && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // The keyboard goes on past the pair; a calendar dropping down or another window is
        // no leaving; anything else brings the focus back into the box.
        if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason &&
            reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            QPointer<DateBox> box = owner;
            QTimer::singleShot(0, this, [box] {
                if (box && box->isEnabled() && box->isVisible())
                    box->setFocus(Qt::OtherFocusReason);
            });
        }
    }
    return QObject::eventFilter(watched, event);
}
