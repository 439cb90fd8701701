#pragma once

#include "platform/PrintSurface.h"
#include "printing/LabelLayout.h"
#include "printing/LabelsStore.h"

#include <QList>
#include <QStringList>

// Address labels drawn sheet by sheet, each sheet a print job of its own.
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
// Draws the cards numbered from first (1-based) up to the one that ends a sheet; gives the
// number of cards drawn.
int drawSheet(PrintSurface &surface, const LabelLayout::Layout &layout, const Options &options,
              const QList<LabelsStore::LabelCard> &cards, qsizetype first);
// Prints every card, one job a sheet; false once a job fails (that job is dropped and said).
bool print(const LabelLayout::Layout &layout, const Options &options,
           const QList<LabelsStore::LabelCard> &cards);

} // namespace LabelSheets
