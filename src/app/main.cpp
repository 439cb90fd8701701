#include "app/Commands.h"
#include "core/MainMod.h"
#include "platform/Fonts.h"
#include "platform/FrameStyle.h"
#include "platform/GreekLocale.h"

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
    Commands::registerAll();

    if (!MainMod::Main())
        return 0;
    return app.exec();
}
