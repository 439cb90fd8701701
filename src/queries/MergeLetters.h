#pragma once

#include "platform/PrintSurface.h"
#include "queries/MergeStore.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QObject;

// Merged letters: one letter a card with the owner's letterhead, the date, the card's address
// block and the common body, each letter a print job of its own.
namespace MergeLetters {

// No printed line of the body is longer than this.
inline constexpr qsizetype LineLength = 90;

// The body's lines as printed: broken at the last blank or line break within the first 90
// characters, or at the 90th when a run has neither; the body's own line breaks kept.
[[nodiscard]] QStringList wrappedLines(const QString &body);

// The body's lines as above, each then fitted to the room (LineFit::fitted): the 90 characters
// are the most a line holds, the printable width decides where it must break sooner.
[[nodiscard]] QStringList wrappedLines(const QString &body, const LineFit::Fits &fits);

// Draws one letter from the top of the surface's current page.
void PrintLetter(PrintSurface &p, const MergeStore::Card &card, const QString &body);
// Draws the body an empty line down, every line 1000 twips in and within the printable width.
void PrintWrapped(PrintSurface &p, const QString &body);

struct Outcome
{
    int printed = 0;
    int failed = 0;
    bool stopped = false;   // the user chose to stop after a failure
    bool cancelled = false; // the user stopped the run with "Ακύρωση"
    QString pdf;            // where the letters went when the machine has no printer
    bool pdfChosen = false; // ... or when the print system did not answer, and the user chose it
    QString waiting;        // the letters wait at a stopped printer: its sentence
};

// Reads the cards as a job on a connection of its own, then prints a letter for each card in
// order, one a turn of the window's loop (OffThread::startSliced), with the progress window
// counting the letters; a card deleted meanwhile is passed over. The first failure shows the
// error box and asks whether to go on. "Ακύρωση" stops before the next letter; letters gathered
// into one PDF (no printer) are then dropped, so no part of the file is left; their file is
// finished on a thread of its own. `then` is told the outcome on the window's thread (at once,
// cancelled, when another job runs).
void run(QObject *owner, const QList<qint64> &codes, const QString &body,
         std::function<void(const Outcome &)> then);
// The closing message of a run.
[[nodiscard]] QString closingText(const Outcome &outcome);

} // namespace MergeLetters
