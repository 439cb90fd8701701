#include "session/MDIMain.h"

#include "data/SharedMap.h"
#include "data/Users.h"
#include "kit/ChildWindow.h"
#include "kit/OffThread.h"
#include "kit/ThreadedFill.h"
#include "platform/Fonts.h"
#include "platform/GreekLocale.h"
#include "platform/Settings.h"
#include "platform/Twips.h"
#include "platform/UiServices.h"
#include "session/ErrorBox.h"
#include "session/HelpManual.h"
#include "session/Hooks.h"
#include "session/MainMod.h"
#include "session/Maintenance.h"
#include "session/frmAbout.h"
#include "session/frmAdmin.h"
#include "session/frmAgreement.h"
#include "session/frmFixFiles.h"
#include "session/frmOwner.h"
#include "session/frmUsers.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QIcon>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QThread>
#include <QTimer>

#include <utility>

namespace {

MDIMain *g_instance = nullptr;

const QString kSettings = QStringLiteral("Settings");
// How long the start-up windows wait for the main window's first paint at most.
constexpr int StartUpFallbackMs = 500;
// How often the warm-up looks whether the program has become idle.
constexpr int WarmUpLookMs = 50;

// Captions of the cards menu for each contact naming: menu, card, list, queries.
struct Naming
{
    const char *menu, *cards, *list, *query;
};
constexpr Naming kNamings[] = {
    {"Επαφές", "Καρτέλα Επαφών", "Λίστα Επαφών", "Επιλογές Επαφών"},
    {"Πελάτες", "Καρτέλα Πελατών", "Λίστα Πελατών", "Επιλογές Πελατών"},
    {"Μέλη", "Καρτέλα Μελών", "Λίστα Μελών", "Επιλογές Μελών"},
};

// Menu items that carry an icon: theme name and the style's stand-in when the theme has none.
struct IconEntry
{
    const char *item, *theme;
    QStyle::StandardPixmap fallback;
};
const IconEntry kIcons[] = {
    {"mnuCards", "x-office-address-book", QStyle::SP_FileDialogContentsView},
    {"mnuList", "view-list", QStyle::SP_FileDialogDetailedView},
    {"mnuQuery", "edit-find", QStyle::SP_FileDialogListView},
    {"mnuDates", "x-office-calendar", QStyle::SP_FileDialogInfoView},
    {"mnuCalendar", "x-office-calendar", QStyle::SP_FileDialogInfoView},
    {"mnuOptions", "preferences-system", QStyle::SP_ComputerIcon},
    {"mnuCalculator", "accessories-calculator", QStyle::SP_DesktopIcon},
    {"mnuLigoun", "appointment-soon", QStyle::SP_BrowserReload},
    {"mnuThinks", "x-office-document", QStyle::SP_FileIcon},
    {"mnuThinksShow", "x-office-document", QStyle::SP_FileIcon},
    {"MnuWordPad", "accessories-text-editor", QStyle::SP_FileDialogNewFolder},
    {"mnuCaller", "call-start", QStyle::SP_DriveNetIcon},
    {"mnuImport", "document-import", QStyle::SP_ArrowDown},
    {"mnuDatesShow", "x-office-calendar", QStyle::SP_FileDialogDetailedView},
    {"mnuToday", "appointment-new", QStyle::SP_MessageBoxInformation},
    {"mnuNameDay", "emblem-favorite", QStyle::SP_DialogYesButton},
    {"mnuImportDBF", "document-import", QStyle::SP_ArrowDown},
    {"mnuOwner", "avatar-default", QStyle::SP_DirHomeIcon},
    {"mnuHelp", "help-browser", QStyle::SP_DialogHelpButton},
    {"mnuHelp1", "help-contents", QStyle::SP_DialogHelpButton},
    {"mnuAbout", "help-about", QStyle::SP_MessageBoxInformation},
    {"mnuExit", "application-exit", QStyle::SP_DialogCloseButton},
    {"mnuPass", "dialog-password", QStyle::SP_BrowserReload},
    {"MnuListaFramaka", "x-office-spreadsheet", QStyle::SP_FileDialogDetailedView},
};

// Hidden pop-up menus held for other windows: name, then item name and caption pairs. The users
// window, in this library, carries its own (mnu1).
struct PopupSpec
{
    const char *name;
    std::initializer_list<std::pair<const char *, const char *>> items;
};
const PopupSpec kPopups[] = {
    {"MnuPopUpDate", {{"mnuChangeDate", "Αλλαγή Ημερομηνίας"}, {"MnuDelDate", "Διαγραφή"}}},
    {"MnuPopUpCat",
     {{"mnuNewCategory", "Νέα Κατηγορία"},
      {"mnuEditCategory", "Διόρθωση Κατηγορίας"},
      {"mnuDelCategory", "Διαγραφή Κατηγορίας"}}},
    {"MnuPopUpHist",
     {{"MnuNewHistory", "Νέα Κίνηση"},
      {"mnuEditHistory", "Επεξεργασία Κίνηση"},
      {"MnuDelHistory", "Διαγραφή Κίνησης"}}},
    {"mnuPopUpImport", {{"mnuCancelField", "Ακύρωση"}}},
    {"mnuPopUpQuery", {{"mnuDeleteQuery", "Διαγραφή"}}},
    {"mnuPopUp10", {{"mnuSelect", "Επιλογή Επαφής"}, {"mnuNew", "Νέα Επαφή"}}},
    {"mnuPopUpCombo",
     {{"mnuNewTimh", "Νέα Τιμή"},
      {"mnuEditTimh", "Διόρθωση Τιμής"},
      {"mnuDelTimh", "Διαγραφή Τιμή"}}},
};

// Items this window serves itself; every other command item waits for its window's command.
const QStringList kOwnItems = {
    QStringLiteral("mnuOwner"),  QStringLiteral("MnuCat_1"),   QStringLiteral("MnuCat_2"),
    QStringLiteral("MnuCat_3"),  QStringLiteral("mnuHelp1"),   QStringLiteral("mnuAbout"),
    QStringLiteral("mnuLogOff"), QStringLiteral("mnuExit"),    QStringLiteral("mnuPass"),
    QStringLiteral("mnuUsers"),  QStringLiteral("mnuCompact"), QStringLiteral("mnuFixFile"),
    QStringLiteral("mnuEmptyDB")};

// Commands that write into the data files: off in a read-only run.
const QStringList kWriteItems = {
    QStringLiteral("mnuImport"),     QStringLiteral("mnuImportDBF"),
    QStringLiteral("mnuOwner"),      QStringLiteral("mnuPass"),
    QStringLiteral("mnuUsers"),      QStringLiteral("mnuCategory"),
    QStringLiteral("mnuFieldsCard"), QStringLiteral("mnuFieldsHistory"),
    QStringLiteral("mnuPizza"),      QStringLiteral("mnuCompact"),
    QStringLiteral("mnuFixFile"),    QStringLiteral("mnuEmptyDB")};

// Commands run at load, not from a menu: the day's list, the name days, the reminder window.
// The first finishes what a contacts export killed after its commit left to do to the folder.
const QStringList kStartupCommands = {QStringLiteral("ContactsRecovery"),
                                      QStringLiteral("frmTodayShow"), QStringLiteral("frmNameDay"),
                                      QStringLiteral("frmAlarm")};

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

QIcon themeIcon(const char *name, QStyle::StandardPixmap fallback, const QStyle *style)
{
    const QString n = s(name);
    if (QIcon::hasThemeIcon(n))
        return QIcon::fromTheme(n);
    if (QIcon::hasThemeIcon(n + QStringLiteral("-symbolic")))
        return QIcon::fromTheme(n + QStringLiteral("-symbolic"));
    return style->standardIcon(fallback);
}

} // namespace

