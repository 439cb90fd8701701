#pragma once

#include "data/Cards.h"
#include "data/Database.h"

#include <QString>

namespace Cards {

// The date a card falls due: its last movement plus its frequency in days. The index
// "Cards_due" (the schema and the upgrade steps that made it in users' files) holds it written
// exactly so, and a read that names it this way uses the index; tst_schema holds the index to
// this text.
[[nodiscard]] inline QString dueDate()
{
    return QStringLiteral("date(%1, printf('%+d days', %2))")
        .arg(Database::quoted(LastMovement), Database::quoted(Frequency));
}

} // namespace Cards
