#include "callerid/OrderTicket.h"
#include "callerid/ToDosGreek.h"
#include "platform/PrintSurface.h"
#include "platform/RecordingSurface.h"
#include "platform/Settings.h"
#include "support/WindowFixture.h"

#include <QFile>
#include <QTest>
#include <memory>

namespace {

// A ticket the printer took.
OrderTicket::Sent printed(const QStringList &)
{
    // Success with no text and no icon, so the caller goes on and takes the number.
    return {true, QString(), MsgIcon::None};
}

} // namespace

class tst_orderticket : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void everyGreekLetterInCp737_data();
    void everyGreekLetterInCp737();
    void toDosGreekKeepsAsciiAndMarksTheRest();

    void ticketText_data();
    void ticketText();
    void counterAndStampInTheDatabase();
    void counterSetBackGivesThatNumber();
    void missingCounterRowIsReportedAndChangesNothing();
    void ticketNotPrintedTakesNothing_data();
    void ticketNotPrintedTakesNothing();

    void rawBytesToThePort();
    void portFromTheSetting_data();
    void portFromTheSetting();
    void missingPortIsReported();
    void printerPathPrintsTheLinesInAMonospacedFont_data();
    void printerPathPrintsTheLinesInAMonospacedFont();

private:
    qint64 addCard(const QString &surname, const QString &phone1, const QString &phone3,
                   const QString &comment, const QString &lastOrder);
};

void tst_orderticket::init()
{
    startFixture();
    m_home->ui().setNow(QDateTime(QDate(2006, 3, 5), QTime(9, 7, 3)));
}

void tst_orderticket::cleanup()
{
    finishFixture();
}

qint64 tst_orderticket::addCard(const QString &surname, const QString &phone1,
                                const QString &phone3, const QString &comment,
                                const QString &lastOrder)
{
    // An empty lastOrder is stored as NULL, so the card prints a blank last-order date.
    m_data->exec(QStringLiteral("INSERT INTO Cards (επωνυμο, διευθυνση, περιοχη, τηλεφωνο1, "
                                "τηλεφωνο3, ΣΧΟΛΙΑ1, ΤΕΛΕΥΤΑΙΑ_ΚΙΝΗΣΗ) VALUES (?,?,?,?,?,?,?)"),
                 {surname, QStringLiteral("Ερμού 5"), QStringLiteral("Κέντρο"), phone1, phone3,
                  comment, lastOrder.isEmpty() ? QVariant() : QVariant(lastOrder)});
    // max(code) is the row just inserted, since these tests only ever add rows.
    return m_data->scalar(QStringLiteral("SELECT max(code) FROM Cards")).toLongLong();
}

// ---- code page 737 ------------------------------------------------------------------------

void tst_orderticket::everyGreekLetterInCp737_data()
{
    // Each row is a run of letters whose bytes must be consecutive, starting at firstCode.
    QTest::addColumn<QString>("letters");
    QTest::addColumn<int>("firstCode");
    QTest::newRow("capitals") << QStringLiteral("ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩ") << 0x80;
    QTest::newRow("small") << QStringLiteral("αβγδεζηθικλμνξοπρσςτυφχψ") << 0x98;
    QTest::newRow("omega and accented") << QStringLiteral("ωάέήϊίόύϋώΆΈΉΊΌΎΏ") << 0xE0;
    QTest::newRow("capitals with dialytika") << QStringLiteral("ΪΫ") << 0xF4;
}

void tst_orderticket::everyGreekLetterInCp737()
{
    QFETCH(QString, letters);
    QFETCH(int, firstCode);
    const QByteArray bytes = MainMod::ToDosGreek(letters);
    // One byte per letter: no letter expands into two bytes or disappears.
    QCOMPARE(bytes.size(), letters.size());
    for (int i = 0; i < letters.size(); ++i)
        QVERIFY2(uchar(bytes.at(i)) == firstCode + i,
                 qPrintable(letters.mid(i, 1) + QStringLiteral(" -> 0x") +
                            QString::number(uchar(bytes.at(i)), 16)));
}

