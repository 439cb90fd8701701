#include "BuiltObjects.h"

#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <thread>

// Dialogs, the desktop, processes, sounds and the clock are reached only through ui(), so
// that every window runs headless under the scripted services. Windows leave SQL to the
// stores beside them and long work to a job, and no library reaches up to one built on top of
// it. Files are written only through FileWrite; a stored text's length and a rights group are
// named where the data is described, never typed again as a number.
class tst_boundaries : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sqlFinderSeesAStatement();
    void windowsHoldNoSql();
    void listFinderSeesAColumnTable();
    void bigListsAreDescribedThroughTheKit();
    void includesFollowTheLibraryOrder();
    void includeFinderReadsEveryForm_data();
    void includeFinderReadsEveryForm();
    void cycleFinderSeesACycle_data();
    void cycleFinderSeesACycle();
    void findersSeeWhatTheyLookFor_data();
    void findersSeeWhatTheyLookFor();
    void windowsTypeNoLengthOfTheirOwn();
    void noGroupByItsNumber();
    void picturesAreKeptOneWay();
    void connectionsCloseOneWay();
    void windowsKeepNoInstanceOfTheirOwn();
    void readsAreDescribedOnce();
    void roomsLinkOnlyDownward();
    void linkFinderSeesAnUpwardLink_data();
    void linkFinderSeesAnUpwardLink();
    void librariesTakeSymbolsOnlyFromBelow();
    void floorFinderSeesASymbolFromAbove_data();
    void floorFinderSeesASymbolFromAbove();
    void symbolsStayInTheirRooms_data();
    void symbolsStayInTheirRooms();
    void theJobLayerWaitsForNothing();
    void symbolFinderSeesEveryForm_data();
    void symbolFinderSeesEveryForm();
    void helperFinderFollowsACall_data();
    void helperFinderFollowsACall();
    void windowsCallNoSql();
    void filesOpenedOutsideThePlatformAreRead();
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
    static const QRegularExpression literal(
        QStringLiteral("\\bR\"([^(\\s]*)\\(([\\s\\S]*?)\\)\\1\"|\"((?:[^\"\\\\\\n]|\\\\.)*)\""));
    static const QRegularExpression statement(
        QStringLiteral("\\b(SELECT\\b[\\s\\S]*\\bFROM|INSERT\\s+INTO|UPDATE\\s+\\S+\\s+SET|"
                       "DELETE\\s+FROM|REPLACE\\s+INTO|PRAGMA\\s+\\w+|"
                       "(?:DROP|CREATE|ALTER)\\s+(?:TEMP\\w*\\s+)?(?:TABLE|INDEX|VIEW|TRIGGER)|"
                       "VACUUM|ATTACH\\s+DATABASE|BEGIN(?:\\s+\\w+)?\\s+TRANSACTION)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList found;
    for (auto it = classes.globalMatch(code); it.hasNext();)
        found << it.next().captured(0);
    QString text;
    for (auto it = literal.globalMatch(code); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        text += (m.capturedLength(2) > 0 ? m.captured(2) : m.captured(3)) + QLatin1Char(' ');
    }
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
        "DockWidget|ComboBox|LineEdit|Label|AbstractButton|PushButton|ToolButton|CheckBox|"
        "RadioButton|AbstractSpinBox|SpinBox|DoubleSpinBox|DateEdit|TimeEdit|DateTimeEdit|"
        "CalendarWidget|ProgressBar|Slider|AbstractSlider|ScrollBar|Menu|MenuBar|ToolBar|"
        "StatusBar|HeaderView|ColumnView|Dial|LCDNumber|KeySequenceEdit|FontComboBox|"
        "TabBar|ToolBox|SplashScreen|RubberBand|SizeGrip|FocusFrame|OpenGLWidget)$"));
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

// A file opened to write: the one use of a file that its symbol cannot tell from a read
// (QFile::open takes the mode as a value), so the rooms that may open a file to read are held
// to reading by their text: the mode written in the call or held in a variable it names. A
// buffer in memory is no file.
QStringList writeModesIn(const QString &code)
{
    static const QRegularExpression opens(
        QStringLiteral("\\b(\\w+)\\s*(?:\\.|->)\\s*open\\s*\\(([^;]*?)\\)\\s*[;)|&]"));
    static const QRegularExpression writeMode(
        QStringLiteral("\\b(WriteOnly|ReadWrite|Append|Truncate|NewOnly)\\b"));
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

// The code with its literals emptied (a brace or a semicolon in a text is no code) and its
// preprocessor lines gone.
QString codeOnly(const QString &code)
{
    static const QRegularExpression literal(
        QStringLiteral("\\bR\"([^(\\s]*)\\([\\s\\S]*?\\)\\1\"|\"(?:[^\"\\\\\\n]|\\\\.)*\"|"
                       "'(?:[^'\\\\\\n]|\\\\.)*'|^[ \\t]*#[^\\n]*"),
        QRegularExpression::MultilineOption);
    QString out;
    qsizetype at = 0;
    for (auto it = literal.globalMatch(code); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(code).mid(at, m.capturedStart() - at);
        if (!m.captured(0).trimmed().startsWith(u'#'))
            out += QStringLiteral("\"\"");
        at = m.capturedEnd();
    }
    out += QStringView(code).mid(at);
    return out;
}

// Each declaration of the code whose storage outlives a call: at namespace scope (static,
// inline, extern or none), a class's static member, or a block's static or thread_local. Each
// is the declaration's text, simplified.
QStringList lastingDeclarationsIn(const QString &code)
{
    enum class Scope { Namespace, Class, Block };
    static const QRegularExpression opensNamespace(QStringLiteral("\\bnamespace\\b[^;]*$|"
                                                                  "\\bextern\\s*\"\"\\s*$"));
    static const QRegularExpression opensClass(
        QStringLiteral("\\b(?:class|struct|union|enum)\\b[^=]*$"));
    static const QRegularExpression lasting(
        QStringLiteral("(?:^|[\\s:])(?:static|thread_local)\\b"));
    static const QRegularExpression access(
        QStringLiteral("^(?:\\s*(?:public|private|protected|signals|Q_SIGNALS|Q_OBJECT|"
                       "Q_GADGET|(?:public|private|protected)\\s+(?:slots|Q_SLOTS))\\s*:?)*"));
    QStringList found;
    QList<Scope> scopes{Scope::Namespace};
    const QString text = codeOnly(code);
    qsizetype from = 0; // where the statement under way starts
    const auto statement = [&](qsizetype i) { return text.mid(from, i - from); };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u';') {
            const Scope scope = scopes.last();
            const QString s = statement(i);
            from = i + 1;
            if (scope != Scope::Namespace && !s.contains(QStringLiteral("static")) &&
                !s.contains(QStringLiteral("thread_local")))
                continue;
            const QString d = s.simplified().remove(access).trimmed();
            if (!d.isEmpty() && (scope == Scope::Namespace || lasting.match(d).hasMatch()))
                found << d;
        } else if (c == u'{') {
            const Scope scope = scopes.last();
            const QString s = statement(i);
            if (scope == Scope::Namespace && opensNamespace.match(s).hasMatch()) {
                scopes << Scope::Namespace;
            } else if (opensClass.match(s).hasMatch() && !s.contains(u'(')) {
                scopes << Scope::Class;
            } else if (s.trimmed().isEmpty() || s.contains(u'(') || s.contains(u'[') ||
                       (scope == Scope::Block && !lasting.match(s).hasMatch())) {
                // A function's body (after its members' initialisers too), a lambda's, or a
                // block of statements.
                scopes << Scope::Block;
            } else {
                // An initialiser: part of the declaration.
                for (int depth = 0; i < text.size(); ++i) {
                    if (text.at(i) == u'{')
                        ++depth;
                    else if (text.at(i) == u'}' && --depth == 0)
                        break;
                }
                continue;
            }
            from = i + 1;
        } else if (c == u'}') {
            from = i + 1;
            if (scopes.size() > 1)
                scopes.removeLast();
        }
    }
    return found;
}

