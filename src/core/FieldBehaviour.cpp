#include "core/FieldBehaviour.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace {

bool isEnter(const QEvent *event)
{
    const int key = static_cast<const QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

class Filter : public QObject
{
public:
    Filter(QWidget *field, std::function<bool()> highlight)
        : QObject(field)
        , m_field(field)
        , m_highlight(std::move(highlight))
    {
        // Enter that picks in a list's drop-down comes up on the list itself.
        if (auto *combo = qobject_cast<QComboBox *>(field))
            combo->view()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_field) {
            if (event->type() == QEvent::KeyPress && isEnter(event))
                m_enterDown = true;
            return false;
        }
        QWidget *field = m_field;
        switch (event->type()) {
        case QEvent::FocusIn:
            if (m_highlight && m_highlight())
                field->setStyleSheet(QStringLiteral("background-color: #FFFFC0;"));
            if (auto *edit = qobject_cast<QLineEdit *>(field))
                QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
            break;
        case QEvent::FocusOut:
            if (static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
                m_enterDown = false;
            if (m_highlight)
                field->setStyleSheet(QStringLiteral("background-color: #FFFFFF;"));
            break;
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            auto *key = static_cast<QKeyEvent *>(event);
            if (!isEnter(event))
                break;
            // Enter is swallowed as it goes down and becomes a Tab as it comes up. A release
            // whose press went elsewhere (the Enter that closed a message box, which then put
            // the focus here) stays where it is.
            if (event->type() == QEvent::KeyPress) {
                m_enterDown = true;
            } else if (!key->isAutoRepeat() && m_enterDown) {
                m_enterDown = false;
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
    QWidget *m_field;
    std::function<bool()> m_highlight; // none: never tinted
    bool m_enterDown = false;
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
        const QString text = static_cast<QKeyEvent *>(event)->text();
        // Only typed characters are judged: Backspace, Enter, arrows and shortcuts pass.
        if (text.size() != 1 || !text.at(0).isPrint())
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
}

void acceptOnly(QWidget *field, const QString &allowed)
{
    field->installEventFilter(new CharFilter(field, allowed));
}

} // namespace FieldBehaviour