void tst_orderticket::toDosGreekKeepsAsciiAndMarksTheRest()
{
    QCOMPARE(MainMod::ToDosGreek(QStringLiteral("Άλφα")), QByteArray("\xEA\xA2\xAD\x98"));
    // No letter with both marks in the page: the one with dialytika stands in.
    QCOMPARE(MainMod::ToDosGreek(QStringLiteral("ΐΰ")), QByteArray("\xE4\xE8"));
    // The same letter typed as base and combining accent.
    QCOMPARE(MainMod::ToDosGreek(QStringLiteral("α\u0301")), QByteArray("\xE1"));
    // ASCII letters, digits and punctuation pass through unchanged.
    QCOMPARE(MainMod::ToDosGreek(QStringLiteral("AZ az 09 -:.")), QByteArray("AZ az 09 -:."));
    // A character with no place in the page becomes '?'.
    QCOMPARE(MainMod::ToDosGreek(QStringLiteral("5€")), QByteArray("5?"));
}

// ---- the ticket -----------------------------------------------------------------------------

void tst_orderticket::ticketText_data()
{
    // Each row sets the card's two phones, comment and last order, the calling number, whether the
    // number line prints, and the Ziratone and PrintPizzaLines settings, then lists the expected
    // lines.
    QTest::addColumn<bool>("withCard");
    QTest::addColumn<QString>("phone1");
    QTest::addColumn<QString>("phone3");
    QTest::addColumn<QString>("comment");
    QTest::addColumn<QString>("lastOrder");
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("numberLine");
    QTest::addColumn<QString>("ziratone");
    QTest::addColumn<QString>("feed");
    QTest::addColumn<QStringList>("expected");

    // Matches the clock fixed in init, printed as day/month/year.
    const QString date = QStringLiteral("      ΗΜΕΡΟΜΗΝΙΑ : 05/03/2006  09:07:03");
    const QString rule(50, QLatin1Char('-'));
    // The number line is 25 blanks followed by the counter, which is 41 because ticketText sets aa
    // to 41 first.
    const QString no41 = QString(25, QLatin1Char(' ')) + QStringLiteral("ΑΡ.ΠΑΡ.41");
    // Six labelled lines in a fixed order: surname, last order, address, area, phone and comment.
    auto customer = [](const QString &surname, const QString &last, const QString &addr,
                       const QString &area, const QString &phone, const QString &comment) {
        return QStringList{
            QStringLiteral("  ΕΠΩΝΥΜΟ   : ") + surname, QStringLiteral("  Τ.ΗΜΕΡΟΜ  : ") + last,
            QStringLiteral("  ΔΙΕΥΘΥΝΣΗ : ") + addr,    QStringLiteral("  ΠΕΡΙΟΧΗ   : ") + area,
            QStringLiteral("  ΤΗΛΕΦΩΝΟ  : ") + phone,   QStringLiteral("  ΣΧΟΛΙΑ    : ") + comment};
    };
    const QString addr = QStringLiteral("Ερμού 5"), area = QStringLiteral("Κέντρο");

    // With PrintPizzaLines unset, two blank lines follow the closing rule; the rows below set it
    // to 0, 1 or -3 and get none, one and none.
    QTest::newRow("no card, number line")
        << false << ""
        << ""
        << ""
        << ""
        << "2101234567" << true << ""
        << ""
        << (QStringList{no41, date, rule} + customer("", "", "", "", "2101234567", "") +
            QStringList{rule, "", ""});
    QTest::newRow("no card, no number line, no feed")
        << false << ""
        << ""
        << ""
        << ""
        << "69" << false << ""
        << "0"
        << (QStringList{date, rule} + customer("", "", "", "", "69", "") + QStringList{rule});
    // When the number that rang equals one home phone, the phone line shows the other phone, a
    // blank, then that number; the stored year-month-day last order prints as day/month/year.
    QTest::newRow("caller rang home 1")
        << true << "2101111111"
        << "2103333333"
        << "Κουδούνι 2"
        << "2006-01-20"
        << "2101111111" << true << ""
        << "1"
        << (QStringList{no41, date, rule} +
            customer("Παπάς", "20/01/2006", addr, area, "2103333333 2101111111", "Κουδούνι 2") +
            QStringList{rule, ""});
    QTest::newRow("caller rang home 2")
        << true << "2101111111"
        << "2103333333"
        << ""
        << ""
        << "2103333333" << false << ""
        << "0"
        << (QStringList{date, rule} +
            customer("Παπάς", "", addr, area, "2101111111 2103333333", "") + QStringList{rule});
    // With no match the line is phone1, a blank, phone3, a blank and the number, so an empty
    // phone3 leaves two blanks.
    QTest::newRow("caller from another number, home 2 empty")
        << true << "2101111111"
        << ""
        << ""
        << ""
        << "6944" << false << ""
        << "0"
        << (QStringList{date, rule} + customer("Παπάς", "", addr, area, "2101111111  6944", "") +
            QStringList{rule});
    // Ten digits, the escape as one blank and 24 more digits make the 35 characters kept; the CR
    // and LF in the number become two blanks.
    QTest::newRow("comment cut at 35, control characters print as blanks")
        << true << ""
        << ""
        << QStringLiteral("1234567890\x1b"
                          "123456789012345678901234567890ABCDE")
        << ""
        << "1\r\n2" << false << ""
        << "0"
        << (QStringList{date, rule} +
            customer("Παπάς", "", addr, area, "  1  2", "1234567890 123456789012345678901234") +
            QStringList{rule});
    // Ziratone 1 adds three headed blocks, each after its own rule, with four blank lines under
    // the first head and five under the second; the last head is followed only by the single feed
    // line.
    QTest::newRow("section heads")
        << false << ""
        << ""
        << ""
        << ""
        << "" << false << "1"
        << "1"
        << (QStringList{date, rule} + customer("", "", "", "", "", "") +
            QStringList{rule, "  ΠΙΤΣΕΣ ", "", "", "", "", rule, "  ΜΑΓΕΙΡΙΟ ", "", "", "", "", "",
                        rule, "  ΠΟΤΑ ", ""});
    QTest::newRow("Ziratone 2 is no section block")
        << false << ""
        << ""
        << ""
        << ""
        << "" << false << "2"
        << "-3" << (QStringList{date, rule} + customer("", "", "", "", "", "") + QStringList{rule});
}

