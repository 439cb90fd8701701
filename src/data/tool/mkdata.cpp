// Writes the template data files kordalin.mdb and kordalinU.mdb into the folder given.
#include "data/Templates.h"
#include "platform/Password.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        QTextStream(stderr) << "usage: kordalin_mkdata <folder>\n";
        return 2;
    }
    QString error;
    // "Admin" starts with the empty password, stored as its hash like every other.
    if (!Templates::write(args.at(1), Password::hash(QString()), &error)) {
        QTextStream(stderr) << "kordalin_mkdata: " << error << '\n';
        return 1;
    }
    return 0;
}
