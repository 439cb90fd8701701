#include "platform/DateBox.h"

#include "platform/DatePicker.h"
#include "platform/GreekLocale.h"
#include "platform/TypedBoxes.h"
#include "platform/UiServices.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

namespace {

// The first place of the day, month and year parts in "dd/mm/yyyy".
constexpr int kParts[3] = {0, 3, 6};

bool isSeparator(const QString &typed)
{
    return typed.size() == 1 && (typed == QLatin1String("/") || typed == QLatin1String(".") ||
                                 typed == QLatin1String("-") || typed == QLatin1String(" "));
}

} // namespace

DateBox::DateBox(GreekLocale::DateKind kind, QWidget *parent)
    : QLineEdit(parent)
    , m_kind(kind)
{
    setInputMask(QStringLiteral("00/00/0000;_"));
    TypedBoxes::selectOnEntry(this);
    // A text written by code is the base that the user's changes are judged against.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!m_rewriting && !isModified())
            m_base = date();
    });
}

DateBox::~DateBox() = default;

void DateBox::setPicker(DatePicker *picker)
{
    if (m_picker)
        disconnect(m_picker, nullptr, this, nullptr);
    m_picker = picker;
    if (!picker)
        return;
    // Reached by its key from the box, so Tab and Enter go from box to box.
    picker->setFocusPolicy(Qt::NoFocus);
    connect(picker, &DatePicker::aboutToOpen, this, &DateBox::pickerOpens);
    connect(picker, &DatePicker::dateChanged, this, &DateBox::picked);
    // The calendar closed by Escape leaves the keys nowhere: they come back to the box.
    connect(picker->menu(), &QMenu::aboutToHide, this, [this] {
        QTimer::singleShot(0, this, [this] {
            if (QApplication::focusWidget() || !isEnabled() || !isVisible())
                return;
            if (!window()->isActiveWindow())
                window()->activateWindow();
            setFocus(Qt::OtherFocusReason);
        });
    });
}

DatePicker *DateBox::addPicker(const QString &objectName, int widthPx)
{
    auto *p = new DatePicker(parentWidget());
    p->setObjectName(objectName);
    const QRect r = geometry();
    p->setGeometry(r.right() - widthPx + 1, r.top(), widthPx, r.height());
    setTextMargins(0, 0, widthPx, 0);
    setPicker(p);
    return p;
}

QDate DateBox::parse(const QString &text, GreekLocale::DateKind kind)
{
    return GreekLocale::typedDate(
        text, [] { return ui().today().year(); }, kind);
}

QDate DateBox::date() const
{
    return parse(displayText(), m_kind);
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
    left(event->reason());
}

void DateBox::keyPressEvent(QKeyEvent *event)
{
    const bool alt = event->modifiers() & Qt::AltModifier;
    if (m_picker && m_picker->isEnabled() &&
        (event->key() == Qt::Key_F4 || (alt && event->key() == Qt::Key_Down))) {
        // The calendar runs its own loop: dropped once this key has been handled.
        QPointer<DatePicker> picker = m_picker;
        QTimer::singleShot(0, this, [picker] {
            if (picker)
                picker->openCalendar();
        });
        return;
    }
    if (!isReadOnly() && event->matches(QKeySequence::Paste) && pasteDate())
        return;
    if (!isReadOnly() && isSeparator(event->text()) &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        separatorTyped();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DateBox::mouseReleaseEvent(QMouseEvent *event)
{
    QLineEdit::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && !hasSelectedText())
        selectAll();
}

void DateBox::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    // The menu's paste takes a date as the keys' paste does.
    for (QAction *a : menu->actions()) {
        if (a->objectName() == QLatin1String("edit-paste")) {
            disconnect(a, &QAction::triggered, nullptr, nullptr);
            connect(a, &QAction::triggered, this, [this] {
                if (!pasteDate())
                    paste();
            });
        }
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void DateBox::separatorTyped()
{
    if (hasSelectedText())
        return;
    const QString shown = displayText();
    const int at = cursorPosition();
    for (int part = 0; part < 2; ++part) {
        const int first = kParts[part];
        if (at == first + 1 && shown.at(first).isDigit() && !shown.at(first + 1).isDigit()) {
            // "5/" is the fifth: written "05" and on to the next part.
            QString text = shown;
            text[first + 1] = text.at(first);
            text[first] = QLatin1Char('0');
            rewrite(text, kParts[part + 1]);
            return;
        }
        if (at == first + 2) {
            setCursorPosition(kParts[part + 1]);
            return;
        }
    }
    // Elsewhere a separator has nothing to end: it is taken as typed and changes nothing.
}

bool DateBox::pasteDate()
{
    const QDate d = parse(QApplication::clipboard()->text(), m_kind);
    if (!d.isValid())
        return false;
    rewrite(GreekLocale::date(d), displayText().size());
    return true;
}

void DateBox::rewrite(const QString &text, int cursor)
{
    m_rewriting = true;
    setText(text);
    setModified(true);
    m_rewriting = false;
    setCursorPosition(cursor);
}

void DateBox::left(Qt::FocusReason reason)
{
    // A menu (the picker's calendar among them) or another window taking the focus for a
    // while is no leaving.
    if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
        return;
    if (!isEnabled() || !isVisible())
        return;
    if (acceptable()) {
        const QDate d = date();
        // A date read from a short form is shown whole.
        if (d.isValid() && displayText() != GreekLocale::date(d))
            rewrite(GreekLocale::date(d), 0);
        if (d.isValid() && m_picker)
            m_picker->setDate(d);
        if (d != m_base) {
            m_base = d;
            emit dateChanged(d);
        }
        return;
    }
    if (!m_keepFocus || m_refusing)
        return;
    // Said once the focus has settled; the box then takes it back, its text selected.
    m_refusing = true;
    QTimer::singleShot(0, this, [this] {
        if (isEnabled() && isVisible() && !acceptable()) {
            Ui::msg(GreekLocale::typedDateForm(), MsgButtons::Ok, MsgIcon::Exclamation);
            TypedBoxes::focusBack(this);
        }
        m_refusing = false;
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
    // Once the calendar has gone and its window is back in front.
    QTimer::singleShot(0, this, [this] {
        if (!isEnabled() || !isVisible())
            return;
        if (!window()->isActiveWindow())
            window()->activateWindow();
        setFocus(Qt::OtherFocusReason);
    });
}