void tst_orderticket::ticketText()
{
    QFETCH(bool, withCard);
    QFETCH(QString, phone1);
    QFETCH(QString, phone3);
    QFETCH(QString, comment);
    QFETCH(QString, lastOrder);
    QFETCH(QString, number);
    QFETCH(bool, numberLine);
    QFETCH(QString, ziratone);
    QFETCH(QString, feed);
    QFETCH(QStringList, expected);

    m_data->exec(QStringLiteral("UPDATE options SET aa = 41"));
    if (!ziratone.isEmpty())
        Settings::set(QStringLiteral("Settings"), QStringLiteral("Ziratone"), ziratone);
    if (!feed.isEmpty())
        Settings::set(QStringLiteral("Settings"), QStringLiteral("PrintPizzaLines"), feed);
    const qint64 code =
        withCard ? addCard(QStringLiteral("Παπάς"), phone1, phone3, comment, lastOrder) : 0;

    // PrintPizza returns the lines only when sending succeeds, and printed always succeeds.
    const auto lines = OrderTicket::PrintPizza(code, number, numberLine, printed);
    QVERIFY(lines);
    QCOMPARE(*lines, expected);
    // Every ticket takes a number, shown or not.
    QCOMPARE(m_data->scalar(QStringLiteral("SELECT aa FROM options")).toInt(), 42);
}

void tst_orderticket::counterAndStampInTheDatabase()
{
    // From the fixture's starting counter the three tickets take 1, 2 and 3, leaving 4.
    const qint64 code = addCard(QStringLiteral("Α"), "", "", "", "");
    const qint64 other = addCard(QStringLiteral("Β"), "", "", "", "2001-01-01");
    QVERIFY(OrderTicket::PrintPizza(code, QStringLiteral("1"), true, printed));
    // Code 0 still takes a number but stamps no card.
    QVERIFY(OrderTicket::PrintPizza(0, QStringLiteral("1"), true, printed));
    const auto third = OrderTicket::PrintPizza(code, QStringLiteral("1"), true, printed);
    QVERIFY(third);
    QVERIFY(third->first().endsWith(QStringLiteral("ΑΡ.ΠΑΡ.3")));
    // The ticket shows the order before it; the card now holds today.
    QCOMPARE(third->at(4), QStringLiteral("  Τ.ΗΜΕΡΟΜ  : 05/03/2006"));
    QCOMPARE(m_data->scalar(QStringLiteral("SELECT aa FROM options")).toInt(), 4);
    QCOMPARE(
        m_data->scalar(QStringLiteral("SELECT ΤΕΛΕΥΤΑΙΑ_ΚΙΝΗΣΗ FROM Cards WHERE code=?"), {code})
            .toString(),
        QStringLiteral("2006-03-05"));
    // Only the card a ticket was printed for gets today's date; other keeps its old one.
    QCOMPARE(
        m_data->scalar(QStringLiteral("SELECT ΤΕΛΕΥΤΑΙΑ_ΚΙΝΗΣΗ FROM Cards WHERE code=?"), {other})
            .toString(),
        QStringLiteral("2001-01-01"));
    QVERIFY(m_home->ui().messages().isEmpty());
}

