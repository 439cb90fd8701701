// Merged e-mails through the libcurl sender to real mail servers on 127.0.0.1: aiosmtpd,
// started by the test, for what arrives, one connection, refusals, and the rule that only a
// relay on this machine may be spoken to without TLS; a small server of the test's own, on
// the window's event loop, for a send that keeps the window alive and a Cancel that breaks off
// a server that does not answer.
#include "data/Database.h"
#include "kit/OffThread.h"
#include "platform/Settings.h"
#include "platform/SmtpMailCurl.h"
#include "queries/MergeMail.h"
#include "queries/MergePanel.h"
#include "session/MainMod.h"
#include "support/Support.h"
#include "support/WindowFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <arpa/inet.h>
#include <curl/curl.h>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The password mixes ASCII and Greek letters, so it must travel intact as UTF-8. Its ASCII start
// is the text the later checks search for in the settings file, the log, the messages shown and
// the mail.
const QString password = QStringLiteral("s3cret-Κωδικός");
// Two lines of Greek. oneMessageACardWithAnAddress compares what arrives with MergeMail::MailText
// built from this same text.
const QString body = QStringLiteral("Σας προσκαλούμε.\nΜε εκτίμηση");

// Every line Qt's message handler saw during a test: the program's log.
QStringList &logged()
{
    // One list for the whole program run. init clears it before each test, so each test sees only
    // its own lines.
    static QStringList lines;
    return lines;
}
// The handler that was in place before recordLog. cleanup puts it back, and recordLog passes every
// line on to it, so output still shows as usual.
QtMessageHandler previousHandler = nullptr;

// Records the line first and then forwards it. A test can then search everything the program
// wrote, whatever the earlier handler does with it.
void recordLog(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    logged() << text;
    if (previousHandler)
        previousHandler(type, context, text);
}

// The python that has aiosmtpd: Debian's own first (a python of the user's may shadow it on
// PATH), else the one on PATH.
QString pythonWithAiosmtpd(QString *missing)
{
    // /usr/bin/python3 is tried before the one on PATH. Both may be the same file, which only runs
    // the import check twice.
    QStringList candidates{QStringLiteral("/usr/bin/python3")};
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (!onPath.isEmpty())
        candidates << onPath;
    // Tells the two failures apart: no python3 at all, or a python3 without aiosmtpd.
    bool anyPython = false;
    for (const QString &python : candidates) {
        if (!QFile::exists(python))
            continue;
        anyPython = true;
        QProcess p;
        p.start(python, {QStringLiteral("-c"), QStringLiteral("import aiosmtpd")});
        // A python that fails the import, crashes or takes over 20 s moves the loop on to the next
        // candidate.
        if (p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
            return python;
    }
    *missing = anyPython ? QStringLiteral("aiosmtpd is missing (Debian: python3-aiosmtpd)")
                         : QStringLiteral("python3 is missing");
    // An empty result always comes with *missing set, and the caller turns that into a skip.
    return QString();
}

// tests/queries/smtp_server.py, running until the test ends.
class MailServer
{
public:
    // Stops the server: it first closes the server's standard input and allows 5 s for it to end.
    // Only then is it killed, with a further 2 s wait.
    ~MailServer()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(2000);
        }
    }
    // Starts the server and waits until it listens; the reason when it does not.
    QString start(const QString &python, const QStringList &options)
    {
        // QFINDTESTDATA gives an empty string when the script is found neither beside the test
        // source nor beside the binary.
        const QString script = QFINDTESTDATA("smtp_server.py");
        if (script.isEmpty())
            return QStringLiteral("smtp_server.py not found");
        // The script gets the temporary folder, where it writes what it takes, then --parse, then
        // the test's own options.
        m_process.start(python,
                        QStringList{script, m_folder.path(), QStringLiteral("--parse")} + options);
        QByteArray out;
        // Reads until a whole line has arrived. Each wait is bounded to 20 s. A wait that times
        // out, or a process that dies, returns whatever the server wrote to standard error as the
        // reason.
        while (!out.contains('\n')) {
            if (!m_process.waitForReadyRead(20000))
                return QStringLiteral("the mail server did not start: ") +
                       QString::fromUtf8(m_process.readAllStandardError());
            out += m_process.readAllStandardOutput();
        }
        // The first line must be exactly "ready <port>". For example, "ready 40123\n" is trimmed
        // and split into two words, giving port 40123. Any other shape leaves the port at 0, and
        // the whole output becomes the reason.
        const QList<QByteArray> words = out.trimmed().split(' ');
        m_port = words.size() == 2 && words[0] == "ready" ? words[1].toInt() : 0;
        return m_port > 0 ? QString() : QStringLiteral("the mail server said: ") + out;
    }
    [[nodiscard]] QString url() const { return QStringLiteral("smtp://127.0.0.1:%1").arg(m_port); }
    // What it took, in order.
    [[nodiscard]] QList<QJsonObject> messages() const
    {
        // The records are the folder's .json files, sorted by file name. A file that cannot be
        // opened is skipped. A file that is not valid JSON gives an empty object.
        QList<QJsonObject> out;
        const QDir dir(m_folder.path());
        for (const QString &name :
             dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
            QFile f(dir.filePath(name));
            if (f.open(QIODevice::ReadOnly))
                out << QJsonDocument::fromJson(f.readAll()).object();
        }
        return out;
    }

