#pragma once

#include "accessories/AccessoriesCommands.h"
#include "calendar/CalendarCommands.h"
#include "callerid/CallerId.h"
#include "cards/frmAddress.h"
#include "fields/FieldsCommands.h"
#include "history/HistoryCommands.h"
#include "platform/Fonts.h"
#include "platform/FrameStyle.h"
#include "platform/GreekLocale.h"
#include "printing/PrintingCommands.h"
#include "queries/QueriesCommands.h"
#include "transfer/TransferCommands.h"

// What the program sets up before its first window: the Greek locale, the font substitutions,
// the one-line box frames and every subsystem's commands. The benchmark starts the same way.
inline void startTheProgram()
{
    GreekLocale::install();
    Fonts::installSubstitutions();
    FrameStyle::install();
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
