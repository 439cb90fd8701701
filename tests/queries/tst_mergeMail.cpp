// Merged e-mails: the message text, who gets one, what reaches the sender, and the account's
// password kept out of every file.
#include "data/Database.h"
#include "kit/OffThread.h"
#include "platform/Settings.h"
#include "platform/SmtpMail.h"
#include "platform/SmtpMailSender.h"
#include "queries/MergeMail.h"
#include "queries/MergeMailSettings.h"
#include "queries/MergePanel.h"
#include "session/MainMod.h"
#include "support/Support.h"
#include "support/WindowFixture.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

namespace {

// What the program handed to the mail server.
struct Wire
{
    // The string that open returns. An empty value lets the run go on; any other text makes the
    // sign-on fail, which is what signOnFailureSendsNothing relies on.
    QString openError;
    // send answers these addresses with a server-style 550 error and does not store their message.
    QStringList refuse; // recipients the server refuses
    // Counts the calls to open, as closed counts the calls to close. After a single run the tests
    // expect each to be 1.
    int opened = 0;
    int closed = 0;
    // The account from the latest open call; each call overwrites it.
    SmtpMail::Account account;
    // Accepted messages, in the order they were sent. Refused ones never get in, so a gap here
    // shows which recipient the server turned away.
    QList<SmtpMail::Message> messages;
};

// Stands in for the real SMTP sender. init installs it through SmtpMail::setFactory, and it shares
// a Wire with the test, so everything it records can still be read after the run has released the
// sender.
class FakeSender final : public SmtpMailSender
{
public:
    // The Wire is shared so that the test keeps its own handle while the factory hands out senders
    // that point at the same record.
    explicit FakeSender(std::shared_ptr<Wire> wire)
        : m_wire(std::move(wire))
    {
    }
    // Records every sign-on attempt before answering, so opened counts failed attempts too.
    QString open(const SmtpMail::Account &account) override
    {
        ++m_wire->opened;
        m_wire->account = account;
        return m_wire->openError;
    }
    // A non-empty return reports a failure for this one message. The test then expects the run to
    // go on to the next card.
    QString send(const SmtpMail::Message &message) override
    {
        if (m_wire->refuse.contains(message.toAddress))
            return QStringLiteral("550 mailbox unavailable");
        m_wire->messages << message;
        return QString();
    }
    void close() override { ++m_wire->closed; }
    // stop is left empty, so this sender cannot be interrupted.
    void stop() override {}

private:
    std::shared_ptr<Wire> m_wire;
};

} // namespace

class tst_mergeMail : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void messageText();
    void onlyCardsWithOnePlainAddressGetAMessage();
    void refusedRecipientIsCountedAndTheRunGoesOn();
    void signOnFailureSendsNothing();
    void longSkippedListIsCut();
    void headerFieldsRefuseLineBreaks_data();
    void headerFieldsRefuseLineBreaks();
    void greekHeadersAreEncoded();
    void mailSettingsAreCheckedBeforeTheyAreSaved();

private:
    // Inserts a card and returns its row id, which is the code the panel is later given. The
    // e-mail is a QVariant so that a null value can be stored apart from an empty string; the
    // first card in onlyCardsWithOnePlainAddressGetAMessage uses that.
    qint64 addCard(const QString &surname, const QString &firstName, const QVariant &email)
    {
        m_data->exec(QStringLiteral("INSERT INTO Cards (%1, %2, %3) VALUES (?, ?, ?)")
                         .arg(Database::quoted(QStringLiteral("επωνυμο")),
                              Database::quoted(QStringLiteral("ονομα")),
                              Database::quoted(QStringLiteral("email"))),
                     {surname, firstName, email});
        return m_data->scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
    }
    // Each call replaces m_host, which destroys the previous host together with its panel. The
    // panel reads its card codes from the lambda, opens in Mail mode, and gets a two-line body
    // plus the given subject.
    MergePanel *panelFor(const QList<qint64> &codes, const QString &subject)
    {
        m_host = std::make_unique<QWidget>();
        // m_host is the parent and owns the panel, so m_host.reset() in cleanup also deletes it.
        auto *panel = new MergePanel([codes] { return codes; }, m_host.get());
        m_host->show();
        panel->showMode(MergePanel::Mode::Mail);
        Support::child<QTextEdit>(panel, "RichTextBox1")
            ->setPlainText(QStringLiteral("Σας προσκαλούμε.\nΜε εκτίμηση"));
        Support::child<QLineEdit>(panel, "txtSubject")->setText(subject);
        return panel;
    }
    // A failing QVERIFY here returns from this helper only; the calling test then goes on with its
    // own checks. The wait is for OffThread to report that no job is running, with a 60 s limit.
    static void send(MergePanel &panel)
    {
        auto *button = Support::child<QPushButton>(&panel, "Command1");
        QVERIFY(button && button->isVisible());
        button->click();
        // The run ends on its own, once the window's loop has turned it through.
        QTRY_VERIFY_WITH_TIMEOUT(!OffThread::jobRunning(), 60000);
    }

    std::shared_ptr<Wire> m_wire;
    std::unique_ptr<QWidget> m_host;
};

