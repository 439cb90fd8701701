#pragma once

#include <QString>

// The program's error box for a failed read, write or change of the data: critical icon,
// title "Μήνυμα λάθους", the situation, the data folder and the database's text (said in Greek
// first, see SystemMessage).
namespace ErrorBox {

enum class Situation { Read, Save, Process };

void show(Situation situation, const QString &detail);
// The same box led by a window's own wording of the situation (one or more lines).
void show(const QString &situationLines, const QString &detail);
// The same box with the database's text alone, for windows that name no situation.
void showDetail(const QString &detail);
// The movement window's wording: "Μήνυμα λάθους: " and the text, in an untitled box.
void showInline(const QString &detail);

// The situation's line as the box starts with it.
[[nodiscard]] QString situationText(Situation situation);

} // namespace ErrorBox
