#pragma once

#include <QString>

// One criterion row of the query builder, as the builder lists it and a saved query stores it.
struct QueryRow
{
    QString caption;    // the field's caption ("ΚΑΤΗΓΟΡΙΑ" for the category)
    QString column;     // the Cards column found for that caption; empty for the category
    QString relation;   // an operator label, or the chosen list value or category
    QString value;      // the value typed
    QString connective; // "ΚΑΙ", "Ή" or "ΤΕΛΟΣ"
    QString kind;       // "Text", "Date", "Number", "Boolean", "Combos" or "ΚΑΤΗΓΟΡΙΕΣ"

    bool operator==(const QueryRow &) const = default;
};
