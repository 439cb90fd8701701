#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

// What the result list runs: the columns of Cards it shows and a condition over Cards columns
// with its values bound, both checked against the field catalogue; or, when the user corrected
// the SQL by hand, that text alone, which runs read-only.
struct CardQuery
{
    QStringList columns;
    // Without the word WHERE; empty for every card. Columns quoted, values as "?".
    QString where;
    QVariantList values;
    QString handEdited;

    [[nodiscard]] bool isHandEdited() const { return !handEdited.isEmpty(); }
};
