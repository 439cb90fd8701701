/*
 * Runs a private CUPS server for tests, inside a temporary directory that holds its configuration,
 * spool, state and logs. The constructor goes through set-up in order: it finds the programs,
 * writes the two configuration files, starts cupsd, waits for its socket, points CUPS_SERVER at
 * that socket, and then makes the queue. Any step that fails stores its reason in m_skip and
 * returns, so the later steps never run. Afterwards, admin, jobs and waiting each run a
 * command-line tool against the queue while the server is up.
 */
#include "support/PrintServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

namespace {

// Runs a tool to its end with stdout and stderr merged. Returns an empty string on exit code 0,
// "timed out" after 20 seconds, and otherwise the trimmed output with a '!' added, so a failure
// never comes back empty even when the tool printed nothing.
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(20000))
        return QStringLiteral("timed out");
    return p.exitCode() == 0 ? QString() : QString::fromUtf8(p.readAll()).trimmed() + u'!';
}

} // namespace

PrintServer::PrintServer()
{
    const QString cupsd =
        QStandardPaths::findExecutable(QStringLiteral("cupsd"), {QStringLiteral("/usr/sbin")});
    // Both programs are needed: cupsd to run the server, and lpadmin for makeQueue.
    if (cupsd.isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("lpadmin"), {QStringLiteral("/usr/sbin")})
            .isEmpty()) {
        m_skip = QStringLiteral("cupsd or lpadmin is not installed (packages cups-daemon, "
                                "cups-client)");
        return;
    }
    const QDir d(m_dir.path());
    for (const char *sub : {"spool", "tmp", "cache", "state", "log", "root"})
        d.mkpath(QString::fromLatin1(sub));
    const QString socket = d.filePath(QStringLiteral("cups.sock"));
    const auto write = [&](const QString &name, const QString &text) {
        QFile f(d.filePath(QStringLiteral("root/") + name));
        return f.open(QIODevice::WriteOnly) && f.write(text.toUtf8()) > 0;
    };
    // The server listens only on the socket file in the temporary directory, and every path it
    // writes to lies under that directory. FileDevice Yes lets the queue use the file: device URI
    // that makeQueue gives it.
    if (!write(QStringLiteral("cupsd.conf"),
               QStringLiteral("Listen %1\nLogLevel warn\nWebInterface No\nBrowsing No\n"
                              "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                              "<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                              "  </Limit>\n</Policy>\n")
                   .arg(socket)) ||
        !write(QStringLiteral("cups-files.conf"),
               QStringLiteral("ServerRoot %1/root\nRequestRoot %1/spool\nTempDir %1/tmp\n"
                              "CacheDir %1/cache\nStateDir %1/state\n"
                              "ErrorLog %1/log/error_log\nAccessLog %1/log/access_log\n"
                              "PageLog %1/log/page_log\nFileDevice Yes\n"
                              "ServerBin /usr/lib/cups\nDataDir /usr/share/cups\n")
                   .arg(d.path()))) {
        m_skip = QStringLiteral("the print server's set-up could not be written");
        return;
    }
    m_cupsd.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"),
                          d.filePath(QStringLiteral("root/cupsd.conf")), QStringLiteral("-s"),
                          d.filePath(QStringLiteral("root/cups-files.conf"))});
    QElapsedTimer clock;
    clock.start();
    // The wait also stops early if cupsd exits, so a server that fails to start costs less than
    // the full 10 seconds.
    while (!QFile::exists(socket) && clock.elapsed() < 10000 &&
           m_cupsd.state() != QProcess::NotRunning)
        QThread::msleep(50);
    // The socket is checked again because the loop may have ended on the deadline or on cupsd's
    // exit.
    if (!QFile::exists(socket)) {
        m_skip = QStringLiteral("the test's own cupsd did not start: ") +
                 QString::fromUtf8(m_cupsd.readAllStandardError());
        return;
    }
    // Set only after the socket exists, so a server that never started is never pointed at.
    qputenv("CUPS_SERVER", QFile::encodeName(socket));
    m_skip = makeQueue();
}

QString PrintServer::makeQueue() const
{
    const QString made =
        run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), m_queue, QStringLiteral("-v"),
                                        QStringLiteral("file:///dev/null"), QStringLiteral("-m"),
                                        QStringLiteral("raw"), QStringLiteral("-E")});
    // Output that mentions "deprecated" counts as success even when lpadmin exited non-zero; any
    // other output makes the set-up fail.
    if (!made.isEmpty() && !made.contains(QLatin1String("deprecated")))
        return QStringLiteral("lpadmin could not make a queue: ") + made;
    if (const QString def = run(QStringLiteral("lpadmin"), {QStringLiteral("-d"), m_queue});
        !def.isEmpty())
        return QStringLiteral("lpadmin could not make the queue the default: ") + def;
    return {};
}

PrintServer::~PrintServer()
{
    stop();
}

// `args` come first and the queue's name is added last, as the administrator's commands expect.
QString PrintServer::admin(const QString &program, const QStringList &args) const
{
    return run(program, args + QStringList{m_queue});
}

QString PrintServer::jobs() const
{
    QProcess p;
    p.start(QStringLiteral("lpstat"), {QStringLiteral("-W"), QStringLiteral("all"),
                                       QStringLiteral("-l"), QStringLiteral("-o"), m_queue});
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Counts the lines that begin with the queue's name, a dash, digits and white space. For example,
// "kordalin-test-3 user 1024 ..." counts as one job, while lpstat's other lines count as none.
int PrintServer::waiting() const
{
    QProcess p;
    p.start(QStringLiteral("lpstat"),
            {QStringLiteral("-W"), QStringLiteral("not-completed"), QStringLiteral("-o"), m_queue});
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput())
        .count(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(m_queue) +
                                      QStringLiteral("-\\d+\\s"),
                                  QRegularExpression::MultilineOption));
}

// Does nothing once cupsd has stopped, so calling it directly and then again from the destructor
// is harmless.
void PrintServer::stop()
{
    if (m_cupsd.state() != QProcess::NotRunning) {
        m_cupsd.terminate();
        m_cupsd.waitForFinished(5000);
    }
}
