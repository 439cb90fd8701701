#pragma once

#include "platform/PrintSurface.h"
#include "printing/LabelLayout.h"
#include "printing/LabelsStore.h"

#include <QList>
#include <QStringList>
#include <functional>
#include <optional>

// Address labels drawn sheet by sheet, the whole run one print job with a page a sheet.
class QObject;

namespace LabelSheets {

struct Options
{
    PrintFont font{QStringLiteral("Arial Greek"), 8};
    bool company = true;
    bool profession = true;
    bool phone = true;
};

// A label's lines: an optional line that is off takes no place; the others always do.
[[nodiscard]] QStringList lines(const LabelsStore::LabelCard &card, const Options &options);
// The text cut from its end until it fits the width in the surface's font; no ellipsis.
[[nodiscard]] QString fitTextToWidth(const PrintSurface &surface, const QString &text,
                                     double width);
// What the surface offers a label in the options' font.
[[nodiscard]] LabelLayout::Room room(PrintSurface &surface, const Options &options);
// Draws the cards numbered from first (1-based) up to the one that ends a sheet; gives the
// number of cards drawn.
int drawSheet(PrintSurface &surface, const LabelLayout::Layout &layout, const Options &options,
              const QList<LabelsStore::LabelCard> &cards, qsizetype first);
// Draws every card, a new page only between sheets; progress(sheet, sheets) before each sheet,
// false stops (PrintCancelled). Throws PrintError.
void drawAll(PrintSurface &surface, const LabelLayout::Layout &layout, const Options &options,
             const QList<LabelsStore::LabelCard> &cards,
             const std::function<bool(int sheet, int sheets)> &progress = {});

struct Outcome
{
    bool printed = false;
    // The layout does not fit this printer: nothing printed, the user is to be told.
    std::optional<LabelLayout::Failure> refused;
};
// Prints every card in one paged job on the default printer, with the progress window and its
// "Ακύρωση" (nothing printed); a failed job is dropped and said. `then` is told the outcome on
// the window's thread once the job has ended (unless `owner` has gone).
void print(QObject *owner, const LabelLayout::Layout &layout, const Options &options,
           QList<LabelsStore::LabelCard> cards, std::function<void(const Outcome &)> then);

} // namespace LabelSheets
