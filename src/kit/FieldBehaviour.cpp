#include "kit/FieldBehaviour.h"

#include "platform/TypedBoxes.h"
#include "platform/TypingLimit.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace {

const QColor kTint(0xFF, 0xFF, 0xC0);
const QColor kWhite(Qt::white);

bool isEnter(const QEvent *event)
{
    const int key = static_cast<const QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Which widget took the last Enter press, wherever it went: a release belongs to a field only
// when its press went to that field or to a drop-down of its own (a list's or a date picker's).
class EnterPresses : public QObject
{
public:
    using QObject::QObject;

    static void watch()
    {
        if (!s_watch && QCoreApplication::instance()) {
            s_watch = new EnterPresses(QCoreApplication::instance());
            QCoreApplication::instance()->installEventFilter(s_watch);
        }
    }

    static bool pressedIn(const QWidget *field)
    {
        if (!s_watch)
            return true;
        for (const QWidget *w = s_watch->m_last; w; w = w->parentWidget()) {
            if (w == field)
                return true;
        }
        return false;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A press passed on to the parents ends with the outermost one that saw it.
        if (event->type() == QEvent::KeyPress && isEnter(event) && watched->isWidgetType())
            m_last = static_cast<QWidget *>(watched);
        return false;
    }

private:
    static inline QPointer<EnterPresses> s_watch;
    QPointer<QWidget> m_last;
};

class Filter : public QObject
{
public:
    Filter(QWidget *field, std::function<bool()> highlight)
        : QObject(field)
        , m_highlight(std::move(highlight))
    {
        EnterPresses::watch();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *field = static_cast<QWidget *>(watched);
        switch (event->type()) {
        case QEvent::FocusIn:
            if (m_highlight && m_highlight())
                FieldBehaviour::tint(field, true);
            break;
        case QEvent::FocusOut:
            if (m_highlight)
                FieldBehaviour::tint(field, false);
            break;
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            auto *key = static_cast<QKeyEvent *>(event);
            if (!isEnter(event))
                break;
            // Enter is swallowed as it goes down and becomes a Tab as it comes up. A release
            // whose press went elsewhere (the Enter that closed a message box, which then put
            // the focus here) stays where it is.
            if (event->type() == QEvent::KeyRelease && !key->isAutoRepeat() &&
                EnterPresses::pressedIn(field)) {
                QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
                QCoreApplication::sendEvent(field, &tab);
            }
            return true;
        }
        default:
            break;
        }
        return false;
    }

private:
    std::function<bool()> m_highlight; // none: never tinted
};

class CharFilter : public QObject
{
public:
    CharFilter(QWidget *field, QString allowed)
        : QObject(field)
        , m_allowed(std::move(allowed))
    {
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        // Only typed characters are judged: Backspace, Enter, arrows and shortcuts (Ctrl+V,
        // whatever text a keyboard gives it) pass.
        if (text.size() != 1 || !text.at(0).isPrint() ||
            (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
            return false;
        return !m_allowed.contains(text.at(0));
    }

private:
    QString m_allowed;
};

} // namespace

namespace FieldBehaviour {

void install(QWidget *field, bool highlight)
{
    install(field, highlight ? std::function<bool()>([] { return true; }) : nullptr);
}

void install(QWidget *field, std::function<bool()> highlight)
{
    field->installEventFilter(new Filter(field, std::move(highlight)));
    if (!qobject_cast<QAbstractScrollArea *>(field))
        TypedBoxes::selectOnEntry(field);
}

void acceptOnly(QWidget *field, const QString &allowed)
{
    field->installEventFilter(new CharFilter(field, allowed));
    // A paste or a drop keeps the same characters, and the box says what it left out.
    if (auto *box = qobject_cast<QLineEdit *>(field))
        TypingLimit::acceptOnly(box, allowed);
}

void tint(QWidget *field, bool on)
{
    const QColor &colour = on ? kTint : kWhite;
    QPalette p = field->palette();
    // Text boxes paint on Base, a closed list on Button.
    if (p.color(QPalette::Base) == colour && p.color(QPalette::Button) == colour &&
        field->testAttribute(Qt::WA_SetPalette))
        return;
    p.setColor(QPalette::Base, colour);
    p.setColor(QPalette::Button, colour);
    field->setPalette(p);
}

bool tinted(const QWidget *field)
{
    return field->palette().color(QPalette::Base) == kTint;
}

} // namespace FieldBehaviour