// The fixed clock gives the date line that messageText expects ("Κυριακή, 15/03/2026"). The sender
// name and address and the mail server and user are set here, but no password is, so every run has
// to ask for one through a scripted input. Each test gets a fresh Wire.
void tst_mergeMail::init()
{
    startFixture();
    m_home->ui().setNow(QDateTime(QDate(2026, 3, 15), QTime(10, 30)));
    MainMod::gDataPath = m_data->folder();
    const QString s = QStringLiteral("Settings");
    Settings::set(s, QStringLiteral("Name"), QStringLiteral("Ιατρείο Παππά"));
    Settings::set(s, QStringLiteral("Email"), QStringLiteral("info@pappas.gr"));
    Settings::set(QStringLiteral("Mail"), QStringLiteral("Server"),
                  QStringLiteral("smtps://mail.pappas.gr:465"));
    Settings::set(QStringLiteral("Mail"), QStringLiteral("User"), QStringLiteral("info"));
    m_wire = std::make_shared<Wire>();
    SmtpMail::setFactory([wire = m_wire] { return std::make_unique<FakeSender>(wire); });
}

// The host, and with it the panel, goes before the factory is cleared and the fixture ends. An
// empty factory means nothing after this test can reach the fake sender.
void tst_mergeMail::cleanup()
{
    m_host.reset();
    SmtpMail::setFactory({});
    finishFixture();
}

// Traces the letter layout. Lines are joined with CR LF in this order: "Από ", the name, a blank
// line, the phone 210 set here, the e-mail, a blank line, a single space, the date, a single
// space, "Προς,", "κ." with surname and first name, then address, city and post code, three empty
// lines, and finally the text with each "\n" turned into CR LF.
void tst_mergeMail::messageText()
{
    Settings::set(QStringLiteral("Settings"), QStringLiteral("Phone"), QStringLiteral("210"));
    MergeStore::Card card;
    card.surname = QStringLiteral("Νικολάου");
    card.firstName = QStringLiteral("Μαρία");
    card.address = QStringLiteral("Ερμού 5");
    card.city = QStringLiteral("Αθήνα");
    card.postCode = QStringLiteral("10563");
    QCOMPARE(MergeMail::MailText(card, QStringLiteral("Πρώτη\nΔεύτερη")),
             QStringLiteral("Από \r\nΙατρείο Παππά\r\n\r\n210\r\ninfo@pappas.gr\r\n\r\n \r\n"
                            "Κυριακή, 15/03/2026\r\n \r\nΠρος,\r\nκ. Νικολάου Μαρία\r\n"
                            "Ερμού 5 Αθήνα 10563\r\n\r\n\r\n\r\nΠρώτη\r\nΔεύτερη"));
}

