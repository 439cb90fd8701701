#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <functional>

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
    void includeFinderReadsEveryForm_data();
    void includeFinderReadsEveryForm();
    void cycleFinderSeesACycle_data();
    void cycleFinderSeesACycle();
    void findersSeeWhatTheyLookFor_data();
    void findersSeeWhatTheyLookFor();
    void onlyThePlatformWritesFiles();
    void windowsTypeNoLengthOfTheirOwn();
    void noGroupByItsNumber();
    void windowsKeepNoInstanceOfTheirOwn();
    void readsAreDescribedOnce();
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

// Every source file under src by its path there, without its comments.
const QMap<QString, QString> &sourceFiles()
{
    static const QMap<QString, QString> files = [] {
        const QString src = sourceRoot();
        QMap<QString, QString> out;
        QDirIterator it(src, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            out.insert(path.mid(src.size() + 1), withoutComments(readAll(path)));
        }
        return out;
    }();
    return files;
}

// Each class the code declares with the classes it derives from.
QMap<QString, QStringList> classBases(const QString &code)
{
    static const QRegularExpression declared(QStringLiteral(
        "\\b(?:class|struct)\\s+(?:\\w+\\s+)?(\\w+)\\s*(?:final\\s*)?:\\s*([^{;]+)\\{"));
    static const QRegularExpression base(QStringLiteral("(?:public|protected|private)?\\s*(\\w+)"));
    QMap<QString, QStringList> out;
    for (auto it = declared.globalMatch(code); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QStringList bases;
        for (const QString &part : m.captured(2).split(QLatin1Char(','))) {
            const auto b = base.match(part.trimmed());
            if (b.hasMatch())
                bases << b.captured(1);
        }
        out.insert(m.captured(1), bases);
    }
    return out;
}

// The widget classes windows are made of; a class deriving from one (or from a window class of
// ours) is a window, whatever its file is called.
bool isQtWidget(const QString &name)
{
    static const QRegularExpression widgets(QStringLiteral(
        "^Q(Widget|Dialog|MainWindow|Frame|AbstractScrollArea|ScrollArea|TreeWidget|TreeView|"
        "TableWidget|TableView|ListWidget|ListView|AbstractItemView|TextEdit|PlainTextEdit|"
        "TextBrowser|GroupBox|TabWidget|StackedWidget|Splitter|MdiSubWindow|Wizard|WizardPage|"
        "DockWidget)$"));
    return widgets.match(name).hasMatch();
}

// The window classes declared in `code`, given those declared anywhere in src.
QStringList windowClassesIn(const QString &code);

// Every window class of the program: a fixed point over the classes of every file.
const QSet<QString> &programWindows()
{
    static const QSet<QString> windows = [] {
        QMap<QString, QStringList> bases;
        for (const QString &code : sourceFiles())
            bases.insert(classBases(code));
        QSet<QString> out;
        for (bool grew = true; grew;) {
            grew = false;
            for (auto it = bases.cbegin(); it != bases.cend(); ++it) {
                if (out.contains(it.key()))
                    continue;
                for (const QString &b : it.value())
                    if (isQtWidget(b) || out.contains(b)) {
                        out.insert(it.key());
                        grew = true;
                        break;
                    }
            }
        }
        return out;
    }();
    return windows;
}

QStringList windowClassesIn(const QString &code)
{
    const QMap<QString, QStringList> bases = classBases(code);
    QStringList found;
    for (auto it = bases.cbegin(); it != bases.cend(); ++it)
        for (const QString &b : it.value())
            if (isQtWidget(b) || programWindows().contains(b)) {
                found << it.key();
                break;
            }
    return found;
}

