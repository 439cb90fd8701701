#include "callerid/PortList.h"

#include "callerid/SerialSystem.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace {

// A typed path is confirmed with Enter (keypad Enter too) or by leaving the box with Tab or a
// click. The keys arrive at the combo, the focus widget, which hands them to its box by a direct
// call, so they are heard on the combo. Enter is taken here: left to the combo, it would report a
// listed name a second time.
class ConfirmTyped : public QObject
{
public:
    ConfirmTyped(QComboBox *combo, std::function<void(const QString &)> chosen)
        : QObject(combo)
        , m_combo(combo)
        , m_chosen(std::move(chosen))
    {
        setObjectName(name());
        QObject::connect(combo, &QComboBox::activated, this,
                         [this](int index) { report(m_combo->itemText(index).trimmed()); });
    }

    static QString name() { return QStringLiteral("confirmTyped"); }
    // The path the combo shows now counts as heard: leaving the box with it asks nothing.
    void shown() { m_reported = m_combo->currentText().trimmed(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                confirm(true);
                return true;
            }
            // Heard even where the window has nothing else for the Tab to go to.
            if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
                confirm(false);
        } else if (event->type() == QEvent::FocusOut &&
                   static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason) {
            // Not the combo's own list, nor a message taking the focus for a while.
            confirm(false);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Enter asks again for the same path; leaving the box asks only for a path not yet heard.
    void confirm(bool again)
    {
        const QString typed = m_combo->currentText().trimmed();
        if (typed.isEmpty() || (!again && typed == m_reported))
            return;
        // A typed name of a listed port becomes that entry, so the combo does not report the
        // same choice again.
        const int listed = m_combo->findText(typed, Qt::MatchExactly);
        if (listed >= 0 && listed != m_combo->currentIndex())
            m_combo->setCurrentIndex(listed);
        report(typed);
    }

    void report(const QString &device)
    {
        m_reported = device;
        m_chosen(device);
    }

    QComboBox *m_combo;
    std::function<void(const QString &)> m_chosen;
    QString m_reported;
};

// The combo's box: a path wider than the box shows its start and its end with "…" between
// while the box is not typed in (the whole path stands in the combo's tool tip).
class PathBox : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        const QRect room = contentsRect().marginsRemoved(textMargins()).adjusted(2, 0, -2, 0);
        if (hasFocus() || fontMetrics().horizontalAdvance(text()) <= room.width()) {
            QLineEdit::paintEvent(event);
            return;
        }
        QPainter p(this);
        QStyleOptionFrame panel;
        initStyleOption(&panel);
        style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &p, this);
        p.setPen(
            palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
        p.drawText(room, Qt::AlignLeft | Qt::AlignVCenter,
                   fontMetrics().elidedText(text(), Qt::ElideMiddle, room.width()));
    }
};

} // namespace

namespace PortList {

void setUp(QComboBox *combo, const QStringList &ports,
           const std::function<void(const QString &device)> &chosen)
{
    combo->setLineEdit(new PathBox(combo));
    // A typed path is used as it is, not added to the system's list.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(ports);
    combo->setCurrentIndex(-1);
    combo->clearEditText();
    combo->installEventFilter(new ConfirmTyped(combo, chosen));
    QObject::connect(combo, &QComboBox::currentTextChanged, combo,
                     [combo](const QString &text) { combo->setToolTip(text); });
    int widest = 0;
    for (const QString &port : ports)
        widest = std::max(widest, combo->view()->fontMetrics().horizontalAdvance(port));
    combo->view()->setMinimumWidth(widest + 40);
}

QString missing(const QString &device)
{
    if (device.isEmpty() || serialSystem().deviceExists(device))
        return {};
    return QStringLiteral("Η θύρα «%1» δεν υπάρχει.").arg(device);
}

void say(QLabel *line, const QString &text)
{
    // A long path breaks after its separators, as words do at blanks.
    QString shown = text;
    for (const QChar c : {u'/', u'-', u'_'})
        shown.replace(c, QString(c) + QChar(0x200B));
    line->setWordWrap(true);
    line->setText(shown);
    const int grow = line->heightForWidth(line->width()) - line->height();
    if (grow <= 0)
        return;
    QWidget *window = line->parentWidget();
    const int below = line->geometry().bottom();
    for (QWidget *w : window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (w != line && w->y() > below)
            w->move(w->x(), w->y() + grow);
    line->resize(line->width(), line->height() + grow);
    window->setFixedHeight(window->height() + grow);
}

void show(QComboBox *combo, const QString &device)
{
    const int listed = combo->findText(device, Qt::MatchExactly);
    combo->setCurrentIndex(listed);
    if (listed < 0)
        combo->setEditText(device);
    if (auto *confirm =
            combo->findChild<QObject *>(ConfirmTyped::name(), Qt::FindDirectChildrenOnly))
        static_cast<ConfirmTyped *>(confirm)->shown();
}

} // namespace PortList
