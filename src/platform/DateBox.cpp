#include "platform/DateBox.h"

#include "platform/DatePicker.h"
#include "platform/GreekLocale.h"
#include "platform/TypedBoxes.h"
#include "platform/UiServices.h"

#include <QApplication>
#include <QFocusEvent>
#include <QRegularExpression>
#include <QTimer>

DateBox::DateBox(QWidget *parent)
    : QLineEdit(parent)
{
    setInputMask(QStringLiteral("00/00/0000;_"));
    TypedBoxes::selectOnEntry(this);
    // A text written by code is the base that the user's changes are judged against.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!isModified())
            m_base = date();
    });
}

DateBox::~DateBox()
{
    if (m_picker)
        m_picker->removeEventFilter(this);
}

void DateBox::setPicker(DatePicker *picker, bool focusBackAfterPick)
{
    if (m_picker) {
        m_picker->removeEventFilter(this);
        disconnect(m_picker, nullptr, this, nullptr);
    }
    m_picker = picker;
    m_focusBackAfterPick = focusBackAfterPick;
    if (!picker)
        return;
    picker->installEventFilter(this);
    connect(picker, &DatePicker::aboutToOpen, this, &DateBox::pickerOpens);
    connect(picker, &DatePicker::dateChanged, this, &DateBox::picked);
}

DatePicker *DateBox::addPicker(const QString &objectName, int widthPx, bool focusBackAfterPick)
{
    auto *p = new DatePicker(parentWidget());
    p->setObjectName(objectName);
    const QRect r = geometry();
    p->setGeometry(r.right() - widthPx + 1, r.top(), widthPx, r.height());
    setTextMargins(0, 0, widthPx, 0);
    setPicker(p, focusBackAfterPick);
    return p;
}

QDate DateBox::parse(const QString &text)
{
    // Every place of the mask filled; the reading itself is the locale's.
    static const QRegularExpression re(QStringLiteral("^\\d{2}/\\d{2}/\\d{4}$"));
    return re.match(text).hasMatch() ? GreekLocale::parseDate(text) : QDate();
}

QDate DateBox::date() const
{
    return parse(displayText());
}

bool DateBox::isEmpty() const
{
    for (const QChar c : text()) {
        if (c.isDigit())
            return false;
    }
    return true;
}

void DateBox::setDate(const QDate &date)
{
    if (!date.isValid()) {
        clear();
        return;
    }
    setText(GreekLocale::date(date));
    if (m_picker)
        m_picker->setDate(date);
}

bool DateBox::acceptable() const
{
    return isValid() || (m_emptyAllowed && isEmpty());
}

void DateBox::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    left(QApplication::focusWidget(), event->reason());
}

bool DateBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_picker) {
        if (event->type() == QEvent::FocusIn) {
            pickerOpens();
        } else if (event->type() == QEvent::FocusOut) {
            // The pair is one control: leaving the picker for another control leaves the box.
            const QWidget *next = QApplication::focusWidget();
            if (next != this)
                left(QApplication::focusWidget(), static_cast<QFocusEvent *>(event)->reason());
        }
    }
    return QLineEdit::eventFilter(watched, event);
}

void DateBox::left(QWidget *newFocus, Qt::FocusReason reason)
{
    // A menu or another window taking the focus for a while is no leaving; nor is a click
    // on the box's own picker, whose calendar is the way to mend a wrong date.
    if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
        return;
    if (newFocus && newFocus == m_picker && reason != Qt::TabFocusReason &&
        reason != Qt::BacktabFocusReason)
        return;
    if (!isEnabled() || !isVisible())
        return;
    if (acceptable()) {
        const QDate d = date();
        if (d.isValid() && m_picker)
            m_picker->setDate(d);
        if (d != m_base) {
            m_base = d;
            emit dateChanged(d);
        }
        return;
    }
    if (!m_keepFocus)
        return;
    ui().beep();
    QTimer::singleShot(0, this, [this] {
        if (isEnabled() && isVisible())
            setFocus(Qt::OtherFocusReason);
    });
}

void DateBox::pickerOpens()
{
    const QDate d = date();
    if (d.isValid() && m_picker)
        m_picker->setDate(d);
}

void DateBox::picked(const QDate &date)
{
    const QDate before = m_base;
    setText(GreekLocale::date(date));
    if (date != before)
        emit dateChanged(date);
    if (m_focusBackAfterPick)
        setFocus(Qt::OtherFocusReason);
}