void tst_mergeMail::onlyCardsWithOnePlainAddressGetAMessage()
{
    // Six real cards and one code with no row. They cover a null address, a good one, an empty
    // string, two addresses, an address with a line break and an injected Bcc, and an address
    // padded with spaces. Only Βήτα and Ζήτα are sent; four cards are skipped, and 9999 appears in
    // neither count.
    const QList<qint64> codes{
        addCard(QStringLiteral("Άλφα"), QStringLiteral("Άννα"), QVariant()),
        addCard(QStringLiteral("Βήτα"), QStringLiteral("Βασίλης"),
                QStringLiteral("vita@example.gr")),
        addCard(QStringLiteral("Γάμμα"), QStringLiteral("Γιώργος"), QString()),
        addCard(QStringLiteral("Δέλτα"), QStringLiteral("Δήμος"),
                QStringLiteral("a@example.gr, b@example.gr")),
        addCard(QStringLiteral("Έψιλον"), QStringLiteral("Ελένη"),
                QStringLiteral("e@example.gr\r\nBcc: x@example.gr")),
        addCard(QStringLiteral("Ζήτα"), QStringLiteral("Ζωή"), QStringLiteral(" zita@example.gr ")),
        9999, // deleted meanwhile
    };
    const QString attachment = m_home->file(QStringLiteral("τιμοκατάλογος.pdf"));
    auto panel = panelFor(codes, QStringLiteral("Πρόσκληση"));
    // Scripted answers are used in order: the file for Command3's attachment, Yes to the confirm
    // question, then the password. The subject is not empty, so no question about a missing
    // subject is asked.
    m_home->ui().pushFile(attachment);
    Support::child<QPushButton>(panel, "Command3")->click();
    m_home->ui().pushAnswer(MsgAnswer::Yes);
    m_home->ui().pushInput(QStringLiteral("s3cret-Κωδικός"));
    send(*panel);

    const auto &messages = m_home->ui().messages();
    QCOMPARE(messages.size(), 2);
    // The question counts the messages that will go and says how many cards get none; the
    // card deleted meanwhile counts nowhere.
    QCOMPARE(messages[0].text,
             QStringLiteral("Θα σταλούν 2 μηνύματα· 4 κάρτες παραλείπονται (χωρίς ή με άκυρη "
                            "διεύθυνση)\nΘέλετε να συνεχίσετε να στείλετε τα emails;"));
    // The closing box names them and why.
    QCOMPARE(messages[1].text,
             QStringLiteral("Η αποστολή της ηλεκτρονικής αλληλογραφίας ολοκληρώθηκε!!! \r\n"
                            "Μηνύματα που στάλθηκαν: 2\r\nΜηνύματα που απέτυχαν: 0\r\n\r\n"
                            "Κάρτες που παραλείφθηκαν: 4\r\n"
                            "Άλφα Άννα: χωρίς διεύθυνση e-mail\r\n"
                            "Γάμμα Γιώργος: χωρίς διεύθυνση e-mail\r\n"
                            "Δέλτα Δήμος: περισσότερες από μία διευθύνσεις\r\n"
                            "Έψιλον Ελένη: αλλαγή γραμμής στη διεύθυνση"));
    // After a finished run the panel hides. After a failed sign-on it stays visible, as
    // signOnFailureSendsNothing checks.
    QVERIFY(panel->isHidden());

    QCOMPARE(m_wire->opened, 1);
    QCOMPARE(m_wire->closed, 1);
    QCOMPARE(m_wire->account.user, QStringLiteral("info"));
    QCOMPARE(m_wire->account.password, QStringLiteral("s3cret-Κωδικός"));
    QCOMPARE(m_wire->account.fromAddress, QStringLiteral("info@pappas.gr"));
    QCOMPARE(m_wire->messages.size(), 2);
    const SmtpMail::Message &first = m_wire->messages[0];
    QCOMPARE(first.toAddress, QStringLiteral("vita@example.gr"));
    // The name is built as "surname, firstName". greekHeadersAreEncoded checks that a name with a
    // comma is quoted in the mailbox.
    QCOMPARE(first.toName, QStringLiteral("Βήτα, Βασίλης"));
    QCOMPARE(first.subject, QStringLiteral("Πρόσκληση"));
    QCOMPARE(first.attachment, attachment);
    QVERIFY(first.body.startsWith(QStringLiteral("Από \r\nΙατρείο Παππά\r\n")));
    QVERIFY(first.body.endsWith(QStringLiteral("\r\n\r\n\r\nΣας προσκαλούμε.\r\nΜε εκτίμηση")));
    // The padded address arrives trimmed.
    QCOMPARE(m_wire->messages[1].toAddress, QStringLiteral("zita@example.gr"));

    // The password was asked for, and lies in no file the program writes.
    QCOMPARE(m_home->ui().inputs().size(), 1);
    // The prompt names the configured user, "info".
    QVERIFY(m_home->ui().inputs()[0].prompt.contains(QStringLiteral("info")));
    QFile settings(Settings::userFile());
    QVERIFY(settings.open(QIODevice::ReadOnly));
    const QByteArray written = settings.readAll();
    QVERIFY(written.contains("mail.pappas.gr"));
    // Only the ASCII part of the password is searched for, so the check does not depend on how the
    // file encodes Greek. The server name must be present, which shows the file really holds the
    // mail settings.
    QVERIFY(!written.contains("s3cret"));
}