MDIMain::MDIMain()
{
    setObjectName(QStringLiteral("MDIMain"));
    setAttribute(Qt::WA_DeleteOnClose);
    g_instance = this;

    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("mdiArea"));
    m_mdi->setBackground(QColor(0x9E, 0xA9, 0xD2));
    // A child window that is larger than the frame (the card window in the first-run frame
    // size) stays reachable through scroll bars, as in any MDI frame.
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdi);
    ChildWindow::setArea(m_mdi);
    // A job's file that cannot be opened is a failed read, said with the data folder.
    OffThread::setOpenFailureBox(
        [](const QString &error) { ErrorBox::show(ErrorBox::Situation::Read, error); });
    // The windows' own keys to switch windows, beside Ctrl+Tab, which a text area keeps for
    // leaving itself.
    auto *next = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F6), this);
    connect(next, &QShortcut::activated, m_mdi, &QMdiArea::activateNextSubWindow);
    auto *previous = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F6), this);
    connect(previous, &QShortcut::activated, m_mdi, &QMdiArea::activatePreviousSubWindow);
    // A reminder or a call shows without the keyboard; one key takes the user to it.
    auto *aside = new QShortcut(QKeySequence(Qt::Key_F12), this);
    aside->setObjectName(QStringLiteral("toAside"));
    connect(aside, &QShortcut::activated, this, [] { ChildWindow::raiseAside(); });

    buildMenus();
    buildStatusBar();
    hookCommands();
    if (!MainMod::gReadOnly.isEmpty()) {
        for (const QString &name : kWriteItems) {
            QAction *a = menuItem(name);
            a->setEnabled(false);
            a->setStatusTip(MainMod::gReadOnly);
            a->setToolTip(MainMod::gReadOnly);
        }
    }
}

