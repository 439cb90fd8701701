#include "callerid/PortList.h"

#include <QComboBox>
#include <QLineEdit>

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
    QObject::connect(combo->lineEdit(), &QLineEdit::returnPressed, combo, [combo, chosen] {
        const QString typed = combo->currentText().trimmed();
        // A typed name of a listed port becomes that entry, so the combo does not report the
        // same choice again as the edit ends.
        const int listed = combo->findText(typed, Qt::MatchExactly);
        if (listed >= 0)
            combo->setCurrentIndex(listed);
        chosen(typed);
    });
}

void show(QComboBox *combo, const QString &device)
{
    const int listed = combo->findText(device, Qt::MatchExactly);
    combo->setCurrentIndex(listed);
    if (listed < 0)
        combo->setEditText(device);
}

} // namespace PortList