// A window kept by a declaration that outlives a call: at file or namespace scope (in a header
// too: inline, extern), a class's static member, a function's static; as a pointer, a
// QPointer, a smart pointer, the window itself or a container of them. The open one is found
// through ChildWindow (find, open), so a closed one is never taken for it.
QStringList ownInstancesIn(const QString &code)
{
    static const QRegularExpression notVariable(QStringLiteral(
        "^(?:using|typedef|friend|return|class|struct|union|enum|namespace|template)\\b"));
    static const QRegularExpression name(QStringLiteral("[\\w:]+\\s*(?:\\[[^\\]]*\\]\\s*)?$"));
    static const QRegularExpression word(QStringLiteral("\\b[A-Za-z_]\\w*\\b"));
    const QStringList declared = windowClassesIn(code);
    QStringList found;
    for (const QString &d : lastingDeclarationsIn(code)) {
        if (notVariable.match(d).hasMatch())
            continue;
        // The type and name before any initialiser; a function or a macro has brackets.
        const qsizetype init = d.indexOf(QRegularExpression(QStringLiteral("[={]")));
        const QString head = (init < 0 ? d : d.left(init)).trimmed();
        if (head.contains(u'(') || head.contains(u')'))
            continue;
        const auto m = name.match(head);
        if (!m.hasMatch() || m.capturedStart() == 0)
            continue;
        const QString type = head.left(m.capturedStart());
        for (auto w = word.globalMatch(type); w.hasNext();) {
            const QString cls = w.next().captured(0);
            if (programWindows().contains(cls) || declared.contains(cls) ||
                cls.startsWith(QStringLiteral("frm"))) {
                found << d.left(80);
                break;
            }
        }
    }
    return found;
}