// What makes a file a window's: its name, a window class declared or defined in it, or the
// child-window kit it uses.
QStringList windowMarksIn(const QString &code)
{
    // A window's own use of the kit, not another's opening or closing it.
    static const QRegularExpression childWindow(QStringLiteral(
        "\\bChildWindow::(?:keepPlace|keepCentred|close|waitFor|show)\\s*\\(\\s*this\\b"));
    static const QRegularExpression defined(
        QStringLiteral("^(?:[\\w:<>*&]+[ \\t]+)*(\\w+)::~?\\w+\\s*\\("),
        QRegularExpression::MultilineOption);
    QStringList found = windowClassesIn(code);
    for (auto it = defined.globalMatch(code); it.hasNext();) {
        const QString cls = it.next().captured(1);
        if (programWindows().contains(cls) && !found.contains(cls))
            found << cls;
    }
    if (const auto m = childWindow.match(code); m.hasMatch())
        found << m.captured(0);
    return found;
}

// Every window file by its path under src, without its comments; the kits that windows are
// made of (src/kit, src/platform) are not windows themselves.
QMap<QString, QString> windowFiles()
{
    QMap<QString, QString> out;
    const QMap<QString, QString> &files = sourceFiles();
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        const bool kit = it.key().startsWith(QStringLiteral("kit/")) ||
                         it.key().startsWith(QStringLiteral("platform/"));
        if (isWindowFile(it.key()) || (!kit && !windowMarksIn(it.value()).isEmpty()))
            out.insert(it.key(), it.value());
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

// What keeps the user or a thread waiting: a wait cursor, the events turned by hand (a nested
// event loop, processEvents, the sliced form's betweenSlices, a wait box that turns them), a
// sleep, or a blocking wait for a process or a device.
QStringList waitsIn(const QString &code)
{
    static const QRegularExpression waits(QStringLiteral(
        "\\b(WaitCursor|setOverrideCursor|processEvents|QEventLoop|betweenSlices|"
        "(?:QThread::)?u?msleep|QThread::u?sleep|sleep_for|sleep_until|u?sleep(?=\\s*\\()|"
        "nanosleep|waitFor(?:Finished|Started|ReadyRead|BytesWritten|Connected|Disconnected|"
        "NewConnection|Encrypted)|QueryWait::stopAsked|QueryWait\\s+\\w+(?=\\s*[({]))\\b"));
    QStringList found;
    for (auto it = waits.globalMatch(code); it.hasNext();)
        found << it.next().captured(1).simplified();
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
        if (buffer.match(code).hasMatch())
            continue;
        // The mode written in the call, or held in a variable the call names.
        const QString args = m.captured(2).trimmed();
        const QRegularExpression held(
            QStringLiteral("\\b%1\\s*(?:=|\\{|\\()[^;]*\\b(?:WriteOnly|ReadWrite|Append|"
                           "Truncate|NewOnly)\\b")
                .arg(QRegularExpression::escape(args)));
        if (writeMode.match(args).hasMatch() ||
            (QRegularExpression(QStringLiteral("^\\w+$")).match(args).hasMatch() &&
             held.match(code).hasMatch()))
            found << m.captured(0).simplified().left(60);
    }
    // A temporary file, a PDF or a picture written to a path: files all the same.
    static const QRegularExpression writers(
        QStringLiteral("\\b(?:QTemporaryFile|QPdfWriter|QImageWriter)\\b"));
    for (auto it = writers.globalMatch(code); it.hasNext();)
        found << it.next().captured(0);
    static const QRegularExpression pictures(
        QStringLiteral("\\b(?:QImage|QPixmap|QPicture|QBitmap)\\s*\\*?\\s*(\\w+)\\s*[;=({]"));
    QStringList pictureNames;
    for (auto it = pictures.globalMatch(code); it.hasNext();)
        pictureNames << QRegularExpression::escape(it.next().captured(1));
    const QString savers =
        QStringLiteral(
            "(?:\\b(?:grab|toImage|toPixmap|scaled\\w*|copy|convertTo\\w*)\\s*\\([^;]*?\\)|"
            "\\bQ(?:Image|Pixmap)\\s*\\([^;]*?\\)") +
        (pictureNames.isEmpty()
             ? QString()
             : QStringLiteral("|\\b(?:") + pictureNames.join(u'|') + QStringLiteral(")\\b")) +
        QStringLiteral(")\\s*(?:\\.|->)\\s*save\\s*\\(");
    for (auto it = QRegularExpression(savers).globalMatch(code); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // A picture saved into a buffer in memory.
        static const QRegularExpression into(QStringLiteral("^\\s*&\\s*(\\w+)"));
        const auto target = into.match(code.mid(m.capturedEnd()));
        if (target.hasMatch() &&
            QRegularExpression(QStringLiteral("\\bQBuffer\\s+%1\\b").arg(target.captured(1)))
                .match(code)
                .hasMatch())
            continue;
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

// A window kept in a pointer of its own at file scope (or a function's static): the open one
// is found through ChildWindow (find, open), so a closed one is never taken for it.
QStringList ownInstancesIn(const QString &code)
{
    static const QRegularExpression kept(
        QStringLiteral("^(?:static[ \\t]+)?(?:QPointer<(\\w+)>|(\\w+)[ \\t]*\\*)[ \\t]*\\w+[ \\t]*"
                       "(?:=[ \\t]*nullptr[ \\t]*)?;|\\bstatic[ \\t]+QPointer<(\\w+)>"),
        QRegularExpression::MultilineOption);
    const QStringList declared = windowClassesIn(code);
    QStringList found;
    for (auto it = kept.globalMatch(code); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString cls = m.captured(1);
        if (cls.isEmpty())
            cls = m.captured(2).isEmpty() ? m.captured(3) : m.captured(2);
        if (programWindows().contains(cls) || declared.contains(cls) ||
            cls.startsWith(QStringLiteral("frm")))
            found << m.captured(0);
    }
    return found;
}

// A read kept in step with its statement by hand: a column taken by its number
// (`query.value(2)`, `isNull(0)`), or a loop of its own over a statement's rows. The column
// list (src/data/StoreColumns.h) builds a statement's SELECT and its reader together, and
// Store::rows / each / eachRow step through the rows (src/data/Store.h).
QStringList handReadsIn(const QString &code)
{
    static const QRegularExpression hand(
        QStringLiteral("\\b(?:value|isNull)\\s*\\(\\s*\\d+\\s*\\)|"
                       "\\b(?:while\\s*\\(|for\\s*\\([^;)]*;)\\s*\\w+\\s*(?:\\.|->)\\s*next\\s*"
                       "\\(\\s*\\)"));
    QStringList found;
    for (auto it = hand.globalMatch(code); it.hasNext();)
        found << it.next().captured(0);
    return found;
}

// What reaches the desktop past ui() (src/platform/UiServices.h): dialogs, messages, the
// bell, processes, sounds, the clock.
QStringList desktopIn(const QString &code)
{
    static const QRegularExpression banned(QStringLiteral(
        "\\b(QMessageBox|QErrorMessage|QFileDialog|QInputDialog|QFontDialog|QColorDialog|"
        "QPrintDialog|QPageSetupDialog|QPrintPreviewDialog|QPrintPreviewWidget|QProgressDialog|"
        "QDesktopServices|QProcess|QSoundEffect|QMediaPlayer|QSystemTrayIcon|"
        "Q(?:Gui|Core)?Application::beep|qApp\\s*->\\s*beep|"
        "QDateTime::currentDateTime\\w*|QDate::currentDate|QTime::currentTime)\\b"));
    QStringList found;
    for (auto it = banned.globalMatch(code); it.hasNext();)
        found << it.next().captured(1);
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
    QStringList found;
    const QMap<QString, QString> &files = sourceFiles();
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        if (skipped(it.key()))
            continue;
        for (const QString &what : finder(it.value()))
            found << it.key() + QStringLiteral(": ") + what;
    }
    return found;
}

// The room (the folder right under src) a path under src lies in.
QString roomOf(const QString &path)
{
    return path.section(QLatin1Char('/'), 0, 0);
}

// The rooms whose headers `file` (a path under src) includes, in whichever form the include is
// written: <cards/X.h>, "cards/X.h", "../cards/X.h", or "X.h" beside the file or found by its
// name alone. `tree` holds the paths of the files under src.
QStringList includedRooms(const QString &file, const QString &code, const QSet<QString> &tree)
{
    static const QRegularExpression include(
        QStringLiteral("^\\s*#\\s*include\\s*([<\"])([^>\"]+)[>\"]"),
        QRegularExpression::MultilineOption);
    QSet<QString> rooms;
    for (const QString &path : tree)
        rooms.insert(roomOf(path));
    const QString dir =
        file.contains(QLatin1Char('/')) ? file.section(QLatin1Char('/'), 0, -2) : QString();
    QStringList found;
    for (auto it = include.globalMatch(code); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString name = m.captured(2).trimmed();
        QStringList candidates;
        if (m.captured(1) == QStringLiteral("\""))
            candidates << QDir::cleanPath(dir + QLatin1Char('/') + name);
        candidates << QDir::cleanPath(name);
        QString to;
        for (const QString &c : candidates)
            if (tree.contains(c)) {
                to = c;
                break;
            }
        if (to.isEmpty() && !name.contains(QLatin1Char('/'))) {
            // A name alone found in one folder: the header of that folder.
            QStringList byName;
            for (const QString &path : tree)
                if (path.section(QLatin1Char('/'), -1) == name)
                    byName << path;
            if (byName.size() == 1)
                to = byName.first();
        }
        if (to.isEmpty()) {
            // Not (yet) a file: a path from src, or from the file's folder when it starts there.
            const QString c =
                name.startsWith(QLatin1Char('.')) ? candidates.first() : candidates.last();
            if (c.contains(QLatin1Char('/')) && rooms.contains(roomOf(c)))
                to = c;
        }
        if (!to.isEmpty() && !found.contains(roomOf(to)))
            found << roomOf(to);
    }
    return found;
}

// A cycle in a graph of rooms, as the rooms along it (first again at the end); empty when there
// is none. A room's reach of itself is no cycle.
QStringList cycleIn(const QMap<QString, QSet<QString>> &graph)
{
    enum class Mark { None, Open, Done };
    QMap<QString, Mark> marks;
    QStringList path;
    QStringList cycle;
    std::function<bool(const QString &)> visit = [&](const QString &room) {
        marks[room] = Mark::Open;
        path << room;
        QStringList next(graph.value(room).cbegin(), graph.value(room).cend());
        next.sort();
        for (const QString &to : next) {
            if (to == room)
                continue;
            if (marks.value(to) == Mark::Open) {
                cycle = path.mid(path.indexOf(to)) << to;
                return true;
            }
            if (marks.value(to) == Mark::None && visit(to))
                return true;
        }
        path.removeLast();
        marks[room] = Mark::Done;
        return false;
    };
    for (auto it = graph.cbegin(); it != graph.cend(); ++it)
        if (marks.value(it.key()) == Mark::None && visit(it.key()))
            return cycle;
    return {};
}

} // namespace

