#pragma once

#include <QString>

// The program's error box for a failed read, write or change of the data: critical icon,
// title "Μήνυμα λάθους", the situation, the data folder and the database's text.
namespace ErrorBox {

enum class Situation { Read, Save, Process };

void show(Situation situation, const QString &detail);

} // namespace ErrorBox
