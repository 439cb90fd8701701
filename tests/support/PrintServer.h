#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A print system of the test's own: cupsd on a private socket with one raw queue that throws
// its jobs away, made the default printer. CUPS_SERVER points at it before anything asks for a
// printer (the library keeps the first server it is told), so the program prints there as it
// would to the machine's own print system. The administrator's commands (cupsdisable,
// cupsreject, ...) act on it.
class PrintServer
{
public:
    PrintServer();
    ~PrintServer();
    PrintServer(const PrintServer &) = delete;
    PrintServer &operator=(const PrintServer &) = delete;

    // Why it could not start (cupsd missing, say); empty when it runs.
    [[nodiscard]] const QString &skipReason() const { return m_skip; }
    [[nodiscard]] const QString &queue() const { return m_queue; }
    // Runs an administrator's command on the queue (its name goes last); empty when it worked,
    // otherwise what it said.
    QString admin(const QString &program, const QStringList &args = {}) const;
    // The jobs the queue holds, as `lpstat` lists them with their titles.
    [[nodiscard]] QString jobs() const;
    // How many jobs wait at the queue, not printed yet.
    [[nodiscard]] int waiting() const;
    // Makes the queue again (after `lpadmin -x`), the default printer, taking jobs; empty when
    // it worked, otherwise what lpadmin said.
    QString makeQueue() const;
    // Ends the server: the print system can no longer be reached.
    void stop();

private:
    QTemporaryDir m_dir;
    QProcess m_cupsd;
    QString m_queue = QStringLiteral("kordalin-test");
    QString m_skip;
};