// A walk of its own over a statement's rows, in whatever loop: a step (next, previous, first,
// last) in a loop's condition or header, or a step whose end breaks the loop. Store::rows /
// each / eachRow step through the rows (src/data/Store.h); a column taken by its place is
// found by its symbol (symbolRules, "reads").
QStringList rowLoopsIn(const QString &code)
{
    static const QRegularExpression loop(QStringLiteral("\\b(?:while|for)\\s*\\("));
    static const QRegularExpression step(
        QStringLiteral("(\\w+)\\s*(?:\\.|->)\\s*(?:next|previous|first|last)\\s*\\(\\s*\\)"));
    static const QRegularExpression breaks(QStringLiteral(
        "\\bif\\s*\\(\\s*!\\s*\\w+\\s*(?:\\.|->)\\s*(?:next|previous)\\s*\\(\\s*\\)\\s*\\)"
        "\\s*\\{?\\s*break\\b"));
    const QString text = codeOnly(code);
    QStringList found;
    for (auto it = loop.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        qsizetype end = m.capturedEnd();
        for (int depth = 1; end < text.size() && depth > 0; ++end) {
            if (text.at(end) == u'(')
                ++depth;
            else if (text.at(end) == u')')
                --depth;
        }
        const QString header = text.mid(m.capturedStart(), end - m.capturedStart());
        for (auto st = step.globalMatch(header); st.hasNext();) {
            // A value stepping to its own next (a text block: `b = b.next()`) is no query.
            const QRegularExpressionMatch sm = st.next();
            const QRegularExpression itself(
                QStringLiteral("\\b%1\\s*=\\s*$").arg(QRegularExpression::escape(sm.captured(1))));
            if (!itself.match(header.left(sm.capturedStart())).hasMatch()) {
                found << header.simplified().left(60);
                break;
            }
        }
    }
    for (auto it = breaks.globalMatch(text); it.hasNext();)
        found << it.next().captured(0).simplified();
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

// Qt's picture cache used directly, in code (comments and texts aside).
QStringList pictureCachesIn(const QString &code)
{
    static const QRegularExpression cache(QStringLiteral("\\bQPixmapCache\\s*::\\s*\\w+"));
    QStringList found;
    for (auto it = cache.globalMatch(codeOnly(withoutComments(code))); it.hasNext();)
        found << it.next().captured(0);
    return found;
}

// A connection closed other than through Database::close.
QStringList connectionClosesIn(const QString &code)
{
    static const QRegularExpression close(
        QStringLiteral("\\b(?:QSqlDatabase\\s*::\\s*removeDatabase|sqlite3_close(?:_v2)?)\\b"));
    QStringList found;
    for (auto it = close.globalMatch(codeOnly(withoutComments(code))); it.hasNext();)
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

// The paths of the files under src, with their rooms and each file's paths by its name alone.
struct SourceTree
{
    explicit SourceTree(const QSet<QString> &paths)
        : paths(paths)
    {
        for (const QString &path : paths) {
            rooms.insert(roomOf(path));
            byName[path.section(QLatin1Char('/'), -1)] << path;
        }
    }
    bool contains(const QString &path) const { return paths.contains(path); }

    QSet<QString> paths;
    QSet<QString> rooms;
    QHash<QString, QStringList> byName;
};

// The rooms whose headers `file` (a path under src) includes, in whichever form the include is
// written: <cards/X.h>, "cards/X.h", "../cards/X.h", or "X.h" beside the file or found by its
// name alone.
QStringList includedRooms(const QString &file, const QString &code, const SourceTree &tree)
{
    static const QRegularExpression include(
        QStringLiteral("^\\s*#\\s*include\\s*([<\"])([^>\"]+)[>\"]"),
        QRegularExpression::MultilineOption);
    const QSet<QString> &rooms = tree.rooms;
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
            const QStringList byName = tree.byName.value(name);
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
    // An include whose header only the preprocessor knows (a macro) cannot be held to the
    // order: "?" and what it names.
    static const QRegularExpression unread(
        QStringLiteral("^\\s*#\\s*include\\s*([^\\s<\"][^\\n]*)"),
        QRegularExpression::MultilineOption);
    for (auto it = unread.globalMatch(code); it.hasNext();)
        found << QStringLiteral("?") + it.next().captured(1).trimmed();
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

// ---- What the compiler made ----

// What a rule of rooms holds: the symbols (demangled, as nm -C prints them) that only its rooms
// may use. A room is a path under src ("kit/", "platform/FileLock."): its objects, and the
// functions of the classes and namespaces declared there, wherever a template or an inline
// function of theirs is instantiated. `offered` names the functions of the rooms that use such
// a symbol and that others may still call, with the reason; any other function of the rooms
// that does is held to the rooms too (a helper in the kit that waits is a wait). `exempt` names
// the functions elsewhere that may, with the reason.
struct SymbolRule
{
    QString key;
    QString what;
    QRegularExpression symbols;
    QStringList rooms;
    QMap<QString, QString> offered;
    QMap<QString, QString> exempt;
    // Whether a helper of the rooms that uses the symbols is held to them too (waits): a store
    // that runs a statement is the rooms' to offer, a helper in the kit that waits is a wait.
    bool helpersToo = false;
};

bool startsWithAny(const QString &name, const QStringList &prefixes)
{
    for (const QString &p : prefixes)
        if (name.startsWith(p))
            return true;
    return false;
}

// The names the program's sources declare (classes, structs, namespaces), each with the files
// that declare it.
const QMap<QString, QStringList> &declaredNames()
{
    static const QMap<QString, QStringList> names = [] {
        static const QRegularExpression declared(
            QStringLiteral("\\b(?:class|struct|namespace|enum\\s+class|enum)\\s+(\\w+)\\s*[:{]"));
        QMap<QString, QStringList> out;
        const QMap<QString, QString> &files = sourceFiles();
        for (auto it = files.cbegin(); it != files.cend(); ++it)
            for (auto m = declared.globalMatch(it.value()); m.hasNext();) {
                QStringList &paths = out[m.next().captured(1)];
                if (!paths.contains(it.key()))
                    paths << it.key();
            }
        return out;
    }();
    return names;
}

QSet<QString> ownNames()
{
    const QStringList names = declaredNames().keys();
    return QSet<QString>(names.cbegin(), names.cend());
}

// The first name of a function ("OffThread" of "OffThread::start<...>(...)").
QString firstName(const QString &function)
{
    static const QRegularExpression first(QStringLiteral("^(\\w+)"));
    const auto m = first.match(Built::qualifiedName(function));
    return m.hasMatch() ? m.captured(1) : QString();
}

// What the rule finds in the objects: each object outside its rooms that uses one of its
// symbols, by the function of the program that does, and the symbol. `declaredIn` gives the
// files that declare a function's first name.
QStringList symbolsOutOfRoom(const SymbolRule &rule, QList<Built::Object> &objects,
                             const std::function<QList<Built::Use>(Built::Object &)> &usesOf,
                             const std::function<QStringList(const QString &)> &declaredIn,
                             const QSet<QString> &own)
{
    const auto inRooms = [&](const QString &function) {
        const QStringList paths = declaredIn(firstName(function));
        if (paths.isEmpty())
            return false;
        for (const QString &p : paths)
            if (!startsWithAny(p, rule.rooms))
                return false;
        return true;
    };
    const auto offered = [&](const QString &f) {
        return startsWithAny(Built::qualifiedName(f), rule.offered.keys());
    };
    QHash<QString, bool> matched;
    const auto matches = [&](const QString &s) {
        auto it = matched.constFind(s);
        if (it == matched.cend())
            it = matched.insert(s, rule.symbols.match(s).hasMatch());
        return *it;
    };
    // The functions of the rooms that use the rule's symbols and are not offered to others,
    // and those of the rooms that call one (a helper of a helper), until none is added.
    QSet<QString> helpers;
    const auto library = [&](const QString &f) { return Built::isLibrarys(f, own); };
    const auto direct = [&](const QString &s) { return matches(s) || helpers.contains(s); };
    for (bool grew = rule.helpersToo; grew;) {
        grew = false;
        for (Built::Object &o : objects) {
            if (!startsWithAny(o.source, rule.rooms))
                continue;
            for (const Built::Use &u : Built::ownUses(usesOf(o), direct, library))
                if (!offered(u.function) && !library(u.function) && !helpers.contains(u.function)) {
                    helpers.insert(u.function);
                    grew = true;
                }
        }
    }
    const auto wanted = [&](const QString &s) { return matches(s) || helpers.contains(s); };
    QStringList found;
    for (Built::Object &o : objects) {
        if (startsWithAny(o.source, rule.rooms))
            continue;
        bool any = false;
        for (const QString &s : o.undefined + o.weak)
            any = any || wanted(s);
        if (!any)
            continue;
        const auto through = [&](const QString &f) {
            return Built::isLibrarys(f, own) || (rule.helpersToo && inRooms(f) && !offered(f));
        };
        for (const Built::Use &u : Built::ownUses(usesOf(o), wanted, through)) {
            if (inRooms(u.function) ||
                startsWithAny(Built::qualifiedName(u.function), rule.exempt.keys()))
                continue;
            found << o.source + QStringLiteral(": ") + u.function + QStringLiteral(" uses ") +
                         u.symbol;
        }
    }
    return found;
}

// The rooms' rules, by what they hold. The desktop (dialogs, messages, the bell, sounds,
// processes, the clock) is reached through ui() (src/platform/UiServices.h), files are written
// through FileWrite (src/platform/FileWrite.h), and waits live in the kit.
QList<SymbolRule> symbolRules()
{
    const auto rx = [](const char *pattern) {
        return QRegularExpression(QString::fromUtf8(pattern));
    };
    const QStringList platform{QStringLiteral("platform/")};
    QList<SymbolRule> rules;
    rules.append(
        {QStringLiteral("writes"),
         QStringLiteral("file writes (FileWrite)"),
         rx("^(?:fopen|fopen64|freopen|freopen64|creat|creat64|open|open64|openat|openat64|"
            "rename|renameat|renameat2|link|linkat|symlink|symlinkat|chmod|fchmod|fchmodat|"
            "chown|fchown|lchown|truncate|truncate64|ftruncate|ftruncate64|mkstemp\\w*|"
            "mkostemp\\w*|tmpfile|tmpfile64)$|"
            "^Q(?:Save|Temporary)File::|^QPdfWriter::QPdfWriter|^QImageWriter::|"
            "^QPrinter::setOutputFileName|^QTextDocumentWriter::|"
            "^QFile::(?:copy|rename|resize|moveToTrash|link|setPermissions)\\(|"
            "^QFileDevice::(?:resize|setPermissions)\\(|^QDir::rename\\(|"
            "^Q(?:Image|Pixmap|Picture|Bitmap)::save\\(QString|"
            "^QSettings::(?:setValue|remove|sync|clear|beginWriteArray|setArrayIndex)\\(|"
            "^std::filesystem::(?:__cxx11::)?(?:rename|copy\\w*|permissions|resize_file|"
            "create_\\w*link)\\(|^std::basic_o?fstream<|^std::basic_filebuf<[^>]*>::open\\("),
         platform,
         {},
         {// Not files: a printer's device and a serial port take bytes as they come.
          {QStringLiteral("OrderTicket::"), QStringLiteral("a ticket printer's device")},
          {QStringLiteral("QtSerialPort::"), QStringLiteral("a serial port")}}});
    rules.append(
        {QStringLiteral("opens"),
         QStringLiteral("files opened (to read; a write mode is found by its text)"),
         rx("^QFile::open\\(|^QFileDevice::open\\(|^std::basic_ifstream<"),
         platform,
         {},
         {{QStringLiteral("OrderTicket::SendPizzaFile"),
           QStringLiteral("a ticket printer's device")},
          {QStringLiteral("Database::seedFolder"), QStringLiteral("reads a template data file")},
          {QStringLiteral("writeOne"), QStringLiteral("reads a template data file")},
          {QStringLiteral("HelpManual::file"), QStringLiteral("reads the manual")},
          {QStringLiteral("Maintenance::emptyAll"),
           QStringLiteral("reads the seed in the resources")},
          {QStringLiteral("frmAgreement::frmAgreement"), QStringLiteral("reads the agreement")}}});
    rules.append(
        {QStringLiteral("waits"),
         QStringLiteral("waits (the kit: a job, a fill)"),
         rx("^QThreadPool::waitForDone|^QThread::(?:wait|sleep|msleep|usleep)\\(|"
            "^QFutureInterfaceBase::(?:waitFor\\w+|suspendIfRequested)\\(|"
            "^QFuture<.*>::(?:result|results|takeResult|waitForFinished)\\(|"
            "^std::future<.*>::get\\(|^std::shared_future<.*>::get\\(|"
            "^std::__basic_future<.*>::(?:wait|_M_get_result)|"
            "^std::__future_base::_State_baseV2::wait|^std::thread::join\\(|"
            "^std::this_thread::(?:__)?sleep_(?:for|until)|"
            "^Q(?:Core|Gui)?Application::(?:processEvents|sendPostedEvents)\\(|"
            "^QEventLoop::(?:exec|processEvents)\\(|^QSemaphore::acquire\\(|"
            "^QWaitCondition::wait\\(|^Q\\w+::waitFor\\w+\\(|"
            "^Q(?:Gui)?Application::setOverrideCursor\\(|^WaitCursor::WaitCursor\\(|"
            "^QueryWait::(?:QueryWait|stopAsked)\\(|"
            "^(?:sleep|usleep|nanosleep|clock_nanosleep|pause)$"),
         {QStringLiteral("kit/")},
         {// A fill waits for its first screenful in the event loop, so the window paints.
          {QStringLiteral("ThreadedFill::run"), QStringLiteral("a fill's first screenful")},
          // A reader's thread is joined only once idle, waiting for work: the join returns at
          // once.
          {QStringLiteral("ThreadedFill::Reader::~Reader"), QStringLiteral("an idle reader")},
          {QStringLiteral("ThreadedFill::takeReader"), QStringLiteral("an idle reader")},
          {QStringLiteral("ThreadedFill::giveBack"), QStringLiteral("an idle reader")},
          {QStringLiteral("ThreadedFill::closeIdle"), QStringLiteral("an idle reader")}},
         {// A few 20 ms tries for a shared lock on the folder while a compaction elsewhere ends,
          // at the start and before the compaction.
          {QStringLiteral("FileLock::"), QStringLiteral("a lock's short tries")},
          // The print queue's watcher ends within its next thirtieth of a second.
          {QStringLiteral("QueueWatch::~QueueWatch"), QStringLiteral("the queue's watcher")},
          // The sound thread ends at exit, at its next turn of the events.
          {QStringLiteral("endSoundThread"), QStringLiteral("the sound thread at exit")},
          // The sheets under way are finished before the report they read goes.
          {QStringLiteral("ReportPages::~ReportPages"), QStringLiteral("the preview's sheets")},
          // The closed windows are deleted before the maintenance takes the file.
          {QStringLiteral("Maintenance::closeWindows"), QStringLiteral("the windows gone first")},
          // A ticket printer's device takes its bytes while the cursor waits.
          {QStringLiteral("OrderTicket::PrintPizza"), QStringLiteral("a ticket printer")},
          // A short list printout shows the wait cursor.
          {QStringLiteral("PrintGrid::runOn"), QStringLiteral("a short printout")},
          // A hand-written query's wait box shows on a timer while the read runs; its "Άκυρο"
          // stops the read.
          {QStringLiteral("frmList2::reader"), QStringLiteral("a query's wait box")}},
         true});
    rules.append({QStringLiteral("clock"),
                  QStringLiteral("the clock (ui().now())"),
                  rx("^QDateTime::current\\w*\\(|^QDate::currentDate\\(|^QTime::currentTime\\(|"
                     "^std::chrono::(?:_V2::)?system_clock::now\\(|"
                     "^(?:time|gettimeofday|ftime|clock_gettime)$"),
                  platform,
                  {},
                  {}});
    rules.append({QStringLiteral("processes"),
                  QStringLiteral("processes (ui())"),
                  rx("^(?:system|popen|fork|vfork|execl|execle|execlp|execv|execve|execvp|"
                     "execvpe|posix_spawn|posix_spawnp)$|^QProcess::|^QDesktopServices::"),
                  platform,
                  {},
                  {}});
    rules.append(
        {QStringLiteral("desktop"),
         QStringLiteral("the desktop: dialogs, messages, the bell, sounds (ui())"),
         rx("^QSoundEffect::|^QAudioSink::|^QAudioOutput::|^QMediaPlayer::|"
            "^Q(?:Gui)?Application::(?:alert|beep)\\(|^QMessageBox::|^QErrorMessage::|"
            "^QFileDialog::|^QInputDialog::|^QFontDialog::|^QColorDialog::|^QPrintDialog::|"
            "^QPageSetupDialog::|^QPrintPreview(?:Dialog|Widget)::|^QProgressDialog::|"
            "^QSystemTrayIcon::"),
         platform,
         {},
         {}});
    rules.append(
        {QStringLiteral("reads"),
         QStringLiteral("reads by a column's place or a walk over a statement's rows (the store "
                        "kit: Store::Columns, Store::rows, each, eachRow, firstRow, oneValue)"),
         rx("^QSql(?:Query|Record)::(?:value|isNull)\\(int\\)|^QSqlRecord::field\\(int\\)|"
            "^QSqlQuery::(?:previous|last|seek)\\("),
         {QStringLiteral("data/Store")},
         {},
         {}});
    return rules;
}

// A room as the build made it: its target, the targets CMake links it with, its object files.
struct BuiltRoom
{
    QString name;
    QString target;
    QStringList links;
    QStringList objects;
};

const QList<BuiltRoom> &builtRooms()
{
    static const QList<BuiltRoom> rooms = [] {
        QList<BuiltRoom> out;
        const QString text = readAll(QStringLiteral(KORDALIN_BUILT_ROOMS));
        for (const QString &line : text.split(QLatin1Char('\n'))) {
            const QString key = line.section(QLatin1Char(' '), 0, 0);
            const QStringList values =
                line.section(QLatin1Char(' '), 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
            if (key == QStringLiteral("room"))
                out.append({values.value(0), {}, {}, {}});
            else if (out.isEmpty())
                continue;
            else if (key == QStringLiteral("target"))
                out.last().target = values.value(0);
            else if (key == QStringLiteral("links"))
                out.last().links << values;
            else if (key == QStringLiteral("objects"))
                out.last().objects << values;
        }
        return out;
    }();
    return rooms;
}

// Each room and the rooms CMake links it with.
QMap<QString, QSet<QString>> linkGraph()
{
    QMap<QString, QString> roomOfTarget;
    for (const BuiltRoom &r : builtRooms())
        roomOfTarget.insert(r.target, r.name);
    QMap<QString, QSet<QString>> graph;
    for (const BuiltRoom &r : builtRooms()) {
        QSet<QString> &to = graph[r.name];
        for (const QString &l : r.links)
            if (roomOfTarget.contains(l))
                to.insert(roomOfTarget.value(l));
    }
    return graph;
}

// What each room reaches through its links, itself left out.
QMap<QString, QSet<QString>> reachOf(const QMap<QString, QSet<QString>> &graph)
{
    QMap<QString, QSet<QString>> below;
    for (auto it = graph.cbegin(); it != graph.cend(); ++it) {
        QSet<QString> reach;
        QStringList todo(it.value().cbegin(), it.value().cend());
        while (!todo.isEmpty()) {
            const QString d = todo.takeLast();
            if (reach.contains(d))
                continue;
            reach.insert(d);
            const QSet<QString> next = graph.value(d);
            todo.append(QStringList(next.cbegin(), next.cend()));
        }
        reach.remove(it.key());
        below.insert(it.key(), reach);
    }
    return below;
}

// What breaks the floors in a graph of rooms: a cycle, or one of the rooms under the features
// (lowest first: platform, data, kit, session) reaching a room that is not below it.
QStringList floorsBrokenIn(const QMap<QString, QSet<QString>> &graph)
{
    QStringList found;
    const QStringList cycle = cycleIn(graph);
    if (!cycle.isEmpty())
        found << QStringLiteral("rooms that reach each other: ") +
                     cycle.join(QStringLiteral(" -> "));
    const QMap<QString, QSet<QString>> below = reachOf(graph);
    const QStringList rooms = {QStringLiteral("platform"), QStringLiteral("data"),
                               QStringLiteral("kit"), QStringLiteral("session")};
    for (qsizetype i = 0; i < rooms.size(); ++i) {
        const QSet<QString> lower(rooms.cbegin(), rooms.cbegin() + i);
        QSet<QString> reached = below.value(rooms[i]);
        reached.subtract(lower);
        QStringList up(reached.cbegin(), reached.cend());
        up.sort();
        if (!up.isEmpty())
            found << rooms[i] + QStringLiteral(" reaches up to ") + up.join(u' ');
    }
    // The program is the top floor: nothing reaches it.
    for (auto it = below.cbegin(); it != below.cend(); ++it)
        if (it.value().contains(QStringLiteral("app")))
            found << it.key() + QStringLiteral(" reaches up to app");
    return found;
}

// The symbols an object takes from a room that is not below its own: an upward call, however
// it is declared (a header of a higher room, or a bare declaration of its own).
QStringList symbolsFromAbove(const QList<Built::Object> &objects,
                             const QMap<QString, QSet<QString>> &below)
{
    QHash<QString, QSet<QString>> definedBy;
    for (const Built::Object &o : objects)
        for (const QString &s : o.defined)
            definedBy[s].insert(o.room);
    QStringList found;
    for (const Built::Object &o : objects)
        for (const QString &s : o.undefined) {
            const QSet<QString> rooms = definedBy.value(s);
            if (rooms.isEmpty() || rooms.contains(o.room) || rooms.intersects(below.value(o.room)))
                continue;
            QStringList from(rooms.cbegin(), rooms.cend());
            from.sort();
            found << o.source + QStringLiteral(": ") + s + QStringLiteral(" from ") +
                         from.join(u' ');
        }
    return found;
}

// Every object of the build, read once (several at a time), and the uses of each by its file.
struct BuiltRead
{
    QList<Built::Object> objects;
    QHash<QString, QList<Built::Use>> uses;
    QStringList errors;
};

BuiltRead &builtRead()
{
    static BuiltRead read = [] {
        QList<std::pair<QString, QString>> files;
        for (const BuiltRoom &r : builtRooms())
            for (const QString &o : r.objects)
                files.append({r.name, o});
        BuiltRead out;
        for (Built::Read &r : Built::readObjects(files)) {
            if (!r.error.isEmpty())
                out.errors << r.error;
            out.uses.insert(r.object.file, std::move(r.uses));
            out.objects << std::move(r.object);
        }
        return out;
    }();
    return read;
}

QList<Built::Object> &builtObjects()
{
    return builtRead().objects;
}

// The uses of an object of the build (or of the planted forms' object).
QList<Built::Use> usesInBuild(Built::Object &o)
{
    return builtRead().uses.value(o.file);
}

QStringList declaredInSources(const QString &name)
{
    return declaredNames().value(name);
}

// The forms a rule must catch and the ones it must let pass, compiled as the program is: one
// function a form, `planted_<row>`, outside every room.
struct PlantedForm
{
    const char *name;
    const char *rule;
    const char *body;
    bool caught;
};

const QList<PlantedForm> &plantedForms()
{
    static const QList<PlantedForm> forms = {
        // Files written past FileWrite.
        {"fopen with a mode held", "writes", "const char *m = \"w\"; fclose(fopen(\"x\", m));",
         true},
        {"creat", "writes", "close(creat(\"x\", 0600));", true},
        {"open with flags held", "writes", "int f = O_WRONLY; close(open(\"x\", f));", true},
        {"rename", "writes", "std::rename(\"a\", \"b\");", true},
        {"output stream", "writes", "std::ofstream out(\"x\");", true},
        {"filesystem copy", "writes", "std::filesystem::copy_file(\"a\", \"b\");", true},
        {"QSaveFile", "writes", "QSaveFile f(QString{}); f.commit();", true},
        {"QTemporaryFile", "writes", "QTemporaryFile t; (void)t.open();", true},
        {"QPrinter's output file", "writes", "QPrinter p; p.setOutputFileName(QString{});", true},
        {"QTextDocumentWriter", "writes",
         "QTextDocumentWriter w(QString{}); (void)w.write(static_cast<QTextDocument *>(nullptr));",
         true},
        {"QPdfWriter", "writes", "QPdfWriter w(QString{});", true},
        {"QImageWriter", "writes", "QImageWriter w(QString{}); (void)w.write(QImage{});", true},
        {"QFile::copy", "writes", "QFile::copy(QString{}, QString{});", true},
        {"QFile::rename", "writes", "QFile f; (void)f.rename(QString{});", true},
        {"QFile::resize", "writes", "QFile f; (void)f.resize(0);", true},
        {"QFile::moveToTrash", "writes", "QFile::moveToTrash(QString{});", true},
        {"rights", "writes", "QFile::setPermissions(QString{}, QFileDevice::ReadOwner);", true},
        {"QImage::save on a reference", "writes",
         "const QImage i; const QImage &r = i; (void)r.save(QString{});", true},
        {"QPixmap::save", "writes", "QPixmap p; (void)p.save(QString{});", true},
        {"QSettings written", "writes", "QSettings s; s.setValue(QString{}, 1);", true},
        {"a picture into a buffer", "writes", "QBuffer b; (void)QImage{}.save(&b, \"PNG\");",
         false},
        {"QSettings read", "writes", "QSettings s; (void)s.value(QString{});", false},
        {"QFile::open", "opens", "QFile f; (void)f.open(QIODevice::ReadOnly);", true},
        {"a buffer opened", "opens", "QBuffer b; (void)b.open(QIODevice::WriteOnly);", false},
        // Waits past the kit.
        {"QThreadPool::waitForDone", "waits", "QThreadPool::globalInstance()->waitForDone();",
         true},
        {"QThread::wait", "waits", "QThread::currentThread()->wait();", true},
        {"QFuture::result", "waits", "QFuture<int> f; (void)f.result();", true},
        {"QFuture::waitForFinished", "waits", "QFuture<void> f; f.waitForFinished();", true},
        {"std::future::get", "waits", "std::promise<int> p; (void)p.get_future().get();", true},
        {"sendPostedEvents", "waits", "QCoreApplication::sendPostedEvents();", true},
        {"processEvents", "waits", "QCoreApplication::processEvents();", true},
        {"QSemaphore::acquire", "waits", "QSemaphore s; s.acquire();", true},
        {"a nested event loop", "waits", "QEventLoop l; (void)l.exec();", true},
        {"QThread::msleep", "waits", "QThread::msleep(1);", true},
        {"sleep_for", "waits", "std::this_thread::sleep_for(std::chrono::milliseconds(1));", true},
        {"usleep", "waits", "usleep(1);", true},
        {"a process waited on", "waits", "QProcess p; (void)p.waitForFinished();", true},
        {"a thread joined", "waits", "std::thread t([] {}); t.join();", true},
        {"a wait cursor", "waits", "QApplication::setOverrideCursor(Qt::WaitCursor);", true},
        {"a wait in a lambda", "waits", "auto f = [] { QThread::msleep(1); }; f();", true},
        {"a timer", "waits", "QTimer::singleShot(0, [] {});", false},
        {"a watcher told", "waits", "QFutureWatcher<int> w; (void)w.isFinished();", false},
        // The clock, processes, the desktop past ui().
        {"currentDateTime", "clock", "(void)QDateTime::currentDateTime();", true},
        {"currentMSecsSinceEpoch", "clock", "(void)QDateTime::currentMSecsSinceEpoch();", true},
        {"currentDate", "clock", "(void)QDate::currentDate();", true},
        {"system_clock", "clock", "(void)std::chrono::system_clock::now();", true},
        {"::time", "clock", "(void)::time(nullptr);", true},
        {"steady clock", "clock",
         "(void)std::chrono::steady_clock::now(); QElapsedTimer t; t.start();", false},
        {"a date from a number", "clock", "(void)QDateTime::fromMSecsSinceEpoch(0);", false},
        {"std::system", "processes", "(void)std::system(\"true\");", true},
        {"popen", "processes", "pclose(popen(\"true\", \"r\"));", true},
        {"QProcess", "processes", "QProcess p; p.start(QString{});", true},
        {"QDesktopServices", "processes", "QDesktopServices::openUrl(QUrl{});", true},
        {"QAudioSink", "desktop", "QAudioSink s{QAudioFormat{}};", true},
        {"QSoundEffect", "desktop", "QSoundEffect e; e.play();", true},
        {"QApplication::alert", "desktop", "QApplication::alert(nullptr);", true},
        {"QApplication::beep", "desktop", "QApplication::beep();", true},
        {"a message box", "desktop", "QMessageBox::warning(nullptr, QString{}, QString{});", true},
        {"a file dialog", "desktop", "(void)QFileDialog::getOpenFileName();", true},
        {"a print preview", "desktop", "QPrintPreviewDialog d;", true},
        {"a label", "desktop", "QLabel l;", false},
        // Reads past the store kit: a column by its place however it is written, a walk.
        {"a column by its number", "reads", "QSqlQuery q; (void)q.value(0);", true},
        {"a column by a counter", "reads",
         "QSqlQuery q; int col = 0; (void)q.value(col++); (void)q.value(col++);", true},
        {"a column by a name for its place", "reads",
         "enum { NameColumn = 2 }; QSqlQuery q; (void)q.value(NameColumn);", true},
        {"a field of the record by its number", "reads", "QSqlQuery q; (void)q.record().field(2);",
         true},
        {"a record's value by its number", "reads", "QSqlRecord r; (void)r.value(1);", true},
        {"a Null by its number", "reads", "QSqlQuery q; (void)q.isNull(0);", true},
        {"a row sought", "reads", "QSqlQuery q; for (int i = 0; q.seek(i); ++i) {}", true},
        {"rows walked backwards", "reads", "QSqlQuery q; (void)q.last(); while (q.previous()) {}",
         true},
        {"a column by its name", "reads",
         "QSqlQuery q; (void)q.value(QStringLiteral(\"code\")); "
         "(void)q.record().field(QStringLiteral(\"code\"));",
         false},
    };
    return forms;
}

// The planted forms compiled into one object, by the program's compiler with Qt's headers: the
// compile starts with the test (startPlanting) and runs beside the other checks.
struct Planting
{
    QTemporaryDir dir;
    QProcess cxx;
    QString object;
    QString error;
    bool started = false;
    bool done = false;
};

Planting &planting()
{
    static Planting p;
    return p;
}

void startPlanting()
{
    Planting &p = planting();
    if (p.started)
        return;
    p.started = true;
    QString code;
    for (const char *header : {"QtCore/QBuffer",
                               "QtCore/QCoreApplication",
                               "QtCore/QDateTime",
                               "QtCore/QElapsedTimer",
                               "QtCore/QEventLoop",
                               "QtCore/QFile",
                               "QtCore/QFuture",
                               "QtCore/QFutureWatcher",
                               "QtCore/QProcess",
                               "QtCore/QSaveFile",
                               "QtCore/QSemaphore",
                               "QtCore/QSettings",
                               "QtCore/QTemporaryFile",
                               "QtCore/QThread",
                               "QtCore/QThreadPool",
                               "QtCore/QTimer",
                               "QtCore/QUrl",
                               "QtGui/QDesktopServices",
                               "QtGui/QImage",
                               "QtGui/QImageWriter",
                               "QtGui/QPdfWriter",
                               "QtGui/QPixmap",
                               "QtGui/QTextDocument",
                               "QtGui/QTextDocumentWriter",
                               "QtWidgets/QApplication",
                               "QtWidgets/QFileDialog",
                               "QtWidgets/QLabel",
                               "QtWidgets/QMessageBox",
                               "QtPrintSupport/QPrintPreviewDialog",
                               "QtPrintSupport/QPrinter",
                               "QtSql/QSqlField",
                               "QtSql/QSqlQuery",
                               "QtSql/QSqlRecord",
                               "QtMultimedia/QAudioFormat",
                               "QtMultimedia/QAudioSink",
                               "QtMultimedia/QSoundEffect",
                               "chrono",
                               "cstdio",
                               "cstdlib",
                               "ctime",
                               "fcntl.h",
                               "filesystem",
                               "fstream",
                               "future",
                               "thread",
                               "unistd.h"})
        code += QStringLiteral("#include <%1>\n").arg(QString::fromUtf8(header));
    for (qsizetype i = 0; i < plantedForms().size(); ++i)
        code += QStringLiteral("void planted_%1() { %2 }\n")
                    .arg(i)
                    .arg(QString::fromUtf8(plantedForms().at(i).body));
    QFile source(p.dir.filePath(QStringLiteral("planted.cpp")));
    if (!source.open(QIODevice::WriteOnly) || source.write(code.toUtf8()) < 0) {
        p.error = source.errorString();
        return;
    }
    source.close();
    QStringList args{QStringLiteral("-std=c++20"),
                     QStringLiteral("-fPIC"),
                     QStringLiteral("-O0"),
                     QStringLiteral("-c"),
                     source.fileName(),
                     QStringLiteral("-o"),
                     p.dir.filePath(QStringLiteral("planted.o"))};
    for (const QString &include :
         QStringLiteral(KORDALIN_QT_INCLUDES).split(u':', Qt::SkipEmptyParts))
        args << QStringLiteral("-I") + include;
    p.cxx.setProcessChannelMode(QProcess::MergedChannels);
    p.cxx.start(QStringLiteral(KORDALIN_CXX), args);
}

// The planted forms' object once compiled; empty, with the compiler's words in `why`, when they
// do not compile.
QString plantedObject(QString *why)
{
    Planting &p = planting();
    startPlanting();
    if (!p.done) {
        p.done = true;
        if (p.error.isEmpty() && (!p.cxx.waitForFinished(240000) || p.cxx.exitCode() != 0))
            p.error = QString::fromUtf8(p.cxx.readAll()).left(4000);
        else if (p.error.isEmpty())
            p.object = p.dir.filePath(QStringLiteral("planted.o"));
    }
    if (why)
        *why = p.error;
    return p.object;
}

} // namespace

Q_DECLARE_METATYPE(Finder)

// What every check reads is read once, at the start and side by side: the planted forms'
// compile, the build's objects and the sources.
void tst_boundaries::initTestCase()
{
    startPlanting();
    std::thread objects([] { (void)builtRead(); });
    (void)programWindows();
    (void)declaredNames();
    objects.join();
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
    // Each room and the rooms below it, as CMake links them (the program's room on top).
    const QMap<QString, QSet<QString>> deps = linkGraph();
    QVERIFY(deps.contains(QStringLiteral("platform")));
    QVERIFY(deps.value(QStringLiteral("cards")).contains(QStringLiteral("kit")));
    const QMap<QString, QSet<QString>> below = reachOf(deps);

    // Every file of a room, in its subfolders too, includes only its room and the rooms below;
    // and no two rooms include each other, even through others.
    const QMap<QString, QString> &files = sourceFiles();
    const QStringList paths = files.keys();
    const SourceTree sources(QSet<QString>(paths.cbegin(), paths.cend()));
    QMap<QString, QSet<QString>> included;
    QStringList found;
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        const QString lib = roomOf(it.key());
        if (!deps.contains(lib))
            continue;
        for (const QString &to : includedRooms(it.key(), it.value(), sources)) {
            if (to.startsWith(u'?')) {
                found << it.key() + QStringLiteral(" includes a macro: ") + to.mid(1);
                continue;
            }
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
    row("through a macro", "kit/FormKit.cpp", "#define H \"cards/CardStore.h\"\n#include H",
        {QStringLiteral("?H")});
    row("the program's room", "cards/CardWindow.cpp", "#include \"app/Startup.h\"",
        {QStringLiteral("app")});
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
                             QStringLiteral("queries/QueryStore.h"),
                             QStringLiteral("app/Startup.h")};
    QCOMPARE(includedRooms(file, code, SourceTree(tree)), rooms);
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
    row("file opened to write", writeModesIn,
        "QFile f(path);\nif (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;", 1);
    row("file opened to read", writeModesIn, "QFile f(path); if (!f.open(QIODevice::ReadOnly))", 0);
    row("buffer in memory", writeModesIn,
        "QBuffer buffer(&bytes); buffer.open(QIODevice::WriteOnly);", 0);
    row("length typed", typedLengthsIn,
        "box->setMaxLength(25); FormKit::textBox(f, FormKit::arrayName(\"T\", 1), 50, 1, 2, 3);",
        2);
    row("length named", typedLengthsIn,
        "FormKit::textBox(f, QStringLiteral(\"T\"), Dates::SubjectLength, 1080, 960, 5175);"
        "textBox(f, name, 0, 1, 2, 3);",
        0);
    row("write mode in a variable", writeModesIn,
        "const auto mode = QIODevice::WriteOnly | QIODevice::Truncate;\nQFile f(p); f.open(mode);",
        1);
    row("read mode in a variable", writeModesIn,
        "const auto mode = QIODevice::ReadOnly; QFile f(p); f.open(mode);", 0);
    row("picture cache", pictureCachesIn,
        "if (!QPixmapCache::find(key, &p)) QPixmapCache :: insert(key, p); // QPixmapCache::clear",
        2);
    row("connection closed", connectionClosesIn,
        "QSqlDatabase::removeDatabase(name); sqlite3_close_v2(h); // QSqlDatabase::removeDatabase",
        2);
    row("connection closed through the kit", connectionClosesIn, "Database::close(name);", 0);
    row("window by base", windowMarksIn, "class MergePanel : public QWidget\n{", 1);
    row("dialog by base", windowMarksIn, "class Picker final : public QDialog {", 1);
    row("window over a combo box", windowMarksIn, "class CityBox : public QComboBox {", 1);
    row("window over a line edit", windowMarksIn, "class CodeBox : public QLineEdit {", 1);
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
    row("sql in a raw string", sqlIn, "auto s = R\"(SELECT a\n FROM b)\";", 1);
    row("sql with a delimiter", sqlIn, "auto s = QStringLiteral(R\"x(DELETE FROM b)x\");", 1);
    row("a pragma and a drop", sqlIn,
        "db.exec(QStringLiteral(\"PRAGMA user_version\")); db.exec(u\"DROP TABLE x\"_s);", 2);
    row("database alone", sqlIn, "QSqlDatabase db; auto t = QStringLiteral(\"Επιλογή από\");", 0);
    row("window kept at file scope", ownInstancesIn,
        "namespace {\nQPointer<frmAlarm> g_instance;\nfrmCalend *g_open = nullptr;\n}", 2);
    row("window kept in a function's static", ownInstancesIn,
        "frmX *frmX::instance()\n{\n    static QPointer<frmX> one;\n    return one;\n}", 1);
    row("window kept in a static of a function", ownInstancesIn,
        "void frmX::open()\n{\n    static frmX *one = nullptr;\n    static QPointer<frmY> two;\n"
        "    thread_local frmX *three{};\n    static frmX four;\n}",
        4);
    row("window kept in a header", ownInstancesIn,
        "inline QPointer<frmX> g_open;\nextern frmX *g_shown;\nnamespace A::B {\n"
        "inline frmX *g_last{nullptr};\n}",
        3);
    row("window kept in a static member", ownInstancesIn,
        "class frmX : public QWidget\n{\n    Q_OBJECT\npublic:\n    static frmX *s_one;\n"
        "    inline static QPointer<frmX> s_two;\n    static frmX *instance();\n};\n"
        "frmX *frmX::s_one = nullptr;",
        3);
    row("window kept by a smart pointer or a container", ownInstancesIn,
        "std::unique_ptr<frmX> g_one;\nstatic QHash<int, frmX *> g_byId;\n"
        "QList<QPointer<frmX>> g_all{};\nstd::map<QString, std::shared_ptr<frmX>> g_named = {};",
        4);
    row("window kept past literals and a constructor's braces", ownInstancesIn,
        "frmX::frmX() : m_a{1}\n{\n    auto s = \"{\";\n    static frmX *one;\n}\n"
        "const auto f = [](int) { static QPointer<frmX> two; };",
        2);
    row("window held for a call", ownInstancesIn,
        "void f()\n{\n    frmX *w = new frmX;\n    QPointer<frmX> p = w;\n    static int n = "
        "0;\n}\n"
        "class Pad : public QWidget {\n    frmX *m_x = nullptr;\n    static int s_count;\n"
        "    static frmX *find(int id);\n};\nfrmX *open(int id = 0);\nclass frmX;\n"
        "extern Hook<void(frmX *)> shown;\nstd::function<void(frmX *)> g_callback;",
        0);
    row("window found through the kit", ownInstancesIn,
        "class Pad : public QWidget {\n    QPointer<frmDate> m_editor;\n};\n"
        "frmDate *frmDate::instance()\n{\n    return ChildWindow::find<frmDate>();\n}\n"
        "QPointer<QTranslator> installed;\nUiServices *g_installed = nullptr;",
        0);
    row("rows by a loop of its own", rowLoopsIn,
        "while (q.next()) list << x; while (query->next() && more) {} for (; q.next();) {}", 3);
    row("rows by other loop shapes", rowLoopsIn,
        "do {\n x(); \n} while (q.next());\nwhile (ok && q.next()) {}\n"
        "for (bool more = q.first(); more; more = q.next()) {}\n"
        "for (;;) {\n    if (!q.next())\n        break;\n}\nwhile (true) { if (!r->next()) { "
        "break; } }",
        5);
    row("rows through the kit", rowLoopsIn,
        "Store::rows<Row>(db, sql, {}, read); while (it.hasNext()) it.next(); "
        "for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {}\n"
        "if (!q.next()) return;\nfor (auto m = re.globalMatch(s); m.hasNext();) { auto n = "
        "m.next(); }"
        "\nauto s = \"while (q.next())\";",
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

void tst_boundaries::picturesAreKeptOneWay()
{
    const QStringList found = inSources(pictureCachesIn, [](const QString &name) {
        return name.startsWith(QStringLiteral("platform/KeptPicture."));
    });
    QVERIFY2(found.isEmpty(),
             qPrintable(QStringLiteral("a picture kept for later paints goes through "
                                       "KeptPicture::get:\n") +
                        found.join(QLatin1Char('\n'))));
}

void tst_boundaries::connectionsCloseOneWay()
{
    // Database::close finalizes the statements a connection keeps prepared, which the engine
    // would otherwise refuse to close with; the two others are connections of their own to
    // another file (an import's source) or opened outside Database::open (typed statements).
    const QStringList found = inSources(connectionClosesIn, [](const QString &name) {
        return name == QStringLiteral("data/Database.cpp") ||
               name == QStringLiteral("transfer/ImportSource.cpp") ||
               name == QStringLiteral("queries/HandSql.cpp");
    });
    QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("a connection closes through "
                                                        "Database::close:\n") +
                                         found.join(QLatin1Char('\n'))));
}

void tst_boundaries::windowsKeepNoInstanceOfTheirOwn()
{
    // Each kept window by its file and name, with the reason.
    static const QList<std::pair<QString, QString>> exempt{
        // The main window itself, not a child of its own area.
        {QStringLiteral("session/MDIMain.cpp"), QStringLiteral("g_instance")},
        // One class for the call log and for each call's window: the log, each call's window
        // by its number, and the window whose pop-up is open are told apart by pointer.
        {QStringLiteral("callerid/frmCalls.cpp"), QStringLiteral("g_callLog")},
        {QStringLiteral("callerid/frmCalls.cpp"), QStringLiteral("g_popupFrom")},
        {QStringLiteral("callerid/IncomingCall.cpp"), QStringLiteral("g_callForms")},
        // The call windows nobody came to yet, in the order their calls arrived.
        {QStringLiteral("callerid/IncomingCall.cpp"), QStringLiteral("g_unreached")},
        // The print window is a free window above the main window, outside its area.
        {QStringLiteral("printing/frmPrint.cpp"), QStringLiteral("theWindow")}};
    QStringList found = inSources(ownInstancesIn, [](const QString &name) {
        return name.startsWith(QStringLiteral("kit/")) ||
               name.startsWith(QStringLiteral("platform/"));
    });
    found.removeIf([](const QString &f) {
        for (const auto &[file, name] : exempt)
            if (f.startsWith(file + QStringLiteral(": ")) &&
                QRegularExpression(QStringLiteral("\\b%1(?:\\s*[={].*)?$").arg(name))
                    .match(f)
                    .hasMatch())
                return true;
        return false;
    });
    QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("find the open window through "
                                                        "ChildWindow (find, open):\n") +
                                         found.join(QLatin1Char('\n'))));
}

void tst_boundaries::readsAreDescribedOnce()
{
    // The kits themselves step through the rows.
    const QStringList found = inSources(rowLoopsIn, [](const QString &name) {
        return name == QStringLiteral("data/Store.h") ||
               name == QStringLiteral("data/StoreColumns.h");
    });
    QVERIFY2(found.isEmpty(),
             qPrintable(QStringLiteral("describe a read once, as a Store::Columns list, and step "
                                       "through its rows with Store::rows or each:\n") +
                        found.join(QLatin1Char('\n'))));
}

// ---- What the compiler made ----

void tst_boundaries::roomsLinkOnlyDownward()
{
    const QMap<QString, QSet<QString>> graph = linkGraph();
    QVERIFY2(graph.size() >= 10, qPrintable(QStringLiteral(KORDALIN_BUILT_ROOMS)));
    QVERIFY(graph.value(QStringLiteral("cards")).contains(QStringLiteral("kit")));
    QVERIFY(graph.value(QStringLiteral("app")).contains(QStringLiteral("cards")));
    const QStringList found = floorsBrokenIn(graph);
    QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("CMake links a room upward:\n") +
                                         found.join(QLatin1Char('\n'))));
}

