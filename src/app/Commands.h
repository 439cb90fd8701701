#pragma once

#include "accessories/AccessoriesCommands.h"
#include "calendar/CalendarCommands.h"
#include "callerid/CallerId.h"
#include "cards/frmAddress.h"
#include "fields/FieldsCommands.h"
#include "history/HistoryCommands.h"
#include "printing/PrintingCommands.h"
#include "queries/QueriesCommands.h"
#include "transfer/TransferCommands.h"

// Every subsystem sets its main-window commands and hooks (session/Hooks.h). The program runs
// this at start; the menu test runs the same, so a subsystem added here is checked there.
namespace Commands {

inline void registerAll()
{
    AccessoriesCommands::registerCommands();
    CalendarCommands::registerCommands();
    CallerId::registerCommands();
    frmAddress::registerCommands();
    FieldsCommands::registerCommands();
    HistoryCommands::registerCommands();
    PrintingCommands::registerCommands();
    QueriesCommands::registerCommands();
    TransferCommands::registerCommands();
}

} // namespace Commands