MDIMain::~MDIMain()
{
    if (g_instance == this) {
        g_instance = nullptr;
        ChildWindow::setArea(nullptr);
    }
}

MDIMain *MDIMain::instance()
{
    return g_instance;
}

bool MDIMain::hasCommand(const QString &name)
{
    return Hooks::command.isSet(name);
}

const QStringList &MDIMain::ownItems()
{
    return kOwnItems;
}

const QStringList &MDIMain::startupCommands()
{
    return kStartupCommands;
}

QAction *MDIMain::item(QMenu *menu, const QString &name, const QString &caption)
{
    auto *a = menu->addAction(caption);
    a->setObjectName(name);
    return a;
}

QMenu *MDIMain::submenu(QMenu *parent, const QString &name, const QString &caption)
{
    auto *m = new QMenu(caption, this);
    m->setObjectName(name);
    m->menuAction()->setObjectName(name);
    if (parent)
        parent->addMenu(m);
    else
        menuBar()->addMenu(m);
    return m;
}

void MDIMain::buildMenus()
{
    menuBar()->setObjectName(QStringLiteral("ctxHookMenu1"));

    QMenu *m = submenu(nullptr, QStringLiteral("mnuAddress"), s(kNamings[0].menu));
    item(m, QStringLiteral("mnuCards"), s(kNamings[0].cards));
    item(m, QStringLiteral("mnuList"), s(kNamings[0].list));
    item(m, QStringLiteral("mnuQuery"), s(kNamings[0].query));
    m->addSeparator();
    item(m, QStringLiteral("MnuΗμερολόγιο"), QStringLiteral("Ημερολόγιο Κινήσεων"));
    m->addSeparator();
    item(m, QStringLiteral("mnuLigoun"), QStringLiteral("Εμφάνιση Επισκέψεων"));

    m = submenu(nullptr, QStringLiteral("mnuDates"), QStringLiteral("Ημερολόγιο"));
    item(m, QStringLiteral("mnuCalendar"), QStringLiteral("Εμφάνιση Ημερολογίου"));
    item(m, QStringLiteral("mnuDatesShow"), QStringLiteral("Λίστα Συναντήσεων"));
    m->addSeparator();
    item(m, QStringLiteral("mnuToday"), QStringLiteral("Τι έχω να κάνω σήμερα;"));
    item(m, QStringLiteral("mnuNameDay"), QStringLiteral("Σήμερα γιορτάζουν"));

    m = submenu(nullptr, QStringLiteral("mnuThinks"), QStringLiteral("Εργασίες"));
    item(m, QStringLiteral("mnuThinksShow"), QStringLiteral("Εμφάνιση Εργασιών"));

    m = submenu(nullptr, QStringLiteral("mnuUtilies"), QStringLiteral("Εργαλεία"));
    item(m, QStringLiteral("MnuWordPad"), QStringLiteral("Κειμενογράφος"));
    item(m, QStringLiteral("mnuCalculator"), QStringLiteral("Αριθμομηχανή"));
    item(m, QStringLiteral("mnuCaller"), QStringLiteral("Τηλεφωνική Κλήση"));
    item(m, QStringLiteral("mnuCallerID"), QStringLiteral("Αναγνώριση Κλήσεων"))
        ->setCheckable(true);
    item(m, QStringLiteral("mnuCallerID2"), QStringLiteral("Αναγνώριση Κλήσεων 2"))
        ->setCheckable(true);
    item(m, QStringLiteral("mnuCalls"), QStringLiteral("Λίστα Κλήσεων"));
    item(m, QStringLiteral("mnuImport"), QStringLiteral("Εισαγωγή/ Εξαγωγή από/ σε MS Outlook"));
    item(m, QStringLiteral("mnuImportDBF"), QStringLiteral("Εισαγωγή από άλλα Αρχεία"));

    m = submenu(nullptr, QStringLiteral("mnuOptions"), QStringLiteral("Ρυθμίσεις"));
    item(m, QStringLiteral("mnuOwner"), QStringLiteral("Στοιχεία Κατόχου"));
    item(m, QStringLiteral("mnuPass"), QStringLiteral("Αλλαγή Κωδικού Εισόδου"));
    item(m, QStringLiteral("mnuUsers"), QStringLiteral("Διαχείρηση Χρηστών"));
    item(m, QStringLiteral("mnuCategory"), QStringLiteral("Κατηγορίες Επαφών"));
    QMenu *sub =
        submenu(m, QStringLiteral("mnuFields"), QStringLiteral("Παραμετρικά Πεδία Επαφών"));
    item(sub, QStringLiteral("mnuFieldsCard"), QStringLiteral("Πεδία Καρτέλας"));
    item(sub, QStringLiteral("mnuFieldsHistory"), QStringLiteral("Πεδία Ιστορικού"));
    item(m, QStringLiteral("mnuLabels"), QStringLiteral("Ρύθμιση Ετικετών"));
    item(m, QStringLiteral("mnuAlarm"), QStringLiteral("Ρύθμιση Ήχου Υπενθύμισης"));
    sub = submenu(m, QStringLiteral("mnu"), QStringLiteral("Καθορισμός Ονομασίας Επαφών"));
    const char *catCaptions[] = {"Επαφές", "Πελάτες", "Μέλη"};
    for (int i = 1; i <= 3; ++i) {
        QAction *a = item(sub, QStringLiteral("MnuCat_%1").arg(i), s(catCaptions[i - 1]));
        a->setCheckable(true);
    }
    m->addSeparator();
    sub = submenu(m, QStringLiteral("mnuFilesMdb"), QStringLiteral("Εργασίες Αρχείων"));
    item(sub, QStringLiteral("mnuCompact"), QStringLiteral("Συντήρηση Αρχείων"));
    item(sub, QStringLiteral("mnuFixFile"),
         QStringLiteral("Καθαρισμός Αρχείων Συναντήσεων και Κλήσεων"));
    item(sub, QStringLiteral("mnuEmptyDB"), QStringLiteral("Άδειασμα Όλων των Αρχείων"));
    // The browser's home-page commands are kept out of sight.
    m->addSeparator()->setVisible(false);
    item(m, QStringLiteral("mnuHomePage"), QStringLiteral("Επιλογή Αρχικής Σελίδα"))
        ->setVisible(false);
    item(m, QStringLiteral("mnuHome"), QStringLiteral("Επιστροφή στην Αρχική Σελίδα"))
        ->setVisible(false);
    item(m, QStringLiteral("mnuPizza"), QStringLiteral("Αύξων Αριθμός Εντύπων"));

    m = submenu(nullptr, QStringLiteral("MnuFarmaka"), QStringLiteral("Πίνακες"));
    item(m, QStringLiteral("MnuListaFramaka"), QStringLiteral("Φάρμακα"));
    item(m, QStringLiteral("mnuMedra"), QStringLiteral("Λεξικό Medra"));
    item(m, QStringLiteral("mnuListfromMemo"), QStringLiteral("Λίστα με κλειδί απο Κείμενα"));

    m = submenu(nullptr, QStringLiteral("mnuHelp"), QStringLiteral("Βοήθεια"));
    item(m, QStringLiteral("mnuHelp1"), QStringLiteral("Οδηγίες"));
    item(m, QStringLiteral("mnuAbout"), QStringLiteral("Περί"));

    menuBar()->addAction(QStringLiteral("Αποσύνδεση"))->setObjectName(QStringLiteral("mnuLogOff"));
    menuBar()->addAction(QStringLiteral("Έξοδος"))->setObjectName(QStringLiteral("mnuExit"));

    for (const PopupSpec &p : kPopups) {
        auto *popup = new QMenu(s(p.name), this);
        popup->setObjectName(s(p.name));
        for (const auto &[name, caption] : p.items)
            item(popup, s(name), s(caption));
        m_popups.insert(s(p.name), popup);
    }

    connect(menuItem(QStringLiteral("mnuOwner")), &QAction::triggered, this, [] {
        frmOwner w;
        w.exec();
    });
    for (int i = 1; i <= 3; ++i)
        connect(menuItem(QStringLiteral("MnuCat_%1").arg(i)), &QAction::triggered, this,
                [this, i] { MnuCat_Click(i); });
    connect(menuItem(QStringLiteral("mnuHelp1")), &QAction::triggered, this,
            &MDIMain::mnuHelp1_Click);
    connect(menuItem(QStringLiteral("mnuAbout")), &QAction::triggered, this,
            [] { ChildWindow::open<frmAbout>([] { return new frmAbout; }); });
    connect(menuItem(QStringLiteral("mnuPass")), &QAction::triggered, this,
            [] { ChildWindow::open<frmAdmin>([] { return new frmAdmin; }); });
    connect(menuItem(QStringLiteral("mnuUsers")), &QAction::triggered, this,
            [] { ChildWindow::open<frmUsers>([] { return new frmUsers; }); });
    connect(menuItem(QStringLiteral("mnuCompact")), &QAction::triggered, this,
            &Maintenance::mnuCompact_Click);
    connect(menuItem(QStringLiteral("mnuFixFile")), &QAction::triggered, this,
            [] { ChildWindow::open<frmFixFiles>([] { return new frmFixFiles; }); });
    connect(menuItem(QStringLiteral("mnuEmptyDB")), &QAction::triggered, this,
            &Maintenance::mnuEmptyDB_Click);
    connect(menuItem(QStringLiteral("mnuLogOff")), &QAction::triggered, this,
            &MDIMain::mnuLogOff_Click);
    connect(menuItem(QStringLiteral("mnuExit")), &QAction::triggered, this,
            &MDIMain::mnuExit_Click);
    // Closing asks whether to stop the job (closeEvent); cards are read beside a job that
    // does not write the file.
    OffThread::keepDuringJobs(menuItem(QStringLiteral("mnuExit")));
    OffThread::keepWhileReading(menuItem(QStringLiteral("mnuCards")));
}