void tst_boundaries::linkFinderSeesAnUpwardLink_data()
{
    QTest::addColumn<QStringList>("edges");
    QTest::addColumn<bool>("broken");
    const auto row = [](const char *name, const char *edges, bool broken) {
        QTest::newRow(name) << QString::fromUtf8(edges).split(u' ') << broken;
    };
    row("a library linked upward", "kit>platform cards>kit kit>cards", true);
    row("the kit over the session", "session>kit kit>session", true);
    row("the platform on a feature alone", "platform>history history>kit", true);
    row("a library linked to the program", "app>cards cards>app", true);
    row("the floors as they are", "app>cards cards>kit kit>data data>platform session>kit", false);
    row("features side by side", "cards>kit history>kit history>cards kit>platform", false);
}

void tst_boundaries::linkFinderSeesAnUpwardLink()
{
    QFETCH(QStringList, edges);
    QFETCH(bool, broken);
    QMap<QString, QSet<QString>> graph;
    for (const QString &e : edges)
        graph[e.section(u'>', 0, 0)].insert(e.section(u'>', 1, 1));
    QCOMPARE(!floorsBrokenIn(graph).isEmpty(), broken);
}

void tst_boundaries::librariesTakeSymbolsOnlyFromBelow()
{
    QVERIFY2(builtRead().errors.isEmpty(), qPrintable(builtRead().errors.join(u'\n')));
    const QList<Built::Object> &objects = builtObjects();
    QVERIFY(objects.size() > 100);
    const QStringList found = symbolsFromAbove(objects, reachOf(linkGraph()));
    QVERIFY2(found.isEmpty(),
             qPrintable(QStringLiteral("a room calls a room that is not below it (a hook in "
                                       "session/Hooks.h reaches up):\n") +
                        found.join(QLatin1Char('\n'))));
}

