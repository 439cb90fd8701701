#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

// Dialogs, the desktop, processes, sounds and the clock are reached only through ui(), so
// that every window runs headless under the scripted services. Windows leave SQL to the
// stores beside them and long work to a job, and no library reaches up to one built on top of
// it. Files are written only through FileWrite; a stored text's length and a rights group are
// named where the data is described, never typed again as a number.
class tst_boundaries : public QObject
{
    Q_OBJECT

private slots:
    void onlyThePlatformTouchesTheDesktop();
    void sqlFinderSeesAStatement();
    void windowsHoldNoSql();
    void waitFinderSeesAWait();
    void windowsNeitherWaitNorTurnEvents();
    void listFinderSeesAColumnTable();
    void bigListsAreDescribedThroughTheKit();
    void includesFollowTheLibraryOrder();
    void findersSeeWhatTheyLookFor_data();
    void findersSeeWhatTheyLookFor();
    void onlyThePlatformWritesFiles();
    void windowsTypeNoLengthOfTheirOwn();
    void noGroupByItsNumber();
};

namespace {

QString sourceRoot()
{
    return QDir::cleanPath(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../../src"));
}

QString readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The file without its comments.
QString withoutComments(QString text)
{
    static const QRegularExpression comments(QStringLiteral("//[^\n]*|/\\*.*?\\*/"),
                                             QRegularExpression::DotMatchesEverythingOption);
    return text.remove(comments);
}

// What in the code reaches the database past a store: a query or error object, or a string
// literal that holds (the start of) a statement. Adjacent literals count as one.
QStringList sqlIn(const QString &code)
{
    static const QRegularExpression classes(QStringLiteral("\\bQSql(?!Database\\b)\\w+"));
    static const QRegularExpression literal(QStringLiteral("\"((?:[^\"\\\\\\n]|\\\\.)*)\""));
    static const QRegularExpression statement(
        QStringLiteral("\\b(SELECT\\b[\\s\\S]*\\bFROM|INSERT\\s+INTO|UPDATE\\s+\\S+\\s+SET|"
                       "DELETE\\s+FROM|REPLACE\\s+INTO)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList found;
    for (auto it = classes.globalMatch(code); it.hasNext();)
        found << it.next().captured(0);
    QString text;
    for (auto it = literal.globalMatch(code); it.hasNext();)
        text += it.next().captured(1) + QLatin1Char(' ');
    for (auto it = statement.globalMatch(text); it.hasNext();)
        found << it.next().captured(0).left(40);
    return found;
}

bool isWindowFile(const QString &name)
{
    const QString base = QFileInfo(name).completeBaseName();
    // Pages of a window (the card window's tabs) are part of it.
    return base.startsWith(QStringLiteral("frm")) || base.endsWith(QStringLiteral("Window")) ||
           base.endsWith(QStringLiteral("Page")) || base == QStringLiteral("MDIMain");
}

// Every window file by its path under src, without its comments.
QMap<QString, QString> windowFiles()
{
    const QString src = sourceRoot();
    QMap<QString, QString> out;
    QDirIterator it(src, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (isWindowFile(path))
            out.insert(path.mid(src.size() + 1), withoutComments(readAll(path)));
    }
    return out;
}

using Finder = QStringList (*)(const QString &code);

// What `finder` finds in the window files, each after its file's path.
QStringList inWindows(Finder finder)
{
    const QMap<QString, QString> windows = windowFiles();
    QStringList found;
    for (auto it = windows.cbegin(); it != windows.cend(); ++it) {
        for (const QString &what : finder(it.value()))
            found << it.key() + QStringLiteral(": ") + what;
    }
    return found;
}

// What keeps the user waiting on the window's thread: a wait cursor, or the events turned by
// hand inside a long call.
QStringList waitsIn(const QString &code)
{
    static const QRegularExpression waits(
        QStringLiteral("\\b(WaitCursor|setOverrideCursor|processEvents)\\b"));
    QStringList found;
    for (auto it = waits.globalMatch(code); it.hasNext();)
        found << it.next().captured(1);
    return found;
}

// What writes, renames or changes the rights of a file past FileWrite (src/platform/FileWrite.h),
// which keeps the old file whole when a write fails. A buffer in memory is no file.
QStringList fileWritesIn(const QString &code)
{
    static const QRegularExpression opens(
        QStringLiteral("\\b(\\w+)\\s*(?:\\.|->)\\s*open\\s*\\(([^;]*?)\\)\\s*[;)|&]"));
    static const QRegularExpression writeMode(
        QStringLiteral("\\b(WriteOnly|ReadWrite|Append|Truncate|NewOnly)\\b"));
    static const QRegularExpression others(QStringLiteral(
        "\\bQSaveFile\\b|\\b(?:QFile|QDir|filesystem)::(?:rename|copy\\w*|link|permissions)\\b|"
        "\\bstd::rename\\b|"
        "(?<![\\w:])::rename\\s*\\(|\\b\\w+\\s*(?:\\.|->)\\s*rename\\s*\\(|"
        "\\bsetPermissions\\b|\\bf?chmod\\s*\\(|\\b(?:std::)?o?fstream\\b|"
        "\\bfopen\\s*\\([^;\"]*\"[^\"]*[wa+][^\"]*\"|"
        "(?<![\\w.>])(?:::)?open\\s*\\([^;]*\\bO_(?:WRONLY|RDWR|CREAT|TRUNC|APPEND)\\b"));
    QStringList found;
    for (auto it = opens.globalMatch(code); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString object = m.captured(1);
        const QRegularExpression buffer(
            QStringLiteral("\\bQBuffer\\s*\\*?\\s*%1\\b").arg(QRegularExpression::escape(object)));
        if (writeMode.match(m.captured(2)).hasMatch() && !buffer.match(code).hasMatch())
            found << m.captured(0).simplified().left(60);
    }
    for (auto it = others.globalMatch(code); it.hasNext();)
        found << it.next().captured(0).simplified().left(60);
    return found;
}

// The arguments of each call of `function` in the code, split at the commas outside brackets.
QList<QStringList> callArguments(const QString &code, const QString &function)
{
    QList<QStringList> calls;
    const QRegularExpression call(QStringLiteral("\\b%1\\s*\\(").arg(function));
    for (auto it = call.globalMatch(code); it.hasNext();) {
        QStringList args{QString()};
        int depth = 0;
        for (qsizetype i = it.next().capturedEnd(); i < code.size(); ++i) {
            const QChar c = code.at(i);
            if (c == QLatin1Char('(') || c == QLatin1Char('{') || c == QLatin1Char('['))
                ++depth;
            else if ((c == QLatin1Char(')') || c == QLatin1Char('}') || c == QLatin1Char(']')) &&
                     depth-- == 0)
                break;
            if (c == QLatin1Char(',') && depth == 0)
                args << QString();
            else
                args.last() += c;
        }
        for (QString &a : args)
            a = a.trimmed();
        calls << args;
    }
    return calls;
}

// A box's typing limit written as a number: a stored text's length comes from its table's
// header (or the card field table), any other limit has a name that says what it holds.
QStringList typedLengthsIn(const QString &code)
{
    static const QRegularExpression number(QStringLiteral("^[1-9]\\d*$"));
    QStringList found;
    const auto literalAt = [&](const QString &function, qsizetype index) {
        for (const QStringList &args : callArguments(code, function)) {
            if (args.size() > index && number.match(args.at(index)).hasMatch())
                found << function + QStringLiteral("(") + args.join(QStringLiteral(", ")) +
                             QStringLiteral(")");
        }
    };
    literalAt(QStringLiteral("setMaxLength"), 0);
    literalAt(QStringLiteral("textBox"), 2);
    literalAt(QStringLiteral("TypingLimit::apply"), 1);
    return found;
}

// A rights group by its number: MainMod::restrictedUser() is the rule, the codes are named in
// data/Users.h.
QStringList groupNumbersIn(const QString &code)
{
    static const QRegularExpression compared(
        QStringLiteral("\\b\\w*[Gg]roup\\w*(?:\\(\\))?\\s*[!=]=\\s*\\d+\\b|"
                       "\\b\\d+\\s*[!=]=\\s*\\w*[Gg]roup\\w*\\b|\\blogOn\\s*\\(\\s*\\d+\\s*\\)"));
    QStringList found;
    for (auto it = compared.globalMatch(code); it.hasNext();)
        found << it.next().captured(0);
    return found;
}

// What describes or fills a big list beside the list kit (src/kit/ListKit.h, BigListWindow.h):
// a column table of its own, a model of its own, or a fill run by hand.
QStringList listsIn(const QString &code)
{
    static const QRegularExpression own(QStringLiteral(
        "\\bstruct\\s+\\w*Column\\b|\\bQStandardItemModel\\b|"
        "\\bpublic\\s+QAbstract(Table|Item|List)Model\\b|\\bsetHorizontalHeaderLabels\\b|"
        "\\bThreadedFill::run\\b"));
    QStringList found;
    for (auto it = own.globalMatch(code); it.hasNext();)
        found << it.next().captured(0);
    return found;
}

// What `finder` finds in every source file whose path under src `skipped` does not take, each
// after its path.
QStringList inSources(Finder finder, bool (*skipped)(const QString &name))
{
    const QString src = sourceRoot();
    QStringList found;
    QDirIterator it(src, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = path.mid(src.size() + 1);
        if (skipped(name))
            continue;
        for (const QString &what : finder(withoutComments(readAll(path))))
            found << name + QStringLiteral(": ") + what;
    }
    return found;
}

} // namespace

Q_DECLARE_METATYPE(Finder)

void tst_boundaries::onlyThePlatformTouchesTheDesktop()
{
    const QString src = sourceRoot();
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

void tst_boundaries::sqlFinderSeesAStatement()
{
    // A store's statements and query are what the window check must catch.
    const QStringList found =
        sqlIn(withoutComments(readAll(sourceRoot() + QStringLiteral("/cards/LinkStore.cpp"))));
    QVERIFY(found.contains(QStringLiteral("QSqlQuery")));
    QVERIFY(found.contains(QStringLiteral("DELETE FROM")));
    QVERIFY(sqlIn(QStringLiteral("auto s = QStringLiteral(\"SELECT a \"\n \"FROM b\");")).size() ==
            1);
    QVERIFY(sqlIn(QStringLiteral("QSqlDatabase db; auto t = QStringLiteral(\"Επιλογή από\");"))
                .isEmpty());
}

void tst_boundaries::windowsHoldNoSql()
{
    QVERIFY(windowFiles().size() > 10);
    const QStringList found = inWindows(sqlIn);
    QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("SQL belongs in a store:\n") +
                                         found.join(QLatin1Char('\n'))));
}

void tst_boundaries::waitFinderSeesAWait()
{
    QCOMPARE(waitsIn(QStringLiteral("QApplication::setOverrideCursor(Qt::WaitCursor);")),
             (QStringList{QStringLiteral("setOverrideCursor"), QStringLiteral("WaitCursor")}));
    QCOMPARE(waitsIn(QStringLiteral("{ const WaitCursor wait; read(); }")).size(), 1);
    QCOMPARE(waitsIn(QStringLiteral("while (busy) QCoreApplication::processEvents();")).size(), 1);
    QVERIFY(waitsIn(QStringLiteral("OffThread::withProgress(shown, work);")).isEmpty());
}

// Long work runs as a job with the progress window (OffThread::withProgress), so the window
// stays live; short work shows nothing.
void tst_boundaries::windowsNeitherWaitNorTurnEvents()
{
    const QStringList found = inWindows(waitsIn);
    QVERIFY2(found.isEmpty(),
             qPrintable(QStringLiteral("long work runs as a job (OffThread::withProgress), short "
                                       "work needs no wait cursor:\n") +
                        found.join(QLatin1Char('\n'))));
}

void tst_boundaries::listFinderSeesAColumnTable()
{
    QCOMPARE(listsIn(QStringLiteral("struct LogColumn { QString caption; };")).size(), 1);
    QCOMPARE(listsIn(QStringLiteral("class M : public QAbstractTableModel {")).size(), 1);
    QCOMPARE(listsIn(QStringLiteral("auto o = ThreadedFill::run<Row>(db, g, r, t, &e);")).size(),
             1);
    QVERIFY(listsIn(QStringLiteral("ListKit::Columns<Row> c{{.caption = t}};")).isEmpty());
}

// A window's list is made from its column description over the list kit, which fills it
// (BigListWindow, or ListKit::List and ListKit::Fill for a window of several lists); the lists
// that differ are no window's and say why in docs/house.md ("A big list").
void tst_boundaries::bigListsAreDescribedThroughTheKit()
{
    const QStringList found = inWindows(listsIn);
    QVERIFY2(found.isEmpty(),
             qPrintable(QStringLiteral("a list's columns are a ListKit::Columns, its fill "
                                       "the list kit's:\n") +
                        found.join(QLatin1Char('\n'))));
}

void tst_boundaries::includesFollowTheLibraryOrder()
{
    const QString src = sourceRoot();
    // Each library and the libraries it names after DEPS in its CMakeLists.txt.
    static const QRegularExpression call(
        QStringLiteral("kordalin_add_library\\(\\s*(\\w+)([^)]*)\\)"));
    static const QRegularExpression word(QStringLiteral("\\S+"));
    static const QRegularExpression cmakeComment(QStringLiteral("#[^\\n]*"));
    QMap<QString, QSet<QString>> deps;
    for (const QFileInfo &dir : QDir(src).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const auto m =
            call.match(readAll(dir.absoluteFilePath() + QStringLiteral("/CMakeLists.txt"))
                           .remove(cmakeComment));
        if (!m.hasMatch())
            continue;
        QSet<QString> named;
        bool inDeps = false;
        for (auto w = word.globalMatch(m.captured(2)); w.hasNext();) {
            const QString token = w.next().captured(0);
            if (token == token.toUpper() && token.front().isLetter())
                inDeps = token == QStringLiteral("DEPS");
            else if (inDeps)
                named.insert(token);
        }
        deps.insert(m.captured(1), named);
    }
    QVERIFY(deps.contains(QStringLiteral("platform")));
    QVERIFY(deps.value(QStringLiteral("cards")).contains(QStringLiteral("kit")));

    // What a library may include: its own headers and those of everything below it.
    QMap<QString, QSet<QString>> below;
    for (auto it = deps.cbegin(); it != deps.cend(); ++it) {
        QSet<QString> reach;
        QStringList todo(it.value().cbegin(), it.value().cend());
        while (!todo.isEmpty()) {
            const QString d = todo.takeLast();
            if (reach.contains(d))
                continue;
            reach.insert(d);
            const QSet<QString> next = deps.value(d);
            todo.append(QStringList(next.cbegin(), next.cend()));
        }
        below.insert(it.key(), reach);
    }

    // The rooms under the features, lowest first: each reaches only the rooms before it, so the
    // kits stay below every feature and the session (start-up, main window, users, maintenance)
    // between the kits and the features.
    const QStringList rooms = {QStringLiteral("platform"), QStringLiteral("data"),
                               QStringLiteral("kit"), QStringLiteral("session")};
    for (qsizetype i = 0; i < rooms.size(); ++i) {
        QVERIFY2(deps.contains(rooms[i]), qPrintable(rooms[i]));
        const QSet<QString> lower(rooms.cbegin(), rooms.cbegin() + i);
        QSet<QString> reached = below.value(rooms[i]);
        reached.subtract(lower);
        QVERIFY2(reached.isEmpty(),
                 qPrintable(rooms[i] + QStringLiteral(" reaches up to ") +
                            QStringList(reached.cbegin(), reached.cend()).join(u' ')));
    }

    static const QRegularExpression include(
        QStringLiteral("^\\s*#\\s*include\\s*\"(\\w+)/[^\"]+\""),
        QRegularExpression::MultilineOption);
    QStringList found;
    for (auto it = below.cbegin(); it != below.cend(); ++it) {
        const QString lib = it.key();
        // The library's sources are the files of its folder, not of folders inside it.
        for (const QFileInfo &file :
             QDir(src + QLatin1Char('/') + lib)
                 .entryInfoList({QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files)) {
            const QString code = withoutComments(readAll(file.filePath()));
            for (auto m = include.globalMatch(code); m.hasNext();) {
                const QString to = m.next().captured(1);
                if (to != lib && deps.contains(to) && !it.value().contains(to))
                    found << lib + QLatin1Char('/') + file.fileName() +
                                 QStringLiteral(" includes ") + to;
            }
        }
    }
    QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("includes up the library order:\n") +
                                         found.join(QLatin1Char('\n'))));
}

void tst_boundaries::findersSeeWhatTheyLookFor_data()
{
    QTest::addColumn<Finder>("finder");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("found");
    const auto row = [](const char *name, Finder finder, const char *code, int found) {
        QTest::newRow(name) << finder << QString::fromUtf8(code) << found;
    };
    row("file opened to write", fileWritesIn,
        "QFile f(path);\nif (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;", 1);
    row("file opened to read", fileWritesIn, "QFile f(path); if (!f.open(QIODevice::ReadOnly))", 0);
    row("buffer in memory", fileWritesIn,
        "QBuffer buffer(&bytes); buffer.open(QIODevice::WriteOnly);", 0);
    row("rename and rights", fileWritesIn,
        "QFile::rename(a, b); dir.rename(a, b); f.setPermissions(p); ::chmod(c, 0600);", 4);
    row("streams and stdio", fileWritesIn,
        "std::ofstream out(p); FILE *f = fopen(p, \"wb\"); FILE *g = fopen(p, \"rb\");", 2);
    row("posix open and copy", fileWritesIn,
        "int fd = ::open(p, O_WRONLY | O_CREAT, 0600); QFile::copy(a, b);", 2);
    row("a store's rename", fileWritesIn, "ListStore::rename(db, table, code, text);", 0);
    row("length typed", typedLengthsIn,
        "box->setMaxLength(25); FormKit::textBox(f, FormKit::arrayName(\"T\", 1), 50, 1, 2, 3);",
        2);
    row("length named", typedLengthsIn,
        "FormKit::textBox(f, QStringLiteral(\"T\"), Dates::SubjectLength, 1080, 960, 5175);"
        "textBox(f, name, 0, 1, 2, 3);",
        0);
    row("group by number", groupNumbersIn,
        "if (MainMod::gUserGroup == 3) {} bool a = 1 != group; logOn(1);", 3);
    row("group by name", groupNumbersIn,
        "if (MainMod::gUserGroup == Users::AdministratorGroup) {} QGroupBox g; int n = 3;", 0);
}

void tst_boundaries::findersSeeWhatTheyLookFor()
{
    QFETCH(Finder, finder);
    QFETCH(QString, code);
    QFETCH(int, found);
    const QStringList what = finder(code);
    QVERIFY2(what.size() == found, qPrintable(what.join(QLatin1Char('\n'))));
}

void tst_boundaries::onlyThePlatformWritesFiles()
{
    const QStringList found = inSources(fileWritesIn, [](const QString &name) {
        // Not files: a printer's device and a serial port take bytes as they come.
        static const QSet<QString> exempt{QStringLiteral("callerid/OrderTicket.cpp"),
                                          QStringLiteral("callerid/QtSerialPort.cpp"),
                                          QStringLiteral("callerid/serial/SerialModule.cpp")};
        return name.startsWith(QStringLiteral("platform/")) || exempt.contains(name);
    });
    QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("write files through FileWrite:\n") +
                                         found.join(QLatin1Char('\n'))));
}

void tst_boundaries::windowsTypeNoLengthOfTheirOwn()
{
    const QStringList found = inWindows(typedLengthsIn);
    QVERIFY2(found.isEmpty(),
             qPrintable(QStringLiteral("a stored text's length comes from its table's header or "
                                       "CardFields; name any other limit:\n") +
                        found.join(QLatin1Char('\n'))));
}

void tst_boundaries::noGroupByItsNumber()
{
    // The codes are named in data/Users.h.
    const QStringList found = inSources(
        groupNumbersIn, [](const QString &name) { return name == QStringLiteral("data/Users.h"); });
    QVERIFY2(found.isEmpty(),
             qPrintable(QStringLiteral("MainMod::restrictedUser() or a group named in "
                                       "data/Users.h:\n") +
                        found.join(QLatin1Char('\n'))));
}

QTEST_MAIN(tst_boundaries)
#include "tst_boundaries.moc"