void MDIMain::hookCommands()
{
    // Items with a submenu are not commands; the naming and own items are served here.
    for (QAction *a : findChildren<QAction *>()) {
        const QString name = a->objectName();
        if (name.isEmpty() || a->menu() || kOwnItems.contains(name))
            continue;
        const auto c = Hooks::command.get(name);
        a->setEnabled(c.isSet());
        if (!c.isSet())
            continue;
        connect(a, &QAction::triggered, this, [this, c] { c(*this); });
    }
}

void MDIMain::runHook(const QString &name)
{
    Hooks::command(name, *this);
}

void MDIMain::buildStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setFont(Fonts::font(QStringLiteral("Arial Greek"), 9, true));
    bar->setSizeGripEnabled(true);
    auto panel = [bar](const QString &name, int twips) {
        auto *l = new QLabel(bar);
        l->setObjectName(name);
        l->setFrameShape(QFrame::StyledPanel);
        l->setFrameShadow(QFrame::Sunken);
        l->setMinimumWidth(Twips::toPx(twips));
        l->setAlignment(Qt::AlignCenter);
        bar->addWidget(l);
        return l;
    };
    m_date = panel(QStringLiteral("StatusBar1_1"), 1764);
    m_time = panel(QStringLiteral("StatusBar1_2"), 1764);
    m_clock = new QTimer(this);
    connect(m_clock, &QTimer::timeout, this, &MDIMain::updateClock);
    m_clock->start(1000);
    updateClock();
}

