#include "core/FieldBehaviour.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

namespace {

class Filter : public QObject
{
public:
    Filter(QWidget *field, bool highlight)
        : QObject(field)
        , m_highlight(highlight)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *field = static_cast<QWidget *>(watched);
        switch (event->type()) {
        case QEvent::FocusIn:
            if (m_highlight)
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
    bool m_highlight;
};

} // namespace

namespace FieldBehaviour {

void install(QWidget *field, bool highlight)
{
    field->installEventFilter(new Filter(field, highlight));
}

} // namespace FieldBehaviour