// The server refuses b in the middle of the run. messages[1] being c shows that b was left out and
// the run went on.
void tst_mergeMail::refusedRecipientIsCountedAndTheRunGoesOn()
{
    const QList<qint64> codes{
        addCard(QStringLiteral("Άλφα"), QStringLiteral("Α"), QStringLiteral("a@example.gr")),
        addCard(QStringLiteral("Βήτα"), QStringLiteral("Β"), QStringLiteral("b@example.gr")),
        addCard(QStringLiteral("Γάμμα"), QStringLiteral("Γ"), QStringLiteral("c@example.gr")),
    };
    m_wire->refuse << QStringLiteral("b@example.gr");
    auto panel = panelFor(codes, QString());
    // The empty subject adds a question before the confirm question, so two Yes answers are
    // queued.
    m_home->ui().pushAnswer(MsgAnswer::Yes); // no subject: go on
    m_home->ui().pushAnswer(MsgAnswer::Yes);
    m_home->ui().pushInput(QStringLiteral("pw"));
    send(*panel);

    QCOMPARE(m_wire->messages.size(), 2);
    QCOMPARE(m_wire->messages[1].toAddress, QStringLiteral("c@example.gr"));
    const ScriptedUi::Message closing = m_home->ui().lastMessage();
    QVERIFY(closing.text.startsWith(
        QStringLiteral("Η αποστολή της ηλεκτρονικής αλληλογραφίας τελείωσε με λάθη!\r\n"
                       "Μηνύματα που στάλθηκαν: 2\r\nΜηνύματα που απέτυχαν: 1")));
    QVERIFY(closing.text.contains(QStringLiteral("Βήτα")));
    QVERIFY(closing.icon == MsgIcon::Exclamation);
}

void tst_mergeMail::signOnFailureSendsNothing()
{
    const QList<qint64> codes{
        addCard(QStringLiteral("Άλφα"), QStringLiteral("Α"), QStringLiteral("a@example.gr")),
        addCard(QStringLiteral("Βήτα"), QStringLiteral("Β"), QStringLiteral("b@example.gr")),
    };
    // Any non-empty openError fails the sign-on. open is still called once, and no message
    // follows.
    m_wire->openError = QStringLiteral("Login denied");
    auto panel = panelFor(codes, QStringLiteral("Θέμα"));
    m_home->ui().pushAnswer(MsgAnswer::Yes);
    m_home->ui().pushInput(QStringLiteral("wrong"));
    send(*panel);

    QCOMPARE(m_wire->opened, 1);
    QVERIFY(m_wire->messages.isEmpty());
    const auto &messages = m_home->ui().messages();
    QCOMPARE(messages.size(), 2);
    // There are two boxes: the confirm question, then this critical error in place of a closing
    // summary.
    QVERIFY(messages[1].icon == MsgIcon::Critical);
    QCOMPARE(messages[1].title, QStringLiteral("Μήνυμα λάθους"));
    // Said in Greek (the server's words go to the log); the data folder has no place there.
    QCOMPARE(messages[1].text,
             QStringLiteral("Πρόβλημα κατά την σύνδεση με τον διακομιστή αλληλογραφίας! \n"
                            "Ο διακομιστής δεν δέχτηκε το όνομα χρήστη ή τον κωδικό."));
    QVERIFY(!messages[1].text.contains(MainMod::gDataPath));
    QVERIFY(panel->isVisible());
}

void tst_mergeMail::longSkippedListIsCut()
{
    QList<MergeMail::Skipped> skipped;
    // This gives SkippedListed + 3 entries. Because the expected total is 23, SkippedListed is 20
    // here. Only card 1 is NotAnAddress; the names carry a trailing space, yet the expected lines
    // show none before the colon.
    for (int i = 1; i <= MergeMail::SkippedListed + 3; ++i)
        skipped << MergeMail::Skipped{QStringLiteral("Κάρτα %1 ").arg(i),
                                      i == 1 ? MergeMail::Skip::NotAnAddress
                                             : MergeMail::Skip::NoAddress};
    MergeMail::Outcome outcome;
    outcome.sent = 1;
    const QStringList lines =
        MergeMail::closingText(outcome, skipped).split(QStringLiteral("\r\n"));
    QVERIFY(lines.contains(QStringLiteral("Κάρτες που παραλείφθηκαν: 23")));
    QVERIFY(lines.contains(QStringLiteral("Κάρτα 1: άκυρη διεύθυνση")));
    QVERIFY(lines.contains(QStringLiteral("Κάρτα 20: χωρίς διεύθυνση e-mail")));
    // Joining the lines checks that no line at all mentions card 21, not only that no whole line
    // equals it.
    QVERIFY(!lines.join(u'\n').contains(QStringLiteral("Κάρτα 21")));
    // The tail counts the unlisted cards: 23 − 20 = 3.
    QCOMPARE(lines.last(), QStringLiteral("... και άλλες 3"));
}