void tst_orderticket::counterSetBackGivesThatNumber()
{
    QVERIFY(TicketData::setNextNumber(7).ok());
    QCOMPARE(TicketData::nextNumber().value.value_or(-1), 7);
    // The callback returns true, as for a printed ticket, so the take stands and the counter moves
    // on to 8.
    const auto t = TicketData::take(0, QDate(2006, 3, 5), [](const TicketData::Taken &) {
                       return true;
                   }).value;
    QVERIFY(t);
    QCOMPARE(t->number, 7);
    QVERIFY(!t->card);
    QCOMPARE(TicketData::nextNumber().value.value_or(-1), 8);
}

void tst_orderticket::missingCounterRowIsReportedAndChangesNothing()
{
    const qint64 code = addCard(QStringLiteral("Α"), "", "", "", "");
    // With the options row gone there is no counter: PrintPizza fails with one critical message
    // and leaves the card's last-order NULL, and nextNumber and setNextNumber both fail.
    m_data->exec(QStringLiteral("DELETE FROM options"));
    QVERIFY(!OrderTicket::PrintPizza(code, QStringLiteral("1"), true, printed));
    QCOMPARE(m_home->ui().messages().size(), 1);
    QCOMPARE(m_home->ui().lastMessage().icon, MsgIcon::Critical);
    QVERIFY(
        m_data->scalar(QStringLiteral("SELECT ΤΕΛΕΥΤΑΙΑ_ΚΙΝΗΣΗ FROM Cards WHERE code=?"), {code})
            .isNull());
    QVERIFY(!TicketData::nextNumber().ok());
    QVERIFY(!TicketData::setNextNumber(5).ok());
}

void tst_orderticket::ticketNotPrintedTakesNothing_data()
{
    QTest::addColumn<bool>("raw");
    QTest::newRow("missing port") << true;
    QTest::newRow("printer fails") << false;
}

void tst_orderticket::ticketNotPrintedTakesNothing()
{
    // The raw row fails on a port file that does not exist, and the other fails on a surface that
    // breaks at step 2.
    QFETCH(bool, raw);
    const qint64 code = addCard(QStringLiteral("Α"), "", "", "", "2001-01-01");
    m_data->exec(QStringLiteral("UPDATE options SET aa = 41"));
    Settings::set(QStringLiteral("Settings"), QStringLiteral("LPT"),
                  m_home->file(QStringLiteral("no-such-port")));
    PrintJobs::setFactory([](const QString &) {
        auto s = std::make_unique<RecordingSurface>();
        s->failAtStep(2);
        return std::unique_ptr<PrintSurface>(std::move(s));
    });
    // printTicket returns false and reports the failure itself.
    QVERIFY(!OrderTicket::printTicket(code, QStringLiteral("2101234567"), true, raw,
                                      QStringLiteral("Κλήση: Α")));
    // Said once, after the file was let go; the number and the card as they were.
    QCOMPARE(m_home->ui().messages().size(), 1);
    QCOMPARE(m_home->ui().lastMessage().icon, MsgIcon::Critical);
    QCOMPARE(m_data->scalar(QStringLiteral("SELECT aa FROM options")).toInt(), 41);
    QCOMPARE(
        m_data->scalar(QStringLiteral("SELECT ΤΕΛΕΥΤΑΙΑ_ΚΙΝΗΣΗ FROM Cards WHERE code=?"), {code})
            .toString(),
        QStringLiteral("2001-01-01"));
    // The next ticket that prints carries that number and shows the old order date.
    const auto next = OrderTicket::PrintPizza(code, QStringLiteral("2101234567"), true, printed);
    QVERIFY(next);
    // The same 41 comes up again, not 42.
    QVERIFY(next->first().endsWith(QStringLiteral("ΑΡ.ΠΑΡ.41")));
    QCOMPARE(next->at(4), QStringLiteral("  Τ.ΗΜΕΡΟΜ  : 01/01/2001"));
}

// ---- sending --------------------------------------------------------------------------------

void tst_orderticket::rawBytesToThePort()
{
    // The port is an ordinary file created empty beforehand, because the raw sender does not
    // create a missing port.
    const QString port = m_home->file(QStringLiteral("lp"));
    {
        QFile f(port);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    Settings::set(QStringLiteral("Settings"), QStringLiteral("LPT"), port);
    // Each line is converted to the page and ended with CR LF, so the empty line becomes a bare CR
    // LF.
    QVERIFY(OrderTicket::SendPizzaFile({QStringLiteral("  ΠΟΤΑ "), QString(), QStringLiteral("Ά1")},
                                       true, QStringLiteral("Κλήση: Παπάς"))
                .ok);
    QFile f(port);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("  \x8f\x8e\x92\x80 \r\n\r\n\xEA"
                                     "1\r\n"));
    QVERIFY(m_home->ui().messages().isEmpty());
}

