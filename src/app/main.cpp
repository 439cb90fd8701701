#include "platform/Fonts.h"
#include "platform/GreekLocale.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kordalin"));
    QApplication::setApplicationVersion(QStringLiteral(KORDALIN_VERSION));
    GreekLocale::install();
    Fonts::installSubstitutions();

    QMainWindow w;
    w.setWindowTitle(QStringLiteral("Kordalin"));
    w.show();
    return app.exec();
}
