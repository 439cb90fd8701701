#include "callerid/PortList.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

// Enter in the combo's box confirms the typed path. The key is taken here: left to the box, it
// would reach the combo as well and be reported twice.
class ConfirmTyped : public QObject
{
public:
    ConfirmTyped(QComboBox *combo, std::function<void(const QString &)> chosen)
        : QObject(combo)
        , m_combo(combo)
        , m_chosen(std::move(chosen))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return QObject::eventFilter(watched, event);
        const QString typed = m_combo->currentText().trimmed();
        // A typed name of a listed port becomes that entry, so the combo does not report the
        // same choice again when the box loses the focus.
        const int listed = m_combo->findText(typed, Qt::MatchExactly);
        if (listed >= 0)
            m_combo->setCurrentIndex(listed);
        m_chosen(typed);
        return true;
    }

private:
    QComboBox *m_combo;
    std::function<void(const QString &)> m_chosen;
};

} // namespace

namespace PortList {

void setUp(QComboBox *combo, const QStringList &ports,
           const std::function<void(const QString &device)> &chosen)
{
    combo->setEditable(true);
    // A typed path is used as it is, not added to the system's list.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(ports);
    combo->setCurrentIndex(-1);
    combo->clearEditText();
    QObject::connect(combo, &QComboBox::activated, combo,
                     [combo, chosen](int index) { chosen(combo->itemText(index).trimmed()); });
    combo->lineEdit()->installEventFilter(new ConfirmTyped(combo, chosen));
}

void show(QComboBox *combo, const QString &device)
{
    const int listed = combo->findText(device, Qt::MatchExactly);
    combo->setCurrentIndex(listed);
    if (listed < 0)
        combo->setEditText(device);
}

} // namespace PortList