private:
    // The destructor body stops the process before any member is destroyed. The folder is
    // destroyed last, so the server never loses its folder while it runs.
    QTemporaryDir m_folder;
    QProcess m_process;
    int m_port = 0;
};

// A mail server on 127.0.0.1 that runs on the test's own event loop, so it answers only while
// that loop turns. It speaks as much SMTP as libcurl asks of it, and falls silent, keeping the
// connection open, at a chosen point: before its greeting (0), or at the end of the data of
// message n (n), never answering it.
class SmtpStub : public QObject
{
public:
    // silentAt -1 never falls silent, because the message count only rises from 1. silentAt 0
    // differs only in the missing greeting: a client that waits for the greeting never sends a
    // command.
    explicit SmtpStub(int silentAt)
        : m_silentAt(silentAt)
    {
        // Drains every pending connection. Sockets from nextPendingConnection are children of the
        // server, so they go when the stub goes.
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                ++connections;
                if (m_silentAt != 0)
                    socket->write("220 stub ESMTP\r\n");
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
            }
        });
    }
    // Port 0 lets the system pick a free port on the IPv4 loopback. url() then reads back the port
    // that was chosen.
    [[nodiscard]] bool listen() { return m_server.listen(QHostAddress::LocalHost, 0); }
    [[nodiscard]] QString url() const
    {
        return QStringLiteral("smtp://127.0.0.1:%1").arg(m_server.serverPort());
    }

    int connections = 0;
    // Every command line, without its CRLF, from every connection, in the order it was read.
    QList<QByteArray> commands;
    QList<QByteArray> taken; // the data of each message answered with 250

private:
    // Keeps one buffer per socket. It handles as many complete commands or messages as have
    // arrived, and returns as soon as the rest is incomplete, so the next readyRead carries on
    // from there.
    void read(QTcpSocket *socket)
    {
        QByteArray &in = m_input[socket];
        in += socket->readAll();
        // Once silent, the stub answers nothing more on any socket. Input keeps landing in the
        // buffer but is never handled.
        while (!m_silent) {
            if (m_inData.value(socket)) {
                // The data ends at CRLF "." CRLF. Take a buffer "hi\r\n.\r\nQUIT\r\n": end is 2,
                // the data kept is "hi\r\n" (end + 2), and removing end + 5 drops the terminator,
                // leaving "QUIT\r\n" for the next turn. Dot-stuffing is not undone.
                const qsizetype end = in.indexOf("\r\n.\r\n");
                if (end < 0)
                    return;
                const QByteArray data = in.left(end + 2);
                in.remove(0, end + 5);
                m_inData[socket] = false;
                // m_messages counts message ends across all connections. The message that reaches
                // silentAt is neither answered nor added to taken, so taken holds exactly the
                // messages that got a 250.
                if (++m_messages == m_silentAt) {
                    m_silent = true;
                    return;
                }
                taken << data;
                socket->write("250 2.0.0 taken\r\n");
                continue;
            }
            const qsizetype end = in.indexOf("\r\n");
            if (end < 0)
                return;
            const QByteArray line = in.left(end);
            in.remove(0, end + 2);
            commands << line;
            // Only the first four letters count, in any case. DATA and QUIT get their own replies.
            // Anything else, EHLO, MAIL and RCPT included, gets a bare 250.
            const QByteArray verb = line.left(4).toUpper();
            if (verb == "DATA") {
                m_inData[socket] = true;
                socket->write("354 go on\r\n");
            } else if (verb == "QUIT") {
                socket->write("221 bye\r\n");
                // Returns at once, so nothing still buffered after QUIT is handled.
                socket->disconnectFromHost();
                return;
            } else {
                socket->write("250 OK\r\n");
            }
        }
    }

    QTcpServer m_server;
    int m_silentAt;
    int m_messages = 0;
    bool m_silent = false;
    // Both maps are keyed by socket pointer, and their entries stay after a socket disconnects.
    QHash<QTcpSocket *, QByteArray> m_input;
    QHash<QTcpSocket *, bool> m_inData;
};