void MDIMain::updateClock()
{
    const QDateTime now = ui().now();
    m_date->setText(GreekLocale::date(now.date()));
    m_time->setText(now.time().toString(QStringLiteral("HH:mm")));
}

QAction *MDIMain::menuItem(const QString &name) const
{
    return findChild<QAction *>(name);
}

QMenu *MDIMain::popupMenu(const QString &name) const
{
    return m_popups.value(name);
}

bool MDIMain::Load(StartUpWindows when)
{
    menuItem(QStringLiteral("mnuCallerID"))->setChecked(false);
    menuBar()->setFont(Fonts::font(QStringLiteral("Arial Greek"), 10));
    for (QMenu *m : findChildren<QMenu *>())
        m->setFont(menuBar()->font());
    MainMod::gNotAgreed = false;
    m_loggingOff = false;

    // The stored place is kept on the screen it belongs to, whatever the settings file says.
    const QRect stored(
        Twips::toPx(Settings::getInt(kSettings, QStringLiteral("MainLeft"), 105)),
        Twips::toPx(Settings::getInt(kSettings, QStringLiteral("MainTop"), 45)),
        qMax(minimumSizeHint().width(),
             Twips::toPx(Settings::getInt(kSettings, QStringLiteral("MainWidth"), 11655))),
        qMax(minimumSizeHint().height(),
             Twips::toPx(Settings::getInt(kSettings, QStringLiteral("MainHeight"), 8445))));
    const QRect placed = ChildWindow::fitInside(stored, ChildWindow::screenArea(stored));
    move(placed.topLeft());
    resize(placed.size());

    setWindowTitle(MainMod::MainCaption());
    ApplyNaming(Settings::getInt(kSettings, QStringLiteral("Category"), 1));
    applyLogInMode();
    menuItem(QStringLiteral("mnuPizza"))->setVisible(MainMod::gPizzaOn);
    MainMod::gCardOpen = false;
    // The icons are seen only in an opened menu or on the frame: at the program's start they
    // wait for the paint.
    if (when == StartUpWindows::WithLoad)
        applyIcons();
    else
        m_iconsPending = true;

    if (Settings::get(kSettings, QStringLiteral("Agree"), QString()) != QStringLiteral("OK")) {
        frmAgreement agreement;
        agreement.exec();
        // Declining ends the program here, before any other start-up window.
        if (MainMod::gNotAgreed)
            return false;
    }
    if (Settings::get(kSettings, QStringLiteral("Name"), QString()).isEmpty()) {
        frmOwner owner;
        owner.exec();
    }
    m_startUpPending = true;
    if (when == StartUpWindows::WithLoad) {
        openStartUpWindows();
        return true;
    }
    m_warmUpPending = true;
    // The first paint of the window area, or a moment later if it never comes (a start
    // minimised), whichever is first.
    m_mdi->viewport()->installEventFilter(this);
    QTimer::singleShot(StartUpFallbackMs, this, &MDIMain::openStartUpWindows);
    return true;
}