void tst_boundaries::floorFinderSeesASymbolFromAbove_data()
{
    QTest::addColumn<QString>("room");
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<bool>("found");
    QTest::newRow("the kit calls a window") << "kit"
                                            << "frmAddress::show()" << true;
    QTest::newRow("through a bare declaration") << "data"
                                                << "CardStore::load(long long)" << true;
    QTest::newRow("a window calls the kit") << "cards"
                                            << "OffThread::step()" << false;
    QTest::newRow("its own room") << "kit"
                                  << "OffThread::step()" << false;
    QTest::newRow("Qt") << "kit"
                        << "QWidget::show()" << false;
}

void tst_boundaries::floorFinderSeesASymbolFromAbove()
{
    QFETCH(QString, room);
    QFETCH(QString, symbol);
    QFETCH(bool, found);
    const auto object = [](const char *room, const char *source, QSet<QString> defined) {
        return Built::Object{
            QString::fromUtf8(room), QString::fromUtf8(source), {}, {}, defined, {}};
    };
    QList<Built::Object> objects{
        object(
            "cards", "cards/frmAddress.cpp",
            {QStringLiteral("frmAddress::show()"), QStringLiteral("CardStore::load(long long)")}),
        object("kit", "kit/OffThread.cpp", {QStringLiteral("OffThread::step()")})};
    Built::Object user = object(room.toUtf8().constData(), "x/User.cpp", {});
    user.undefined.insert(symbol);
    objects << user;
    QMap<QString, QSet<QString>> graph;
    graph[QStringLiteral("cards")] = {QStringLiteral("kit"), QStringLiteral("data")};
    graph[QStringLiteral("kit")] = {QStringLiteral("data")};
    QCOMPARE(!symbolsFromAbove(objects, reachOf(graph)).isEmpty(), found);
}