// Counts the turns of the event loop: a timer that ticks every millisecond while the loop runs
// (a send to the local server may take less than 10 ms).
class Ticking
{
public:
    Ticking()
    {
        // The lambda captures this. A tick is counted only while the creating thread's event loop
        // hands out timer events.
        QObject::connect(&m_timer, &QTimer::timeout, [this] { ++ticks; });
        m_timer.start(1);
    }
    int ticks = 0;

private:
    // The timer belongs to the object and stops with it, so ticks stop counting when the object
    // goes.
    QTimer m_timer;
};

// The progress window of a run, with its Cancel.
QPushButton *cancelOfRun()
{
    // Among the top-level windows, takes the first visible one named frmPGB and returns its
    // cmdCancel button. It returns null when no such window is showing, or when that window has no
    // such child.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("frmPGB") && w->isVisible())
            return w->findChild<QPushButton *>(QStringLiteral("cmdCancel"));
    return nullptr;
}

} // namespace

// Each test runs between init and cleanup, which start and finish the window fixture. The
// data-driven tests take their rows from the matching _data slot.
class tst_mergeSmtp : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void onlyALoopbackRelayGoesWithoutTls_data();
    void onlyALoopbackRelayGoesWithoutTls();
    void oneMessageACardWithAnAddress_data();
    void oneMessageACardWithAnAddress();
    void refusedRecipientIsCountedAndTheRunGoesOn();
    void refusedSignOnSendsNothing();
    void connectionFailuresAreSaidInGreek_data();
    void connectionFailuresAreSaidInGreek();
    void sendKeepsTheWindowAlive();
    void cancelBreaksOffAServerThatDoesNotAnswer_data();
    void cancelBreaksOffAServerThatDoesNotAnswer();

private:
    // Starts the server (the test is skipped when python3 or aiosmtpd is missing) and points
    // the account at it.
    bool startServer(const QStringList &options, const QString &user)
    {
        // Returns false in two ways. With m_skip set, python or aiosmtpd is missing and
        // START_SERVER skips. With m_skip cleared, the server failed to start and START_SERVER
        // fails the test.
        QString missing;
        const QString python = pythonWithAiosmtpd(&missing);
        if (python.isEmpty()) {
            m_skip = QStringLiteral("no local mail server: ") + missing;
            return false;
        }
        m_server = std::make_unique<MailServer>();
        const QString error = m_server->start(python, options);
        if (!error.isEmpty()) {
            m_skip.clear();
            // The reason goes to the log only. The macro's failure text is fixed.
            qWarning("%s", qPrintable(error));
            return false;
        }
        // Only the server URL and the user name go into the settings. The password is typed at run
        // time, and oneMessageACardWithAnAddress checks that it never reaches the settings file.
        Settings::set(QStringLiteral("Mail"), QStringLiteral("Server"), m_server->url());
        Settings::set(QStringLiteral("Mail"), QStringLiteral("User"), user);
        return true;
    }
    qint64 addCard(const QString &surname, const QString &firstName, const QVariant &email)
    {
        // The Greek column names are quoted through Database::quoted. A null QVariant email stores
        // NULL, which the run skips as a card without an address.
        m_data->exec(QStringLiteral("INSERT INTO Cards (%1, %2, %3) VALUES (?, ?, ?)")
                         .arg(Database::quoted(QStringLiteral("επωνυμο")),
                              Database::quoted(QStringLiteral("ονομα")),
                              Database::quoted(QStringLiteral("email"))),
                     {surname, firstName, email});
        // The rowid of the insert just made is what the panel is given as the card's code.
        return m_data->scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
    }
    // Cards Άλφα, Βήτα, ... with addresses a@, b@, ... in that order.
    QList<qint64> alphabet(int n)
    {
        // There are only three names, so n above 3 makes names.at go out of range. Card i gets the
        // letter 'a' + i: for i = 0, 1, 2 the addresses start with a, b and c. Each first name is
        // the first letter of the surname.
        const QStringList names{QStringLiteral("Άλφα"), QStringLiteral("Βήτα"),
                                QStringLiteral("Γάμμα")};
        QList<qint64> codes;
        for (int i = 0; i < n; ++i)
            codes << addCard(names.at(i), names.at(i).left(1),
                             QString(QChar(u'a' + i)) + QStringLiteral("@example.gr"));
        return codes;
    }
    // The account on a server of the test's own, without signing on.
    static void pointAt(const QString &url)
    {
        // An empty user means the run asks for no password, so no scripted input is needed.
        Settings::set(QStringLiteral("Mail"), QStringLiteral("Server"), url);
        Settings::set(QStringLiteral("Mail"), QStringLiteral("User"), QString());
    }
    MergePanel *panelFor(const QList<qint64> &codes, const QString &subject,
                         const QString &attachment = QString())
    {
        // A fresh host for each panel. Replacing the host destroys the earlier one together with
        // its panel child, and cleanup destroys the last one.
        m_host = std::make_unique<QWidget>();
        // The lambda hands the panel the fixed list of codes. The panel sends to those cards, in
        // that order.
        auto *panel = new MergePanel([codes] { return codes; }, m_host.get());
        m_host->show();
        // Mail mode shows the mail fields. They are then filled in by object name.
        panel->showMode(MergePanel::Mode::Mail);
        Support::child<QTextEdit>(panel, "RichTextBox1")->setPlainText(body);
        Support::child<QLineEdit>(panel, "txtSubject")->setText(subject);
        Support::child<QLineEdit>(panel, "txtAttach")->setText(attachment);
        return panel;
    }
    static void send(MergePanel &panel)
    {
        // QVERIFY in this helper returns only from the helper.
        auto *button = Support::child<QPushButton>(&panel, "Command1");
        QVERIFY(button && button->isVisible());
        // The click starts the run on another thread. QTRY_VERIFY_WITH_TIMEOUT keeps processing
        // events while it polls, and that is what lets SmtpStub answer and the progress window
        // respond.
        button->click();
        // The run ends on its own, once the window's loop has turned it through.
        QTRY_VERIFY_WITH_TIMEOUT(!OffThread::jobRunning(), 60000);
    }

    // Kept until cleanup, so the server process and its folder outlive the send and the reading of
    // messages().
    std::unique_ptr<MailServer> m_server;
    QString m_skip;
    std::unique_ptr<QWidget> m_host;
};