Q_DECLARE_METATYPE(Finder)

void tst_boundaries::onlyThePlatformTouchesTheDesktop()
{
    QVERIFY(QFileInfo(sourceRoot() + QStringLiteral("/platform")).isDir());
    const QStringList found = inSources(desktopIn, [](const QString &name) {
        return name.startsWith(QStringLiteral("platform/"));
    });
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
    // Nested event loops, sleeps and blocking waits live in the kit; the few others say why.
    const QStringList found = inSources(waitsIn, [](const QString &name) {
        static const QSet<QString> allowed{
            // The cursor itself.
            QStringLiteral("platform/WaitCursor.h"),
            // A few 20 ms tries for a shared lock on the folder while a compaction elsewhere ends,
            // at the start and before the compaction.
            QStringLiteral("platform/FileLock.cpp"),
            // The letters of a mail merge draw on the window's thread between turns of the
            // events (PrintGrid::JobProgress), and a short list printout shows the wait cursor.
            QStringLiteral("printing/PrintGrid.cpp"),
            // The status line shows before the contacts list's read starts.
            QStringLiteral("printing/frmList.cpp"),
            // A ticket printer's device takes its bytes while the cursor waits.
            QStringLiteral("callerid/OrderTicket.cpp")};
        return name.startsWith(QStringLiteral("kit/")) || allowed.contains(name);
    });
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
    QStringList found = inWindows(listsIn);
    // The month's grid of days and the day's half-hours are grids of cells, not lists.
    found.removeIf([](const QString &f) {
        return f.startsWith(QStringLiteral("calendar/DayView.cpp: setHorizontalHeaderLabels")) ||
               f.startsWith(QStringLiteral("calendar/MonthGrid.cpp: setHorizontalHeaderLabels"));
    });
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

    QVERIFY2(cycleIn(deps).isEmpty(),
             qPrintable(QStringLiteral("libraries that reach each other: ") +
                        cycleIn(deps).join(QStringLiteral(" -> "))));

    // Every file of a room, in its subfolders too, includes only its room and the rooms below;
    // and no two rooms include each other, even through others.
    const QMap<QString, QString> &files = sourceFiles();
    const QStringList paths = files.keys();
    const QSet<QString> tree(paths.cbegin(), paths.cend());
    QMap<QString, QSet<QString>> included;
    QStringList found;
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        const QString lib = roomOf(it.key());
        if (!deps.contains(lib))
            continue;
        for (const QString &to : includedRooms(it.key(), it.value(), tree)) {
            if (to == lib || !deps.contains(to))
                continue;
            included[lib].insert(to);
            if (!below.value(lib).contains(to))
                found << it.key() + QStringLiteral(" includes ") + to;
        }
    }
    QVERIFY(included.value(QStringLiteral("cards")).contains(QStringLiteral("kit")));
    QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("includes up the library order:\n") +
                                         found.join(QLatin1Char('\n'))));
    const QStringList cycle = cycleIn(included);
    QVERIFY2(cycle.isEmpty(), qPrintable(QStringLiteral("rooms that include each other: ") +
                                         cycle.join(QStringLiteral(" -> "))));
}