void tst_orderticket::portFromTheSetting_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("device");
    // An LPT value of 2 gives /dev/lp1, one less; a path is used as it is; unset, non-numeric or
    // zero values fall back to /dev/lp0.
    QTest::newRow("absent") << QString() << "/dev/lp0";
    QTest::newRow("2") << "2"
                       << "/dev/lp1";
    QTest::newRow("path") << "/dev/usb/lp0"
                          << "/dev/usb/lp0";
    QTest::newRow("not a number") << "LPT3"
                                  << "/dev/lp0";
    QTest::newRow("zero") << "0"
                          << "/dev/lp0";
}

void tst_orderticket::portFromTheSetting()
{
    QFETCH(QString, value);
    QFETCH(QString, device);
    // A null value leaves the setting unset, which is the absent row.
    if (!value.isNull())
        Settings::set(QStringLiteral("Settings"), QStringLiteral("LPT"), value);
    QCOMPARE(OrderTicket::portDevice(), device);
}

void tst_orderticket::missingPortIsReported()
{
    const QString port = m_home->file(QStringLiteral("no-such-port"));
    Settings::set(QStringLiteral("Settings"), QStringLiteral("LPT"), port);
    const OrderTicket::Sent sent =
        OrderTicket::SendPizzaFile({QStringLiteral("x")}, true, QStringLiteral("Κλήση: Παπάς"));
    QVERIFY(!sent.ok);
    // The sender does not create the missing file, and its message names the path with a critical
    // icon.
    QVERIFY(!QFile::exists(port));
    QVERIFY(sent.text.contains(port));
    QCOMPARE(sent.icon, MsgIcon::Critical);
}

void tst_orderticket::printerPathPrintsTheLinesInAMonospacedFont_data()
{
    QTest::addColumn<int>("failAt");
    QTest::newRow("printed") << 0;
    QTest::newRow("printer fails") << 2;
}

void tst_orderticket::printerPathPrintsTheLinesInAMonospacedFont()
{
    QFETCH(int, failAt);
    std::shared_ptr<const RecordingSurface::Log> log;
    QString title;
    // The factory records the job name and keeps the surface's log, which outlives the surface
    // through the shared pointer.
    PrintJobs::setFactory([&log, &title, failAt](const QString &jobName) {
        title = jobName;
        auto s = std::make_unique<RecordingSurface>();
        // A failAt of 0 means the surface never fails.
        if (failAt)
            s->failAtStep(failAt);
        log = s->log();
        return std::unique_ptr<PrintSurface>(std::move(s));
    });
    const OrderTicket::Sent sent = OrderTicket::SendPizzaFile(
        {QStringLiteral("  ΕΠΩΝΥΜΟ   : Παπάς"), QString(), QStringLiteral("x")}, false,
        QStringLiteral("Κλήση: Παπάς"));
    const bool ok = sent.ok;
    QVERIFY(log);
    // The queue lists the job under the window it came from.
    QCOMPARE(title, QStringLiteral("Κλήση: Παπάς"));
    // A failure aborts the job rather than ending it, and is reported critically.
    if (failAt) {
        QVERIFY(!ok);
        QVERIFY(log->aborted);
        QVERIFY(!log->ended);
        QCOMPARE(sent.icon, MsgIcon::Critical);
        return;
    }
    QVERIFY(ok);
    QVERIFY(log->ended);
    const auto texts = log->texts();
    // Three lines give two text items, because the empty line draws nothing.
    QCOMPARE(texts.size(), 2);
    QCOMPARE(texts.at(0).text, QStringLiteral("  ΕΠΩΝΥΜΟ   : Παπάς"));
    QCOMPARE(texts.at(0).font.name, QStringLiteral("Courier New Greek"));
    // Only the first line's font name and point size are checked.
    QCOMPARE(texts.at(0).font.size, 12.0);
    // The empty line still takes its place.
    QVERIFY(texts.at(1).rect.top() >= 2 * texts.at(0).rect.height());
    QVERIFY(m_home->ui().messages().isEmpty());
}

QTEST_MAIN(tst_orderticket)
#include "tst_orderticket.moc"