// QSKIP and QFAIL return from the function they are written in, so this must be a macro to end the
// test slot itself. The do/while makes it one statement.
#define START_SERVER(options, user)                                                                \
    do {                                                                                           \
        if (!startServer(options, user)) {                                                         \
            if (!m_skip.isEmpty())                                                                 \
                QSKIP(qPrintable(m_skip));                                                         \
            QFAIL("the local mail server did not start");                                          \
        }                                                                                          \
    } while (false)

void tst_mergeSmtp::init()
{
    startFixture();
    // A fixed clock, so the Date header of a sent message can be compared exactly.
    m_home->ui().setNow(QDateTime(QDate(2026, 3, 15), QTime(10, 30)));
    // The data path points at the fixture's folder. The failure tests check that no message shown
    // reveals this path.
    MainMod::gDataPath = m_data->folder();
    const QString s = QStringLiteral("Settings");
    // The sender's name and address. The mail's from field must equal this address.
    Settings::set(s, QStringLiteral("Name"), QStringLiteral("Ιατρείο Παππά"));
    Settings::set(s, QStringLiteral("Email"), QStringLiteral("info@pappas.gr"));
    // The log is cleared before recordLog is installed, so no earlier test's lines remain.
    logged().clear();
    previousHandler = qInstallMessageHandler(&recordLog);
}

void tst_mergeSmtp::cleanup()
{
    // The handler is restored first, so recordLog never outlives the test. The panel then goes
    // before the server, and the fixture is finished last.
    qInstallMessageHandler(previousHandler);
    previousHandler = nullptr;
    m_host.reset();
    m_server.reset();
    finishFixture();
}

void tst_mergeSmtp::onlyALoopbackRelayGoesWithoutTls_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<long>("useSsl");
    // Stored as long so that the column type, QFETCH and the comparison with useSsl all agree.
    // CURLUSESSL_ALL demands TLS, and CURLUSESSL_NONE allows plain SMTP.
    const long all = CURLUSESSL_ALL;
    const long none = CURLUSESSL_NONE;
    QTest::newRow("STARTTLS server") << QStringLiteral("smtp://mail.example.gr:587") << all;
    QTest::newRow("smtps server") << QStringLiteral("smtps://mail.example.gr:465") << all;
    QTest::newRow("smtps on the loopback") << QStringLiteral("smtps://127.0.0.1:465") << all;
    QTest::newRow("LAN address") << QStringLiteral("smtp://192.168.1.10:25") << all;
    QTest::newRow("name that starts like the loopback")
        << QStringLiteral("smtp://127.0.0.1.example.gr") << all;
    QTest::newRow("name that starts with localhost")
        << QStringLiteral("smtp://localhost.example.gr:25") << all;
    QTest::newRow("not an IPv4 address") << QStringLiteral("smtp://127.0.0.256") << all;
    QTest::newRow("second port and a name")
        << QStringLiteral("smtp://127.0.0.1:25:mail.example.gr") << all;
    QTest::newRow("IPv6 other than ::1") << QStringLiteral("smtp://[::2]:25") << all;
    QTest::newRow("127.0.0.1") << QStringLiteral("smtp://127.0.0.1:2525") << none;
    QTest::newRow("127.x.y.z") << QStringLiteral("smtp://127.1.2.3") << none;
    QTest::newRow("localhost") << QStringLiteral("SMTP://LocalHost:25/") << none;
    QTest::newRow("::1") << QStringLiteral("smtp://[::1]:25") << none;
}