void tst_boundaries::includeFinderReadsEveryForm_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("rooms");
    const auto row = [](const char *name, const char *file, const char *code,
                        const QStringList &rooms) {
        QTest::newRow(name) << QString::fromUtf8(file) << QString::fromUtf8(code) << rooms;
    };
    const QString cards = QStringLiteral("cards");
    const QString kit = QStringLiteral("kit");
    row("room and header", "kit/FormKit.cpp", "#include \"cards/CardStore.h\"", {cards});
    row("angle brackets", "kit/FormKit.cpp", "#include <cards/CardStore.h>", {cards});
    row("spaces and hash apart", "kit/FormKit.cpp", "  #  include   <cards/CardStore.h>", {cards});
    row("up a folder", "kit/FormKit.cpp", "#include \"../cards/CardStore.h\"", {cards});
    row("up two from a subfolder", "kit/deep/Thing.cpp", "#include \"../../cards/CardStore.h\"",
        {cards});
    row("a name alone beside the file", "cards/CardWindow.cpp", "#include \"CardStore.h\"",
        {cards});
    row("a name alone from another folder", "kit/FormKit.cpp", "#include \"CardStore.h\"", {cards});
    row("a header not yet written", "kit/FormKit.cpp", "#include \"cards/Planned.h\"", {cards});
    row("its own room", "kit/FormKit.cpp", "#include \"kit/FormKit.h\"", {kit});
    row("Qt and the standard library", "kit/FormKit.cpp",
        "#include <QWidget>\n#include <vector>\n#include <sqlite3.h>", {});
}