void MDIMain::openStartUpWindows()
{
    if (!std::exchange(m_startUpPending, false))
        return;
    m_mdi->viewport()->removeEventFilter(this);
    if (m_iconsPending)
        applyIcons();
    Hooks::checkPickerIndexes();
    // Each as its "<name>Start" option says; the reminder window always (it loads hidden), and
    // the contacts folder's recovery.
    for (const QString &name : kStartupCommands) {
        if (name == QLatin1String("frmAlarm") || name == QLatin1String("ContactsRecovery") ||
            Settings::getInt(QStringLiteral("Options"), name + QStringLiteral("Start"), 1) == 1)
            runHook(name);
    }
    if (std::exchange(m_warmUpPending, false)) {
        m_idleLoopLevel = QThread::currentThread()->loopLevel();
        QTimer::singleShot(WarmUpLookMs, this, &MDIMain::warmUpWhenIdle);
    }
}

void MDIMain::warmUpWhenIdle()
{
    // The warm-up waits for the start-up windows' fills, so it never delays their rows, for a
    // job or dialog turning events in a loop of its own and for a menu the user has open; idle
    // at two looks in a row, so that a fill queued behind another is not slipped ahead of.
    const bool busy = ThreadedFill::fillsRunning() > 0 ||
                      QThread::currentThread()->loopLevel() > m_idleLoopLevel ||
                      QApplication::activePopupWidget() || QApplication::activeModalWidget();
    m_idleLooks = busy ? 0 : m_idleLooks + 1;
    if (m_idleLooks < 2) {
        QTimer::singleShot(WarmUpLookMs, this, &MDIMain::warmUpWhenIdle);
        return;
    }
    // The file's pages held in memory are entered in its map after the start-up windows' reads,
    // which would wait on it.
    SharedMap::enterCached();
    Hooks::warmUp();
}