void tst_mergeSmtp::onlyALoopbackRelayGoesWithoutTls()
{
    QFETCH(QString, url);
    QFETCH(long, useSsl);
    // A pure check on the URL: no server is involved.
    QCOMPARE(SmtpMailCurl::useSsl(url), useSsl);
}

void tst_mergeSmtp::oneMessageACardWithAnAddress_data()
{
    QTest::addColumn<bool>("withAttachment");
    QTest::newRow("with an attachment") << true;
    QTest::newRow("without an attachment") << false;
}

void tst_mergeSmtp::oneMessageACardWithAnAddress()
{
    QFETCH(bool, withAttachment);
    // The server wants the user info and this password, and the account names the same user, so
    // the run asks for the password once.
    START_SERVER((QStringList{QStringLiteral("--user"), QStringLiteral("info"),
                              QStringLiteral("--password"), password}),
                 QStringLiteral("info"));
    // Four cards in sending order: one with a valid address, one with none, one with two addresses
    // and another valid one. That gives two sent and two skipped.
    const QList<qint64> codes{
        addCard(QStringLiteral("Βήτα"), QStringLiteral("Βασίλης"),
                QStringLiteral("vita@example.gr")),
        addCard(QStringLiteral("Άλφα"), QStringLiteral("Άννα"), QVariant()),
        addCard(QStringLiteral("Γάμμα"), QStringLiteral("Γιώργος"),
                QStringLiteral("a@example.gr; b@example.gr")),
        addCard(QStringLiteral("Ζήτα"), QStringLiteral("Ζωή"), QStringLiteral("zita@example.gr")),
    };
    QString attachment;
    QByteArray attached;
    if (withAttachment) {
        attachment = m_home->file(QStringLiteral("τιμοκατάλογος.pdf"));
        // char(i * 7) wraps to one byte. Because 7 and 256 share no factor, the first 256 bytes
        // hold every byte value, zero included. That tests that the attachment passes through
        // base64 intact.
        for (int i = 0; i < 3000; ++i)
            attached += char(i * 7);
        QFile f(attachment);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(attached) == attached.size());
    }
    const QString subject = QStringLiteral("Πρόσκληση στα εγκαίνια");
    auto *panel = panelFor(codes, subject, attachment);
    // The scripted answers are used in order: Yes to the confirmation, then the password for the
    // input prompt.
    m_home->ui().pushAnswer(MsgAnswer::Yes);
    m_home->ui().pushInput(password);
    send(*panel);

    const auto &said = m_home->ui().messages();
    // Exactly two messages: the confirmation, which counts what will go and what is skipped, and
    // the closing summary, which names each skipped card with its reason.
    QCOMPARE(said.size(), 2);
    QCOMPARE(said[0].text,
             QStringLiteral("Θα σταλούν 2 μηνύματα· 2 κάρτες παραλείπονται (χωρίς ή με άκυρη "
                            "διεύθυνση)\nΘέλετε να συνεχίσετε να στείλετε τα emails;"));
    QCOMPARE(said[1].text,
             QStringLiteral("Η αποστολή της ηλεκτρονικής αλληλογραφίας ολοκληρώθηκε!!! \r\n"
                            "Μηνύματα που στάλθηκαν: 2\r\nΜηνύματα που απέτυχαν: 0\r\n\r\n"
                            "Κάρτες που παραλείφθηκαν: 2\r\nΆλφα Άννα: χωρίς διεύθυνση e-mail\r\n"
                            "Γάμμα Γιώργος: περισσότερες από μία διευθύνσεις"));

    // to[i] follows the order of codes, because the records are read in file-name order.
    const QList<QJsonObject> got = m_server->messages();
    QCOMPARE(got.size(), 2);
    const QStringList to{QStringLiteral("vita@example.gr"), QStringLiteral("zita@example.gr")};
    for (int i = 0; i < got.size(); ++i) {
        const QJsonObject &m = got[i];
        QCOMPARE(m[u"from"].toString(), QStringLiteral("info@pappas.gr"));
        QCOMPARE(m[u"to"].toArray().toVariantList(), QVariantList{to[i]});
        QCOMPARE(m[u"subject"].toString(), subject);
        // The record's subject equals the Greek text, while the raw header holds it as a UTF-8
        // base64 encoded word.
        QVERIFY(m[u"raw_headers"].toString().contains(QStringLiteral("Subject: =?UTF-8?B?")));
        // One connection carries the whole run.
        QCOMPARE(m[u"peer"].toArray(), got[0][u"peer"].toArray());
        const QJsonArray files = m[u"attachments"].toArray();
        if (withAttachment) {
            QCOMPARE(files.size(), 1);
            QCOMPARE(files[0][u"name"].toString(), QStringLiteral("τιμοκατάλογος.pdf"));
            // The content is decoded from base64 and compared byte for byte with what was written.
            QCOMPARE(QByteArray::fromBase64(files[0][u"content"].toString().toLatin1()), attached);
        } else {
            QVERIFY(files.isEmpty());
        }
    }
    // The expected body is rebuilt from the first card's surname and first name, the card every
    // record list begins with.
    MergeStore::Card vita;
    vita.surname = QStringLiteral("Βήτα");
    vita.firstName = QStringLiteral("Βασίλης");
    QCOMPARE(got[0][u"body"].toString(), MergeMail::MailText(vita, body));
    // The To header carries the card's name as "surname, first name".
    QVERIFY(got[0][u"header_to"].toString().contains(QStringLiteral("Βήτα, Βασίλης")));

    // The password went to the server and nowhere else: not the settings, the log, the
    // messages shown or the mail itself.
    QFile settings(Settings::userFile());
    QVERIFY(settings.open(QIODevice::ReadOnly));
    const QByteArray written = settings.readAll();
    // The file must name the server before the missing password means anything: this proves the
    // settings really were written.
    QVERIFY(written.contains("127.0.0.1"));
    QVERIFY(!written.contains("s3cret"));
    QVERIFY(!logged().join(u'\n').contains(QStringLiteral("s3cret")));
    for (const auto &m : said)
        QVERIFY(!m.text.contains(QStringLiteral("s3cret")));
    for (const QJsonObject &m : got)
        QVERIFY(!QJsonDocument(m).toJson().contains("s3cret"));
}

