// Without a data source "DbfCn" the import window says what it needs and closes. A process of
// its own: unixODBC keeps what it read of its files for the whole process.
#include "kit/ChildWindow.h"
#include "support/WindowFixture.h"
#include "transfer/frmImportDBF.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

// Opens the import window over the WindowFixture's home window, whose ui() keeps each message box
// shown.
class tst_importNoSource : public QObject, public WindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void missingDataSourceSaysSoAndCloses();

private:
    // Holds empty ODBC setup files, deleted with the object.
    QTemporaryDir m_odbc;
};

void tst_importNoSource::init()
{
    startFixture();
    QVERIFY(QDir(m_odbc.path()).mkpath(QStringLiteral("sys")));
    for (const QString &empty :
         {QStringLiteral("/user.ini"), QStringLiteral("/sys/odbcinst.ini")}) {
        QFile f(m_odbc.path() + empty);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // Points unixODBC at the empty files before the window opens, so no DbfCn data source can be
    // found.
    qputenv("ODBCINI", (m_odbc.path() + QStringLiteral("/user.ini")).toUtf8());
    qputenv("ODBCSYSINI", (m_odbc.path() + QStringLiteral("/sys")).toUtf8());
}

void tst_importNoSource::cleanup()
{
    finishFixture();
}

// bringForward opens the window, which must exist before the message is checked; it then closes by
// itself, so the QPointer turns null and QTRY_VERIFY waits for that.
void tst_importNoSource::missingDataSourceSaysSoAndCloses()
{
    frmImportDBF::bringForward();
    QPointer<frmImportDBF> w = ChildWindow::find<frmImportDBF>();
    QVERIFY(w);
    const auto m = m_home->ui().lastMessage();
    QCOMPARE(m.text.section(QLatin1Char('\n'), 0, 1),
             QStringLiteral("Για να εισάγετε στοιχεία από άλλα αρχεία xρειάζεται σύνδεση ODBC "
                            "DSN\nDbfCn: Σύνδεση με τα αντίστοιχα αρχεία"));
    // The third line onward carries error text that is not fixed here, so only its start is
    // compared.
    QVERIFY(m.text.section(QLatin1Char('\n'), 2).startsWith(QStringLiteral("GetConnect  Error: ")));
    QCOMPARE(m.icon, MsgIcon::Critical);
    QCOMPARE(m.title, QStringLiteral("Kordalin - Μήνυμα λάθους"));
    QCOMPARE(m_home->ui().messages().size(), 1);
    QCOMPARE(w->findChild<QTreeWidget *>(QStringLiteral("ListView2"))->topLevelItemCount(), 0);
    QTRY_VERIFY(w.isNull());
}

QTEST_MAIN(tst_importNoSource)
#include "tst_importNoSource.moc"