void tst_boundaries::symbolsStayInTheirRooms_data()
{
    QTest::addColumn<QString>("key");
    for (const SymbolRule &r : symbolRules())
        QTest::newRow(r.key.toUtf8().constData()) << r.key;
}

void tst_boundaries::symbolsStayInTheirRooms()
{
    QVERIFY2(builtRead().errors.isEmpty(), qPrintable(builtRead().errors.join(u'\n')));
    QFETCH(QString, key);
    SymbolRule rule;
    for (const SymbolRule &r : symbolRules())
        if (r.key == key)
            rule = r;
    QVERIFY(builtObjects().size() > 100);
    const QStringList found =
        symbolsOutOfRoom(rule, builtObjects(), usesInBuild, declaredInSources, ownNames());
    for (const QString &f : found)
        qWarning("%s", qPrintable(f));
    QVERIFY2(found.isEmpty(), qPrintable(rule.what + QStringLiteral(" outside ") +
                                         rule.rooms.join(QStringLiteral(", ")) +
                                         QStringLiteral(":\n") + found.join(QLatin1Char('\n'))));
}

// The job layer starts, runs and ends a job on the window's own event loop: none of its
// functions waits on the window's thread or turns a loop of its own. Only the waiter of a
// job's thread (its own thread) joins.
void tst_boundaries::theJobLayerWaitsForNothing()
{
    QVERIFY2(builtRead().errors.isEmpty(), qPrintable(builtRead().errors.join(u'\n')));
    SymbolRule waits;
    for (const SymbolRule &r : symbolRules())
        if (r.key == QLatin1String("waits"))
            waits = r;
    QVERIFY(!waits.key.isEmpty());
    const QRegularExpression allowed(
        QStringLiteral("^OffThread::\\(anonymous namespace\\)::Running::run\\(.*\\{lambda"));
    QStringList found;
    bool read = false;
    for (Built::Object &o : builtObjects()) {
        if (o.source != QLatin1String("kit/OffThread.cpp"))
            continue;
        read = true;
        for (const Built::Use &use : usesInBuild(o))
            if (waits.symbols.match(use.symbol).hasMatch() &&
                !allowed.match(use.function).hasMatch())
                found << use.function + QStringLiteral(" uses ") + use.symbol;
    }
    QVERIFY2(read, "kit/OffThread.cpp was not built");
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
}