void tst_mergeSmtp::refusedRecipientIsCountedAndTheRunGoesOn()
{
    // The server refuses one recipient, the second of the three alphabet cards.
    START_SERVER((QStringList{QStringLiteral("--refuse"), QStringLiteral("b@example.gr")}),
                 QString());
    const QList<qint64> codes = alphabet(3);
    auto *panel = panelFor(codes, QStringLiteral("Θέμα"));
    m_home->ui().pushAnswer(MsgAnswer::Yes);
    send(*panel);

    QVERIFY(m_home->ui().inputs().isEmpty()); // no user: no password asked
    const QList<QJsonObject> got = m_server->messages();
    // The first and third messages still arrive: one refused recipient fails only its own message,
    // and the run goes on with the same connection.
    QCOMPARE(got.size(), 2);
    QCOMPARE(got[0][u"to"].toArray().toVariantList(), QVariantList{QStringLiteral("a@example.gr")});
    QCOMPARE(got[1][u"to"].toArray().toVariantList(), QVariantList{QStringLiteral("c@example.gr")});
    const ScriptedUi::Message closing = m_home->ui().lastMessage();
    QVERIFY2(closing.text.startsWith(
                 QStringLiteral("Η αποστολή της ηλεκτρονικής αλληλογραφίας τελείωσε με λάθη!\r\n"
                                "Μηνύματα που στάλθηκαν: 2\r\nΜηνύματα που απέτυχαν: 1")),
             qPrintable(closing.text));
    // The summary names the refused card's surname and the reason in Greek.
    QVERIFY(closing.text.contains(QStringLiteral("Βήτα")));
    QVERIFY(closing.text.contains(
        QStringLiteral("Ο διακομιστής δεν δέχτηκε τη διεύθυνση του παραλήπτη.")));
}

void tst_mergeSmtp::refusedSignOnSendsNothing()
{
    // The server accepts only the password "right", and the user types another one.
    START_SERVER((QStringList{QStringLiteral("--user"), QStringLiteral("info"),
                              QStringLiteral("--password"), QStringLiteral("right")}),
                 QStringLiteral("info"));
    const QList<qint64> codes{
        addCard(QStringLiteral("Άλφα"), QStringLiteral("Α"), QStringLiteral("a@example.gr")),
        addCard(QStringLiteral("Βήτα"), QStringLiteral("Β"), QStringLiteral("b@example.gr")),
    };
    auto *panel = panelFor(codes, QStringLiteral("Θέμα"));
    m_home->ui().pushAnswer(MsgAnswer::Yes);
    m_home->ui().pushInput(QStringLiteral("wrong-pass"));
    send(*panel);

    // A refused sign-on ends the run before any message is sent.
    QVERIFY(m_server->messages().isEmpty());
    const auto &said = m_home->ui().messages();
    QCOMPARE(said.size(), 2); // the question, then the one failure
    // One Critical message about the connection. It must show neither the data path nor the typed
    // password.
    QVERIFY(said[1].icon == MsgIcon::Critical);
    QVERIFY(said[1].text.contains(QStringLiteral("σύνδεση")));
    QVERIFY2(said[1].text.contains(
                 QStringLiteral("Ο διακομιστής δεν δέχτηκε το όνομα χρήστη ή τον κωδικό.")),
             qPrintable(said[1].text));
    QVERIFY(!said[1].text.contains(MainMod::gDataPath));
    QVERIFY(!said[1].text.contains(QStringLiteral("wrong-pass")));
    QVERIFY(!logged().join(u'\n').contains(QStringLiteral("wrong-pass")));
    // The panel stays open so the user can try again.
    QVERIFY(panel->isVisible());
}