void tst_boundaries::includeFinderReadsEveryForm()
{
    QFETCH(QString, file);
    QFETCH(QString, code);
    QFETCH(QStringList, rooms);
    const QSet<QString> tree{QStringLiteral("cards/CardStore.h"), QStringLiteral("kit/FormKit.h"),
                             QStringLiteral("kit/deep/Thing.cpp"),
                             QStringLiteral("queries/QueryStore.h")};
    QCOMPARE(includedRooms(file, code, tree), rooms);
}

void tst_boundaries::cycleFinderSeesACycle_data()
{
    QTest::addColumn<QStringList>("edges");
    QTest::addColumn<int>("length");
    QTest::newRow("two rooms") << QStringList{QStringLiteral("cards>history"),
                                              QStringLiteral("history>cards")}
                               << 3;
    QTest::newRow("through a third")
        << QStringList{QStringLiteral("cards>history"), QStringLiteral("history>queries"),
                       QStringLiteral("queries>cards"), QStringLiteral("cards>kit")}
        << 4;
    QTest::newRow("a room and itself") << QStringList{QStringLiteral("cards>cards")} << 0;
    QTest::newRow("a tree") << QStringList{QStringLiteral("cards>kit"),
                                           QStringLiteral("history>kit"),
                                           QStringLiteral("kit>data")}
                            << 0;
}