void tst_boundaries::symbolFinderSeesEveryForm_data()
{
    QTest::addColumn<int>("form");
    for (qsizetype i = 0; i < plantedForms().size(); ++i)
        QTest::newRow(plantedForms().at(i).name) << int(i);
}

void tst_boundaries::symbolFinderSeesEveryForm()
{
    QFETCH(int, form);
    QString why;
    const QString file = plantedObject(&why);
    QVERIFY2(!file.isEmpty(), qPrintable(why));
    static Built::Read read = Built::readObject(QStringLiteral("planted"), file);
    QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
    read.object.source = QStringLiteral("planted/Planted.cpp");
    QList<Built::Object> planted{read.object};
    const auto uses = [](Built::Object &) { return read.uses; };
    const PlantedForm &f = plantedForms().at(form);
    SymbolRule rule;
    for (const SymbolRule &r : symbolRules())
        if (r.key == QString::fromUtf8(f.rule))
            rule = r;
    QVERIFY(!rule.key.isEmpty());
    const QString mine = QStringLiteral("planted/Planted.cpp: planted_%1()").arg(form);
    const QStringList found =
        symbolsOutOfRoom(rule, planted, uses, declaredInSources, ownNames())
            .filter(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(mine) +
                                       QStringLiteral("(?:::|\\s)")));
    QVERIFY2(found.isEmpty() != f.caught, qPrintable(found.join(QLatin1Char('\n'))));
}

