#include "core/FieldBehaviour.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace {

class Filter : public QObject
{
public:
    Filter(QWidget *field, std::function<bool()> highlight)
        : QObject(field)
        , m_highlight(std::move(highlight))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *field = static_cast<QWidget *>(watched);
        switch (event->type()) {
        case QEvent::FocusIn:
            if (m_highlight && m_highlight())
                field->setStyleSheet(QStringLiteral("background-color: #FFFFC0;"));
            if (auto *edit = qobject_cast<QLineEdit *>(field))
                QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
            break;
        case QEvent::FocusOut:
            if (m_highlight)
                field->setStyleSheet(QStringLiteral("background-color: #FFFFFF;"));
            break;
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
                break;
            // Enter is swallowed as it goes down and becomes a Tab as it comes up.
            if (event->type() == QEvent::KeyRelease && !key->isAutoRepeat()) {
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
