#pragma once

#include <QString>

class QComboBox;
class QWidget;

// The user selector the appointment and to-do windows share.
namespace FillUsers {

// Fills the selector with the empty entry, "Admin" and the users in name order, shows it with
// its caption (when the window has one) and disables it for a restricted user. False (the
// error box shown) when the users file cannot be read.
bool fill(QComboBox *selector, QWidget *caption = nullptr);

// Fills the selector the first time an editor opens with users on; later opens keep it.
void fillOnce(QComboBox *selector, QWidget *caption);

// Chooses the entry that matches name (case aside), adding it when the list lacks it (a user
// removed since), so a save never loses it.
void choose(QComboBox *selector, const QString &name);

// The selector's light yellow; the entry picked in its list keeps the selection colours, which
// the yellow would otherwise take over (white on light yellow).
void paint(QComboBox *selector);

} // namespace FillUsers