// A helper of the rooms that uses a symbol of theirs is held to the rooms too; what the rooms
// offer others (a job) is not.
void tst_boundaries::helperFinderFollowsACall_data()
{
    QTest::addColumn<QString>("called");
    QTest::addColumn<bool>("found");
    QTest::newRow("a helper of the kit that waits") << "Kit::pause()" << true;
    QTest::newRow("an inline helper of the kit that waits") << "Kit::pauseInline()" << true;
    QTest::newRow("what the kit offers") << "Kit::job()" << false;
    QTest::newRow("a helper that does not wait") << "Kit::count()" << false;
}

void tst_boundaries::helperFinderFollowsACall()
{
    QFETCH(QString, called);
    QFETCH(bool, found);
    SymbolRule rule{QStringLiteral("waits"),
                    QStringLiteral("waits"),
                    QRegularExpression(QStringLiteral("^QThread::msleep\\(")),
                    {QStringLiteral("kit/")},
                    {{QStringLiteral("Kit::job"), QStringLiteral("the job's window")}},
                    {},
                    true};
    QList<Built::Object> objects{{QStringLiteral("kit"),
                                  QStringLiteral("kit/Kit.cpp"),
                                  QStringLiteral("kit.o"),
                                  {QStringLiteral("QThread::msleep(unsigned long)")},
                                  {QStringLiteral("Kit::pause()"), QStringLiteral("Kit::job()"),
                                   QStringLiteral("Kit::count()")},
                                  {}},
                                 {QStringLiteral("cards"),
                                  QStringLiteral("cards/frmX.cpp"),
                                  QStringLiteral("window.o"),
                                  {called, QStringLiteral("QThread::msleep(unsigned long)")},
                                  {QStringLiteral("Kit::pauseInline()")},
                                  {QStringLiteral("Kit::pauseInline()")}}};
    const auto uses = [&](Built::Object &o) -> QList<Built::Use> {
        const QString wait = QStringLiteral("QThread::msleep(unsigned long)");
        if (o.file == QStringLiteral("kit.o"))
            return {{QStringLiteral("Kit::pause()"), wait}, {QStringLiteral("Kit::job()"), wait}};
        return {{QStringLiteral("frmX::f()"), called},
                {QStringLiteral("Kit::pauseInline()"), wait}};
    };
    const auto declaredIn = [](const QString &name) {
        return name == QStringLiteral("Kit") ? QStringList{QStringLiteral("kit/Kit.h")}
                                             : QStringList{QStringLiteral("cards/frmX.h")};
    };
    const QStringList what = symbolsOutOfRoom(rule, objects, uses, declaredIn, {});
    QVERIFY2(what.filter(QStringLiteral("frmX::f()")).isEmpty() != found,
             qPrintable(what.join(u'\n')));
}

// What a window's object calls of Qt's SQL module: a statement, a model or a transaction of its
// own (a window holds a connection only to hand it to its stores).
void tst_boundaries::windowsCallNoSql()
{
    QVERIFY2(builtRead().errors.isEmpty(), qPrintable(builtRead().errors.join(u'\n')));
    QStringList others;
    const QMap<QString, QString> windows = windowFiles();
    for (const QString &path : sourceFiles().keys())
        if (!windows.contains(path))
            others << path.section(u'.', 0, -2) + QLatin1Char('.');
    const SymbolRule rule{
        QStringLiteral("sql"),
        QStringLiteral("SQL"),
        QRegularExpression(QStringLiteral(
            "^QSql(?:Query|QueryModel|TableModel|RelationalTableModel|Driver|Result|Record)\\w*::|"
            "^QSqlDatabase::(?:exec|transaction|commit|rollback|tables|record|primaryIndex)\\(")),
        others,
        {},
        {}};
    const QStringList found =
        symbolsOutOfRoom(rule, builtObjects(), usesInBuild, declaredInSources, ownNames());
    QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("SQL belongs in a store:\n") +
                                         found.join(QLatin1Char('\n'))));
}

// The rooms that may open a file (symbolsStayInTheirRooms, "opens") open it to read: a mode
// is a value, so its text is read.
void tst_boundaries::filesOpenedOutsideThePlatformAreRead()
{
    const QStringList found = inSources(writeModesIn, [](const QString &name) {
        // Not files: a printer's device and a serial port take bytes as they come.
        static const QSet<QString> exempt{QStringLiteral("callerid/OrderTicket.cpp"),
                                          QStringLiteral("callerid/QtSerialPort.cpp"),
                                          QStringLiteral("callerid/serial/SerialModule.cpp")};
        return name.startsWith(QStringLiteral("platform/")) || exempt.contains(name);
    });
    QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("write files through FileWrite:\n") +
                                         found.join(QLatin1Char('\n'))));
}

QTEST_MAIN(tst_boundaries)
#include "tst_boundaries.moc"
