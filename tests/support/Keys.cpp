#include "support/Keys.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace {

QWidget *focusWidget()
{
    QWidget *w = QApplication::focusWidget();
    if (!w)
        QTest::qFail("no widget has the keyboard focus", __FILE__, __LINE__);
    return w;
}

} // namespace

namespace Keys {

void focus(QWidget *control)
{
    if (!control) {
        QTest::qFail("no control to focus", __FILE__, __LINE__);
        return;
    }
    QWidget *window = control->window();
    if (!window->isVisible())
        window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        qWarning("the window did not become active");
    // A click in the middle of the control, on whatever part of it lies there (an editable
    // combo's box, a text area's page): the application gives the focus as for the user's
    // click, and the control sees the press and release.
    const QPoint middle = control->rect().center();
    QWidget *target = control->childAt(middle);
    if (!target)
        target = control;
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(control, middle));
    if (!QApplication::focusWidget() || QApplication::focusWidget()->window() != window)
        QTest::qFail("a click there gives no widget of the window the focus", __FILE__, __LINE__);
}

void type(const QString &text)
{
    for (const QChar c : text) {
        QWidget *w = focusWidget();
        if (!w)
            return;
        if (c.unicode() < 0x80) {
            QTest::keyClick(w, c.toLatin1());
        } else {
            // A letter the test keyboard has no key code for arrives as its text alone.
            QTest::sendKeyEvent(QTest::Press, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

void press(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    if (QWidget *w = focusWidget())
        QTest::keyClick(w, key, modifiers);
}

void typeInto(QWidget *control, const QString &text)
{
    focus(control);
    type(text);
}

} // namespace Keys