void tst_mergeMail::headerFieldsRefuseLineBreaks_data()
{
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("toName");
    QTest::addColumn<QString>("toAddress");
    QTest::addColumn<bool>("refused");
    const QString name = QStringLiteral("Βήτα, Βασίλης");
    const QString to = QStringLiteral("vita@example.gr");
    QTest::newRow("plain") << QStringLiteral("Πρόσκληση") << name << to << false;
    QTest::newRow("subject with CR LF")
        << QStringLiteral("Πρόσκληση\r\nBcc: x@example.gr") << name << to << true;
    QTest::newRow("subject with LF") << QStringLiteral("a\nb") << name << to << true;
    QTest::newRow("name with CR") << QStringLiteral("Θέμα") << QStringLiteral("Β\rX: y") << to
                                  << true;
    QTest::newRow("address with a second line")
        << QStringLiteral("Θέμα") << name << QStringLiteral("vita@example.gr\nRCPT TO:<x@y.gr>")
        << true;
    QTest::newRow("two addresses")
        << QStringLiteral("Θέμα") << name << QStringLiteral("a@example.gr,b@example.gr") << true;
    QTest::newRow("address with a name")
        << QStringLiteral("Θέμα") << name << QStringLiteral("Β <vita@example.gr>") << true;
}

void tst_mergeMail::headerFieldsRefuseLineBreaks()
{
    QFETCH(QString, subject);
    QFETCH(QString, toName);
    QFETCH(QString, toAddress);
    QFETCH(bool, refused);
    SmtpMail::Account account;
    account.fromAddress = QStringLiteral("info@pappas.gr");
    account.fromName = QStringLiteral("Ιατρείο Παππά");
    SmtpMail::Message m;
    m.subject = subject;
    m.toName = toName;
    m.toAddress = toAddress;
    // refusal returns an empty string for an acceptable message and a non-empty reason otherwise;
    // only emptiness is compared.
    QCOMPARE(!SmtpMail::refusal(account, m).isEmpty(), refused);
}

void tst_mergeMail::greekHeadersAreEncoded()
{
    // Pure ASCII text passes through unencoded.
    QCOMPARE(SmtpMail::encodedWord(QStringLiteral("Offer")), QByteArray("Offer"));
    const QString greek = QStringLiteral("Πρόσκληση στα εγκαίνια του νέου ιατρείου μας 🎉");
    const QByteArray encoded = SmtpMail::encodedWord(greek);
    QByteArray decoded;
    // Non-ASCII text becomes space-separated encoded-words of at most 75 bytes each. mid(10, size
    // − 12) strips the 10-byte "=?UTF-8?B?" prefix and the 2-byte "?=" suffix before decoding. The
    // decoded bytes are joined before conversion, so only the whole text, emoji included, is
    // checked to round-trip.
    for (const QByteArray &word : encoded.split(' ')) {
        QVERIFY(word.startsWith("=?UTF-8?B?") && word.endsWith("?="));
        QVERIFY(word.size() <= 75);
        decoded += QByteArray::fromBase64(word.mid(10, word.size() - 12));
    }
    QCOMPARE(QString::fromUtf8(decoded), greek);
    QCOMPARE(SmtpMail::mailbox(QStringLiteral("Doe, John"), QStringLiteral("j@example.gr")),
             QByteArray("\"Doe, John\" <j@example.gr>"));
}

void tst_mergeMail::mailSettingsAreCheckedBeforeTheyAreSaved()
{
    // The dialog opens filled from the values saved in init.
    MergeMailSettings dialog;
    auto *server = Support::child<QLineEdit>(&dialog, "txtServer");
    QCOMPARE(server->text(), QStringLiteral("smtps://mail.pappas.gr:465"));
    QCOMPARE(Support::child<QLineEdit>(&dialog, "txtFrom")->text(),
             QStringLiteral("info@pappas.gr"));
    server->setText(QStringLiteral("http://mail.pappas.gr"));
    // An http address is turned down. One message box is shown, the dialog stays Rejected, and the
    // saved server is unchanged.
    dialog.accept();
    QCOMPARE(m_home->ui().messages().size(), 1);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(SmtpMail::savedAccount().server, QStringLiteral("smtps://mail.pappas.gr:465"));

    // A plain smtp address with an IP and a port is accepted, and both fields are saved together.
    server->setText(QStringLiteral("smtp://127.0.0.1:2525"));
    Support::child<QLineEdit>(&dialog, "txtFrom")->setText(QStringLiteral("desk@pappas.gr"));
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(SmtpMail::savedAccount().server, QStringLiteral("smtp://127.0.0.1:2525"));
    QCOMPARE(SmtpMail::savedAccount().fromAddress, QStringLiteral("desk@pappas.gr"));
}

QTEST_MAIN(tst_mergeMail)
#include "tst_mergeMail.moc"
