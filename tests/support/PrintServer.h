#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A CUPS server of the test's own, on a private socket, with one raw queue that writes its jobs
// to /dev/null and is the default printer. Made before anything asks for a printer: the print
// library keeps the first server it was told. Where cupsd cannot run, skipReason() says why.
class PrintServer
{
public:
    PrintServer();
    ~PrintServer();
    PrintServer(const PrintServer &) = delete;
    PrintServer &operator=(const PrintServer &) = delete;

    [[nodiscard]] const QString &skipReason() const { return m_skip; }
    [[nodiscard]] const QString &queue() const { return m_queue; }
    // The jobs the queue holds, as `lpstat` lists them with their titles.
    [[nodiscard]] QString jobs() const;

    // Runs a CUPS tool; empty when it succeeded, otherwise what it said followed by "!".
    static QString run(const QString &program, const QStringList &args);

private:
    QTemporaryDir m_dir;
    QProcess m_cupsd;
    QString m_queue = QStringLiteral("kordalin-test");
    QString m_skip;
};
