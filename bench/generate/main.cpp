// kordalin_generate <folder> [cards]: makes a data folder from the templates and fills it
// with realistic Greek cards and their movements, appointments, links and calls, for
// measuring and for trying the program on a large file.

#include "Generator.h"

#include "data/Database.h"
#include "platform/UiServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>
#include <cstdio>

namespace {

constexpr int kDefaultCards = 100000;
const QString kConnection = QStringLiteral("kordalin_generate");

int usage(QTextStream &err, int code = 2)
{
    err << "usage: kordalin_generate <folder> [cards]\n"
           "  Makes <folder> a data folder (from the template data files) and fills it with\n"
           "  <cards> cards (default "
        << kDefaultCards
        << ") and, per card, about 10 movements,\n"
           "  2 appointments and 5 calls, plus to-dos and links. The folder must not hold a\n"
           "  main data file yet.\n";
    return code;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    const QStringList args = app.arguments();
    // An option is never a folder name: a mistyped one must not start a 100k-card run.
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("-h") || args.at(i) == QLatin1String("--help"))
            return usage(out, 0);
        if (args.at(i).startsWith(QLatin1Char('-')))
            return usage(err);
    }
    if (args.size() < 2 || args.size() > 3)
        return usage(err);
    const QString folder = QDir(args.at(1)).absolutePath();
    int cards = kDefaultCards;
    if (args.size() == 3) {
        bool ok = false;
        cards = args.at(2).toInt(&ok);
        if (!ok || cards < 0)
            return usage(err);
    }

    // Never add thousands of made-up cards to someone's real file.
    if (!Database::findFile(folder, Database::MainFileName).isEmpty()) {
        err << folder << " already holds " << Database::MainFileName
            << "; choose an empty or new folder.\n";
        return 1;
    }
    QString error;
    if (!Database::seedFolder(folder, &error)) {
        err << "Cannot make the data folder: " << error << '\n';
        return 1;
    }
    const QString file = Database::findFile(folder, Database::MainFileName);
    if (!Database::open(kConnection, file, Database::OpenMode::Existing, &error)) {
        err << "Cannot open " << file << ": " << error << '\n';
        return 1;
    }

    QElapsedTimer timer;
    timer.start();
    bool ok = false;
    Generator::Counts counts;
    {
        Generator generator(QSqlDatabase::database(kConnection, false), cards, ui().now());
        ok = generator.run(&error);
        counts = generator.counts();
    }
    Database::close(kConnection);
    if (!ok) {
        err << "Generation failed, nothing was written: " << error << '\n';
        return 1;
    }
    out << "Filled " << file << " in " << QString::number(timer.elapsed() / 1000.0, 'f', 1)
        << " s:\n"
        << "  cards        " << counts.cards << '\n'
        << "  movements    " << counts.movements << '\n'
        << "  appointments " << counts.appointments << '\n'
        << "  calls        " << counts.calls << '\n'
        << "  links        " << counts.links << '\n'
        << "  to-dos       " << counts.todos << '\n'
        << "  pictures     " << counts.photos << '\n';
    return 0;
}