void tst_boundaries::cycleFinderSeesACycle()
{
    QFETCH(QStringList, edges);
    QFETCH(int, length);
    QMap<QString, QSet<QString>> graph;
    for (const QString &e : edges)
        graph[e.section(u'>', 0, 0)].insert(e.section(u'>', 1, 1));
    QCOMPARE(cycleIn(graph).size(), length);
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
    row("picture into a buffer in memory", fileWritesIn,
        "QBuffer buffer(&bytes); QImage image(p); image.save(&buffer, \"PNG\");", 0);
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
    row("temporary file", fileWritesIn, "QTemporaryFile tmp(dir + \"/x\"); tmp.open();", 1);
    row("picture saved", fileWritesIn,
        "QImage img(16, 16, QImage::Format_RGB32); img.save(path); QPixmap *p = nullptr; "
        "p->save(path, \"PNG\");",
        2);
    row("picture made and saved at once", fileWritesIn,
        "widget->grab().save(path); QImage(path).scaled(8, 8).save(out);", 2);
    row("pdf and image writers", fileWritesIn,
        "QPdfWriter pdf(path); QImageWriter w(path); w.write(img);", 2);
    row("write mode in a variable", fileWritesIn,
        "const auto mode = QIODevice::WriteOnly | QIODevice::Truncate;\nQFile f(p); f.open(mode);",
        1);
    row("read mode in a variable", fileWritesIn,
        "const auto mode = QIODevice::ReadOnly; QFile f(p); f.open(mode);", 0);
    row("a store's save", fileWritesIn,
        "CardStore::save(db, card); SaveConflict::save(this, edit); m_settings.save();", 0);
    row("message box", desktopIn, "QMessageBox::warning(this, t, m);", 1);
    row("bell", desktopIn, "QApplication::beep(); qApp->beep(); QGuiApplication::beep();", 3);
    row("error message", desktopIn, "auto *e = new QErrorMessage(this); e->showMessage(t);", 1);
    row("print preview", desktopIn,
        "QPrintPreviewDialog preview(&printer); QPrintPreviewWidget w(&printer);", 2);
    row("clock", desktopIn, "QDateTime::currentDateTime(); QDate::currentDate();", 2);
    row("through ui()", desktopIn, "ui().beep(); Ui::msg(t, MsgButtons::Ok); ui().now();", 0);
    row("wait cursor", waitsIn, "QApplication::setOverrideCursor(Qt::WaitCursor);", 2);
    row("wait cursor object", waitsIn, "{ const WaitCursor wait; read(); }", 1);
    row("events by hand", waitsIn, "while (busy) QCoreApplication::processEvents();", 1);
    row("nested event loop", waitsIn,
        "QEventLoop loop; connect(r, &R::done, &loop, &QEventLoop::quit); loop.exec();", 2);
    row("sleeps", waitsIn,
        "QThread::msleep(20); QThread::sleep(1); usleep(5); "
        "std::this_thread::sleep_for(std::chrono::milliseconds(5));",
        4);
    row("blocking waits", waitsIn,
        "proc.waitForFinished(); sock->waitForReadyRead(100); watcher.waitForFinished();", 3);
    row("sliced form", waitsIn, "OffThread::betweenSlices();", 1);
    row("a wait box that turns the events", waitsIn,
        "QueryWait wait(this); read([&wait] { return wait.stopAsked(); });", 1);
    row("a job", waitsIn, "OffThread::withProgress(shown, work); job.stopAsked();", 0);
    row("window by base", windowMarksIn, "class MergePanel : public QWidget\n{", 1);
    row("dialog by base", windowMarksIn, "class Picker final : public QDialog {", 1);
    row("window over a window of ours", windowMarksIn,
        "class frmX : public PeriodListWindow<Row>, private Other {", 1);
    row("window's file by its members", windowMarksIn,
        "MergePanel::MergePanel(QWidget *p)\n    : QWidget(p)\n{\n}", 1);
    row("a child window", windowMarksIn, "ChildWindow::keepPlace(this, {a, b});", 1);
    row("no window", windowMarksIn,
        "class Worker : public QObject {\n}; struct Row { int a; }; void f() { "
        "frmList2::showQuery(q); }",
        0);
    row("sql in a literal", sqlIn, "auto s = QStringLiteral(\"SELECT a \"\n \"FROM b\");", 1);
    row("sql object", sqlIn, "QSqlQuery q(db); q.exec();", 1);
    row("database alone", sqlIn, "QSqlDatabase db; auto t = QStringLiteral(\"Επιλογή από\");", 0);
    row("window kept at file scope", ownInstancesIn,
        "namespace {\nQPointer<frmAlarm> g_instance;\nfrmCalend *g_open = nullptr;\n}", 2);
    row("window kept in a function's static", ownInstancesIn,
        "frmX *frmX::instance()\n{\n    static QPointer<frmX> one;\n    return one;\n}", 1);
    row("window found through the kit", ownInstancesIn,
        "class Pad : public QWidget {\n    QPointer<frmDate> m_editor;\n};\n"
        "frmDate *frmDate::instance()\n{\n    return ChildWindow::find<frmDate>();\n}\n"
        "QPointer<QTranslator> installed;\nUiServices *g_installed = nullptr;",
        0);
    row("column by its number", handReadsIn,
        "q.value(0).toString(); r.value( 3 ); record.value(1); query.isNull(2);", 4);
    row("columns through their list", handReadsIn,
        "Store::readRow(q, columns); query.value(int(i)); parts.value(Street); "
        "values.value(c); o.value(QStringLiteral(\"values\")); QString().isNull();",
        0);
    row("rows by a loop of its own", handReadsIn,
        "while (q.next()) list << x; while (query->next() && more) {} for (; q.next();) {}", 3);
    row("rows through the kit", handReadsIn,
        "Store::rows<Row>(db, sql, {}, read); while (it.hasNext()) it.next(); "
        "if (!q.next()) return;",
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

void tst_boundaries::windowsKeepNoInstanceOfTheirOwn()
{
    const QStringList found = inSources(ownInstancesIn, [](const QString &name) {
        static const QSet<QString> exempt{
            // The main window itself, not a child of its own area.
            QStringLiteral("session/MDIMain.cpp"),
            // One class for the call log and for each call's window: the log and the window
            // whose pop-up is open are told apart by pointer.
            QStringLiteral("callerid/frmCalls.cpp"),
            // The print window is a free window above the main window, outside its area.
            QStringLiteral("printing/frmPrint.cpp")};
        return name.startsWith(QStringLiteral("kit/")) ||
               name.startsWith(QStringLiteral("platform/")) || exempt.contains(name);
    });
    QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("find the open window through "
                                                        "ChildWindow (find, open):\n") +
                                         found.join(QLatin1Char('\n'))));
}

void tst_boundaries::readsAreDescribedOnce()
{
    // The kits themselves read by position.
    const QStringList found = inSources(handReadsIn, [](const QString &name) {
        return name == QStringLiteral("data/Store.h") ||
               name == QStringLiteral("data/StoreColumns.h");
    });
    QVERIFY2(found.isEmpty(),
             qPrintable(QStringLiteral("describe a read once, as a Store::Columns list, and step "
                                       "through its rows with Store::rows or each:\n") +
                        found.join(QLatin1Char('\n'))));
}

QTEST_MAIN(tst_boundaries)
#include "tst_boundaries.moc"