bool MDIMain::eventFilter(QObject *watched, QEvent *event)
{
    // Queued behind the paint, so the frame reaches the screen before the windows read.
    if (m_startUpPending && watched == m_mdi->viewport() && event->type() == QEvent::Paint)
        QTimer::singleShot(0, this, &MDIMain::openStartUpWindows);
    return QMainWindow::eventFilter(watched, event);
}

void MDIMain::ApplyNaming(int naming)
{
    // A stored naming the program never writes falls back to contacts.
    if (naming < 1 || naming > 3)
        naming = 1;
    const Naming &n = kNamings[naming - 1];
    menuItem(QStringLiteral("mnuAddress"))->setText(s(n.menu));
    menuItem(QStringLiteral("mnuCards"))->setText(s(n.cards));
    menuItem(QStringLiteral("mnuList"))->setText(s(n.list));
    menuItem(QStringLiteral("mnuQuery"))->setText(s(n.query));
    menuItem(QStringLiteral("mnuLigoun"))->setText(QStringLiteral("Εμφάνιση Επισκέψεων"));
    for (int i = 1; i <= 3; ++i)
        menuItem(QStringLiteral("MnuCat_%1").arg(i))->setChecked(i == naming);
}

void MDIMain::MnuCat_Click(int index)
{
    Settings::set(kSettings, QStringLiteral("Category"), QString::number(index));
    ApplyNaming(index);
}

void MDIMain::applyLogInMode()
{
    QAction *options = menuItem(QStringLiteral("mnuOptions"));
    QAction *pass = menuItem(QStringLiteral("mnuPass"));
    QAction *users = menuItem(QStringLiteral("mnuUsers"));
    QAction *logOff = menuItem(QStringLiteral("mnuLogOff"));
    if (!MainMod::gUsersOn) {
        options->setVisible(true);
        pass->setVisible(true);
        pass->setText(QStringLiteral("Αλλαγή Κωδικού Εισόδου"));
        users->setVisible(false);
        logOff->setVisible(false);
        return;
    }
    const bool admin = MainMod::gUserGroup == Users::AdministratorGroup;
    options->setVisible(admin);
    pass->setVisible(admin);
    users->setVisible(admin);
    if (admin)
        pass->setText(QStringLiteral("Αλλαγή κωδικού Administrator"));
    logOff->setVisible(true);
    if (!m_user) {
        m_user = new QLabel(statusBar());
        m_user->setObjectName(QStringLiteral("StatusBar1_3"));
        // A user name is shown as typed, never read as markup.
        m_user->setTextFormat(Qt::PlainText);
        m_user->setFrameShape(QFrame::StyledPanel);
        m_user->setFrameShadow(QFrame::Sunken);
        m_user->setAlignment(Qt::AlignCenter);
        m_user->setMinimumWidth(Twips::toPx(3000));
        statusBar()->addWidget(m_user);
    }
    m_user->setText(QStringLiteral("Χρήστης: ") + MainMod::gUserName);
}

void MDIMain::applyIcons()
{
    m_iconsPending = false;
    // A frame shows its window's icon at most at 48 pixels; the theme's larger sizes (up to
    // 512) would only be decoded and sent to the X server for nothing.
    const QIcon full = themeIcon("x-office-address-book", QStyle::SP_ComputerIcon, style());
    QIcon frame;
    for (const int size : {16, 24, 32, 48})
        frame.addPixmap(full.pixmap(size));
    setWindowIcon(frame);
    // The menu bar would show an icon in place of its caption: icons go on drop-down items.
    const QList<QAction *> bar = menuBar()->actions();
    for (const IconEntry &entry : kIcons)
        if (QAction *a = menuItem(s(entry.item)); a && !bar.contains(a))
            a->setIcon(themeIcon(entry.theme, entry.fallback, style()));
}

QMdiSubWindow *MDIMain::addChild(QWidget *window)
{
    return ChildWindow::add(window);
}