void tst_mergeSmtp::connectionFailuresAreSaidInGreek_data()
{
    QTest::addColumn<bool>("tlsToPlain");
    QTest::addColumn<QString>("sentence");
    // Each row pairs a failure with the Greek sentence that follows the common heading.
    QTest::newRow("nothing listens")
        << false
        << QStringLiteral("Ο διακομιστής δεν δέχεται σύνδεση: ελέγξτε τη διεύθυνση και τη θύρα "
                          "του.");
    QTest::newRow("smtps:// to a server without TLS")
        << true
        << QStringLiteral("Η ασφαλής σύνδεση (TLS) με τον διακομιστή δεν έγινε: ελέγξτε αν "
                          "θέλει smtps:// ή smtp:// και τη θύρα του.");
}

void tst_mergeSmtp::connectionFailuresAreSaidInGreek()
{
    QFETCH(bool, tlsToPlain);
    QFETCH(QString, sentence);
    QString url;
    if (tlsToPlain) {
        // The user is empty here, and pointAt below sets it empty again while keeping the URL.
        START_SERVER(QStringList(), QString());
        // url() returns a copy, and only the scheme changes. A TLS handshake then meets a server
        // that speaks plain SMTP.
        url = m_server->url().replace(QStringLiteral("smtp://"), QStringLiteral("smtps://"));
    } else {
        // A port that was free a moment ago and that nothing listens on now.
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        QVERIFY(fd >= 0);
        // at{} zeroes the struct, so sin_port is 0 and bind lets the system pick a free port,
        // which getsockname then reads back.
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof at;
        QVERIFY(::bind(fd, reinterpret_cast<sockaddr *>(&at), sizeof at) == 0);
        QVERIFY(::getsockname(fd, reinterpret_cast<sockaddr *>(&at), &length) == 0);
        ::close(fd);
        // sin_port is in network byte order, hence ntohs. Closing the socket leaves the port with
        // nothing listening.
        url = QStringLiteral("smtp://127.0.0.1:%1").arg(ntohs(at.sin_port));
    }
    pointAt(url);
    const QList<qint64> codes{
        addCard(QStringLiteral("Άλφα"), QStringLiteral("Α"), QStringLiteral("a@example.gr"))};
    auto *panel = panelFor(codes, QStringLiteral("Θέμα"));
    m_home->ui().pushAnswer(MsgAnswer::Yes);
    send(*panel);

    const auto &said = m_home->ui().messages();
    // Again exactly two messages: the question, then the single Critical failure.
    QCOMPARE(said.size(), 2);
    QVERIFY(said[1].icon == MsgIcon::Critical);
    QVERIFY2(said[1].text.startsWith(
                 QStringLiteral("Πρόβλημα κατά την σύνδεση με τον διακομιστή αλληλογραφίας! \n") +
                 sentence),
             qPrintable(said[1].text));
    QVERIFY(!said[1].text.contains(MainMod::gDataPath));
    QVERIFY(panel->isVisible());
}

void tst_mergeSmtp::sendKeepsTheWindowAlive()
{
    // The server answers only while the window's event loop turns: the run goes through only
    // because it is not on that thread.
    SmtpStub server(-1);
    QVERIFY(server.listen());
    pointAt(server.url());
    const QList<qint64> codes = alphabet(2);
    auto *panel = panelFor(codes, QStringLiteral("Θέμα"));
    m_home->ui().pushAnswer(MsgAnswer::Yes);
    Ticking loop;
    send(*panel);

    // At least one tick shows the window's loop turned while the mail was being sent.
    QVERIFY(loop.ticks > 0);
    QCOMPARE(m_home->ui().lastMessage().text,
             QStringLiteral("Η αποστολή της ηλεκτρονικής αλληλογραφίας ολοκληρώθηκε!!! \r\n"
                            "Μηνύματα που στάλθηκαν: 2\r\nΜηνύματα που απέτυχαν: 0"));
    QCOMPARE(server.taken.size(), 2);
    // Both recipients were given on the one connection, a before b, in the order of the cards.
    QVERIFY(server.commands.contains("RCPT TO:<a@example.gr>"));
    QVERIFY(server.commands.indexOf("RCPT TO:<b@example.gr>") >
            server.commands.indexOf("RCPT TO:<a@example.gr>"));
    QVERIFY(server.taken[0].contains("Subject: =?UTF-8?B?"));
    QVERIFY(server.taken[1].contains("<b@example.gr>"));
    // The date is the program's clock, taken on the window's thread.
    QVERIFY(server.taken[0].contains("15 Mar 2026 10:30:00"));
    // One connection for the run, ended politely.
    QCOMPARE(server.connections, 1);
    // After a success the panel hides itself and no progress window is left.
    QCOMPARE(server.commands.last(), QByteArray("QUIT"));
    QVERIFY(panel->isHidden());
    QVERIFY(!cancelOfRun());
}

