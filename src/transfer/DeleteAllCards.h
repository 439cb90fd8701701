#pragma once

#include <QString>

// "Διαγραφή όλων των επαφών" of the import windows: asks, then removes every card (and nothing
// else). The restricted group is refused.
namespace DeleteAllCards {

// True when the cards were removed.
bool Command1_Click();
// The same, asking this question.
bool Command1_Click(const QString &question);

} // namespace DeleteAllCards
