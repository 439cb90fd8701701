#include "app/Startup.h"
#include "session/MainMod.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // No organisation name: the per-user data folder is ~/.local/share/Kordalin.
    QApplication::setApplicationName(QStringLiteral("Kordalin"));
    QApplication::setApplicationVersion(MainMod::Version());
    startTheProgram();

    if (!MainMod::Main())
        return 0;
    return app.exec();
}
