/*
 * Builds and drives the user selector: fill lists an empty entry, the admin name and the stored
 * users, then shows and enables the selector; fillOnce calls fill only while log-in is on and the
 * box is still empty; choose picks an entry by name; paint gives it the yellow style.
 */
#include "calendar/FillUsers.h"

#include "calendar/DatesStore.h"
#include "session/ErrorBox.h"
#include "session/MainMod.h"
#include "session/UsersStore.h"

#include <QComboBox>

namespace FillUsers {

bool fill(QComboBox *selector, QWidget *caption)
{
    selector->clear();
    // The empty entry always sits at index 0, ahead of the admin name.
    selector->addItem(QString());
    selector->addItem(UsersStore::adminName());
    const auto names = DatesStore::userNames(MainMod::gUsersConn());
    if (!names.ok()) {
        ErrorBox::show(ErrorBox::Situation::Read, names.error);
        // A failed read leaves the empty and admin entries in place and the selector's visibility
        // as it was.
        return false;
    }
    selector->addItems(*names.value);
    selector->setVisible(true);
    if (caption)
        caption->setVisible(true);
    // A restricted user keeps the entry the window chose (the own name).
    selector->setEnabled(!MainMod::restrictedUser());
    return true;
}

void fillOnce(QComboBox *selector, QWidget *caption)
{
    if (MainMod::gUsersOn && selector->count() == 0)
        fill(selector, caption);
}

void choose(QComboBox *selector, const QString &name)
{
    // MatchFixedString compares whole text without regard to case, so "admin" finds "Admin".
    int i = selector->findText(name, Qt::MatchFixedString);
    if (i < 0) {
        selector->addItem(name);
        i = selector->count() - 1;
    }
    selector->setCurrentIndex(i);
}

void paint(QComboBox *selector)
{
    // The rule names the selector by its object name, so only this box and its popup list take the
    // colour.
    selector->setStyleSheet(
        QStringLiteral("QComboBox#%1, QComboBox#%1 QAbstractItemView { background: #FFFFC0; "
                       "selection-background-color: palette(highlight); "
                       "selection-color: palette(highlighted-text); }")
            .arg(selector->objectName()));
}

} // namespace FillUsers
