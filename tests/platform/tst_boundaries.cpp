#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

// Dialogs, the desktop, processes, sounds and the clock are reached only through ui(), so
// that every window runs headless under the scripted services.
class tst_boundaries : public QObject
{
    Q_OBJECT

private slots:
    void onlyThePlatformTouchesTheDesktop();
};

void tst_boundaries::onlyThePlatformTouchesTheDesktop()
{
    const QString src = QDir::cleanPath(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../../src"));
    QVERIFY(QFileInfo(src + QStringLiteral("/platform")).isDir());
    static const QRegularExpression banned(QStringLiteral(
        "\\b(QMessageBox|QFileDialog|QInputDialog|QFontDialog|QColorDialog|QPrintDialog|"
        "QDesktopServices|QProcess|QSoundEffect|QDateTime::currentDateTime\\w*|"
        "QDate::currentDate|QTime::currentTime)\\b"));
    static const QRegularExpression comment(QStringLiteral("//.*$"));
    QStringList found;
    QDirIterator it(src, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.startsWith(src + QStringLiteral("/platform/")))
            continue;
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        int line = 0;
        while (!f.atEnd()) {
            ++line;
            QString text = QString::fromUtf8(f.readLine());
            text.remove(comment);
            const auto m = banned.match(text);
            if (m.hasMatch())
                found.append(QStringLiteral("%1:%2: %3")
                                 .arg(path.mid(src.size() + 1))
                                 .arg(line)
                                 .arg(m.captured(1)));
        }
    }
    QVERIFY2(found.isEmpty(),
             qPrintable(QStringLiteral("use ui() instead:\n") + found.join(QLatin1Char('\n'))));
}

QTEST_MAIN(tst_boundaries)
#include "tst_boundaries.moc"