void tst_mergeSmtp::cancelBreaksOffAServerThatDoesNotAnswer_data()
{
    // silentAt is the stub's point of silence. sent and unsent are the counts the closing message
    // must show.
    QTest::addColumn<int>("silentAt");
    QTest::addColumn<int>("sent");
    QTest::addColumn<int>("unsent");
    // 0: no greeting, so nothing goes and all 3 cards are unsent. 1: the first message is never
    // answered, so it counts as unsent too: 0 sent, 3 unsent. 2: the first is taken and the second
    // hangs: 1 sent, 2 unsent.
    QTest::newRow("never greets") << 0 << 0 << 3;
    QTest::newRow("first message never taken") << 1 << 0 << 3;
    QTest::newRow("second message never taken") << 2 << 1 << 2;
}

void tst_mergeSmtp::cancelBreaksOffAServerThatDoesNotAnswer()
{
    QFETCH(int, silentAt);
    QFETCH(int, sent);
    QFETCH(int, unsent);
    SmtpStub server(silentAt);
    QVERIFY(server.listen());
    pointAt(server.url());
    const QList<qint64> codes = alphabet(3);
    auto *panel = panelFor(codes, QStringLiteral("Θέμα"));
    m_home->ui().pushAnswer(MsgAnswer::Yes);

    // The window keeps turning while the server keeps silent, as an idle loop on this machine
    // turns; then the user cancels, and the run ends at once, not at the server's timeout.
    const qint64 idle = Support::idleGapMs();
    const Support::EventGap gap;
    std::unique_ptr<Support::OwnClock> sinceCancel;
    Support::Wait longestBeforeCancel;
    // Once the server has taken what it takes and has kept silent a while, however long the
    // run took to get there on this machine.
    Support::onceReady(
        this, [&] { return cancelOfRun() && server.taken.size() >= sent; },
        [&] {
            // The extra 500 ms keeps the run stuck on the silent server before Cancel. A QVERIFY
            // failing in here returns only from the lambda, leaving sinceCancel null, and the
            // check after send then fails.
            QTimer::singleShot(500, this, [&] {
                QPushButton *cancel = cancelOfRun();
                QVERIFY(cancel);
                // Read just before the click, so only the waiting up to the Cancel is held to the
                // idle bound.
                longestBeforeCancel = gap.longest();
                sinceCancel = std::make_unique<Support::OwnClock>();
                cancel->click();
            });
        });
    // Returns only once the job has stopped, so a Cancel that is not heard ends in the 60 s
    // timeout.
    send(*panel);

    QVERIFY(sinceCancel);
    // The Cancel is heard as a turn of the events is: its wait held to the same bound.
    QString why;
    // The time from the click to the run's end is measured against the same idle bound as the gaps
    // before it.
    QVERIFY2(Support::liveAsIdle(sinceCancel->elapsed(), idle, &why, 1000), qPrintable(why));
    QVERIFY2(Support::liveAsIdle(longestBeforeCancel, idle, &why), qPrintable(why));
    // Nothing the server did not take is said to have gone.
    QCOMPARE(server.taken.size(), sent);
    const ScriptedUi::Message closing = m_home->ui().lastMessage();
    QCOMPARE(closing.text,
             QStringLiteral("Η αποστολή της ηλεκτρονικής αλληλογραφίας διακόπηκε!\r\n"
                            "Μηνύματα που στάλθηκαν: %1\r\nΜηνύματα που απέτυχαν: 0\r\n"
                            "Μηνύματα που δεν στάλθηκαν: %2")
                 .arg(sent)
                 .arg(unsent));
    // A cancelled run closes with an Exclamation and leaves no progress window.
    QVERIFY(closing.icon == MsgIcon::Exclamation);
    QVERIFY(!cancelOfRun());
    // Stopped before anything went, the panel stays for another try.
    QCOMPARE(panel->isVisible(), sent == 0);
}

QTEST_MAIN(tst_mergeSmtp)
#include "tst_mergeSmtp.moc"