QMdiSubWindow *MDIMain::showChild(QWidget *window)
{
    ChildWindow::show(window);
    return qobject_cast<QMdiSubWindow *>(window->parentWidget());
}

QList<QWidget *> MDIMain::childWindows() const
{
    return ChildWindow::windows();
}

QWidget *MDIMain::childWindow(const QString &objectName) const
{
    for (QWidget *w : childWindows())
        if (w->objectName() == objectName)
            return w;
    return nullptr;
}

QWidget *MDIMain::bringForward(const QString &objectName, const std::function<QWidget *()> &make)
{
    QWidget *w = childWindow(objectName);
    if (!w) {
        w = make();
        w->setObjectName(objectName);
    }
    showChild(w);
    return w;
}

bool MDIMain::closeChild(const QString &objectName)
{
    QWidget *w = childWindow(objectName);
    if (!w)
        return true;
    return ChildWindow::close(w);
}

bool MDIMain::unloadOthers()
{
    const QList<QMdiSubWindow *> subs = m_mdi->subWindowList(QMdiArea::CreationOrder);
    for (auto it = subs.crbegin(); it != subs.crend(); ++it)
        if (!(*it)->close())
            return false;
    // Free windows left open (a window that refuses keeps the program running).
    const QList<QWidget *> tops = QApplication::topLevelWidgets();
    for (auto it = tops.crbegin(); it != tops.crend(); ++it) {
        QWidget *w = *it;
        if (w != this && w->isVisible() && !w->inherits("QMenu") && !w->close())
            return false;
    }
    return true;
}

void MDIMain::saveBounds()
{
    if (isMinimized())
        return;
    Settings::set(kSettings, QStringLiteral("MainLeft"), Twips::fromPx(pos().x()));
    Settings::set(kSettings, QStringLiteral("MainTop"), Twips::fromPx(pos().y()));
    Settings::set(kSettings, QStringLiteral("MainWidth"), Twips::fromPx(width()));
    Settings::set(kSettings, QStringLiteral("MainHeight"), Twips::fromPx(height()));
}

void MDIMain::closeEvent(QCloseEvent *event)
{
    // A job that runs is asked to stop first; the program closes once it has ended (past its
    // point of no return, once it has finished), and the question is not asked again then.
    if (OffThread::jobRunning()) {
        event->ignore();
        if (m_closeAfterJob)
            return;
        if (Ui::msg(QStringLiteral("Μια εργασία βρίσκεται σε εξέλιξη. Να σταματήσει και να "
                                   "κλείσει το πρόγραμμα;"),
                    MsgButtons::YesNo, MsgIcon::Question,
                    QStringLiteral("Ερώτηση...")) != MsgAnswer::Yes)
            return;
        m_closeAfterJob = true;
        OffThread::stopJob();
        OffThread::afterJob(this, [this] {
            closeChild(QStringLiteral("frmAlarm"));
            if (!close())
                m_closeAfterJob = false;
        });
        return;
    }
    // Log-off asks nothing; either way every other window unloads first, newest first, and
    // one that refuses (unsaved work kept) keeps the program open.
    if (!m_loggingOff && !m_closeAfterJob &&
        Ui::msg(QStringLiteral("Είστε σίγουρος για έξοδο απο το πρόγραμμα; "), MsgButtons::YesNo,
                MsgIcon::Question, QStringLiteral("Ερώτηση...")) != MsgAnswer::Yes) {
        event->ignore();
        return;
    }
    if (!unloadOthers()) {
        event->ignore();
        return;
    }
    saveBounds();
    m_clock->stop();
    event->accept();
}

void MDIMain::mnuExit_Click()
{
    // While a job runs the reminder stays until the close is settled (closeEvent).
    if (!OffThread::jobRunning())
        closeChild(QStringLiteral("frmAlarm"));
    close();
}

void MDIMain::mnuLogOff_Click()
{
    m_loggingOff = true;
    if (!close()) {
        m_loggingOff = false;
        return;
    }
    MainMod::ShowLogon();
}

void MDIMain::mnuHelp1_Click()
{
    // Nothing is reported when the manual cannot be opened.
    const QString file = HelpManual::file();
    if (!file.isEmpty())
        ui().openUrl(QUrl::fromLocalFile(file));
}
