#include "accessories/AccessoriesCommands.h"
#include "calendar/CalendarCommands.h"
#include "callerid/CallerId.h"
#include "cards/frmAddress.h"
#include "core/MainMod.h"
#include "fields/FieldsCommands.h"
#include "history/HistoryCommands.h"
#include "platform/Fonts.h"
#include "platform/FrameStyle.h"
#include "platform/GreekLocale.h"
#include "printing/PrintingCommands.h"
#include "queries/QueriesCommands.h"
#include "transfer/TransferCommands.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // No organisation name: the per-user data folder is ~/.local/share/Kordalin.
    QApplication::setApplicationName(QStringLiteral("Kordalin"));
    QApplication::setApplicationVersion(MainMod::Version());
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

    if (!MainMod::Main())
        return 0;
    return app.exec();
}
