#include "platform/TypedBoxes.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

#include <algorithm>

namespace {

// Set on a control while the focus returns to it (focusReturned).
const char *const kReturning = "kordalinFocusReturning";

bool hasSelection(QWidget *box)
{
    if (auto *c = qobject_cast<QComboBox *>(box))
        box = c->lineEdit();
    if (auto *e = qobject_cast<QLineEdit *>(box))
        return e->hasSelectedText();
    if (auto *p = qobject_cast<QPlainTextEdit *>(box))
        return p->textCursor().hasSelection();
    if (auto *t = qobject_cast<QTextEdit *>(box))
        return t->textCursor().hasSelection();
    return false;
}

// Watches the box for the focus and the keys, and its inner widget (an editable combo's box, a
// text area's viewport) for the click.
class Selector : public QObject
{
public:
    explicit Selector(QWidget *box)
        : QObject(box)
        , m_box(box)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn:
            if (watched == m_box)
                entered(static_cast<QFocusEvent *>(event)->reason());
            break;
        case QEvent::KeyPress:
            // The first key after entering reaches a selected text, whatever the box did with
            // its cursor as the focus came.
            if (m_pending) {
                m_pending = false;
                TypedBoxes::selectAll(m_box);
            }
            m_clicked = false;
            break;
        case QEvent::MouseButtonPress:
            m_pending = false;
            break;
        case QEvent::MouseButtonRelease:
            if (m_clicked) {
                m_clicked = false;
                if (!hasSelection(m_box))
                    TypedBoxes::selectAll(m_box);
            }
            break;
        case QEvent::FocusOut:
            m_pending = false;
            m_clicked = false;
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void entered(Qt::FocusReason reason)
    {
        // The focus coming back to where the user was typing: all stays as it was.
        if (const QWidget *now = QApplication::focusWidget();
            now && now->property(kReturning).toBool())
            return;
        if (reason == Qt::MouseFocusReason) {
            m_clicked = true;
            return;
        }
        TypedBoxes::selectAll(m_box);
        // The box may move its cursor after this (a masked box entered by Tab does), or the
        // window may write its text while the focus comes: the text is selected again before
        // the first key is read, and shown so once the entry is over unless a key came first.
        m_pending = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_pending && m_box->hasFocus())
                    TypedBoxes::selectAll(m_box);
                m_pending = false;
            },
            Qt::QueuedConnection);
    }

    QWidget *m_box;
    bool m_pending = false; // entered, no key typed yet
    bool m_clicked = false; // entered by a click not yet ended
};

const char *const kCtrlTabLeaves = "kordalinCtrlTabLeaves";
const char *const kCtrlTabMoves = "kordalinCtrlTabMoves";

// A text area that keeps Tab, or any control of a window holding one.
bool movesOnCtrlTab(const QObject *watched)
{
    if (!watched->isWidgetType())
        return false;
    if (watched->property(kCtrlTabLeaves).toBool())
        return true;
    for (const QObject *o = watched; o; o = o->parent())
        if (o->property(kCtrlTabMoves).toBool())
            return true;
    return false;
}

bool isCtrlTab(const QEvent *event)
{
    const auto *k = static_cast<const QKeyEvent *>(event);
    return (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) &&
           (k->modifiers() & Qt::ControlModifier);
}

// Ctrl+Tab out of a text area that keeps Tab for itself, heard on the application before any
// other filter there: the main window's area takes Ctrl+Tab on the application to switch
// windows, so the area's own ShortcutOverride, which comes first, puts this filter on top.
class TabOut : public QObject
{
public:
    static TabOut *instance()
    {
        static QPointer<TabOut> one;
        if (!one)
            one = new TabOut(QCoreApplication::instance());
        return one;
    }

    void putOnTop()
    {
        QCoreApplication::instance()->removeEventFilter(this);
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !isCtrlTab(event) ||
            !movesOnCtrlTab(watched))
            return QObject::eventFilter(watched, event);
        if (type == QEvent::KeyPress) {
            const auto *k = static_cast<QKeyEvent *>(event);
            const bool back = k->key() == Qt::Key_Backtab || (k->modifiers() & Qt::ShiftModifier);
            // A plain Tab to the area's parent moves the focus on from the area along the tab
            // order.
            if (QWidget *parent = static_cast<QWidget *>(watched)->parentWidget()) {
                QKeyEvent plain(QEvent::KeyPress, back ? Qt::Key_Backtab : Qt::Key_Tab,
                                back ? Qt::ShiftModifier : Qt::NoModifier);
                QCoreApplication::sendEvent(parent, &plain);
            }
        }
        return true;
    }

private:
    using QObject::QObject;
};

// Sits on the area: claims Ctrl+Tab before any shortcut takes it.
class TabClaim : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ShortcutOverride && isCtrlTab(event)) {
            event->accept();
            TabOut::instance()->putOnTop();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

namespace TypedBoxes {

void ctrlTabMoves(QWidget *window)
{
    if (window->property(kCtrlTabMoves).toBool())
        return;
    const auto widgets = window->findChildren<QWidget *>();
    if (std::none_of(widgets.begin(), widgets.end(),
                     [](const QWidget *w) { return w->property(kCtrlTabLeaves).toBool(); }))
        return;
    window->setProperty(kCtrlTabMoves, true);
    // Claimed as it comes up from any control of the window.
    window->installEventFilter(new TabClaim(window));
}

void ctrlTabLeaves(QWidget *area)
{
    area->setProperty(kCtrlTabLeaves, true);
    area->installEventFilter(new TabClaim(area));
    TabOut::instance()->putOnTop();
}

void selectOnEntry(QWidget *box)
{
    // A text area keeps its cursor: pages of notes selected whole would go at the next key.
    if (qobject_cast<QPlainTextEdit *>(box) || qobject_cast<QTextEdit *>(box))
        return;
    auto *selector = new Selector(box);
    box->installEventFilter(selector);
    if (auto *c = qobject_cast<QComboBox *>(box); c && c->lineEdit())
        c->lineEdit()->installEventFilter(selector);
    else if (auto *area = qobject_cast<QAbstractScrollArea *>(box))
        area->viewport()->installEventFilter(selector);
}

void selectAll(QWidget *box)
{
    if (auto *c = qobject_cast<QComboBox *>(box))
        box = c->lineEdit();
    if (auto *e = qobject_cast<QLineEdit *>(box))
        e->selectAll();
    else if (auto *p = qobject_cast<QPlainTextEdit *>(box))
        p->selectAll();
    else if (auto *t = qobject_cast<QTextEdit *>(box))
        t->selectAll();
}

FocusReturn::FocusReturn(QWidget *control)
    : m_control(control)
{
    if (m_control)
        m_control->setProperty(kReturning, true);
}

FocusReturn::~FocusReturn()
{
    if (m_control)
        m_control->setProperty(kReturning, QVariant());
}

void focusBack(QWidget *box)
{
    box->setFocus(Qt::OtherFocusReason);
    selectAll(box);
}

} // namespace TypedBoxes
