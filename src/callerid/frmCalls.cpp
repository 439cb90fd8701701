/*
 * The call window builds its widgets and then loads saved options, and it serves both the log
 * window opened from the menu (fromId 0) and the window of a ringing call. FindNumber shows the
 * caller, looks the number up with CallsStore, logs the call, refills the log and may print the
 * order ticket. The log and the card search each fill through their own ListKit::Fill guard, which
 * calls back fillLog or fillFound, and closing waits on both. File-wide state links the windows:
 * g_callLog holds the single log window, g_popupFrom the window whose pop-up menu opened last, and
 * MainMod::gFindText the search text.
 */
#include "callerid/frmCalls.h"

#include "callerid/CallsStore.h"
#include "callerid/OrderTicket.h"
#include "cards/CardPhoto.h"
#include "cards/frmAddress.h"
#include "cards/frmFind.h"
#include "kit/ChildWindow.h"
#include "kit/FieldBehaviour.h"
#include "kit/FormKit.h"
#include "kit/MenuKeys.h"
#include "platform/DateBox.h"
#include "platform/DatePicker.h"
#include "platform/Fonts.h"
#include "platform/Settings.h"
#include "platform/Twips.h"
#include "platform/UiServices.h"
#include "printing/PrintGrid.h"
#include "session/ErrorBox.h"
#include "session/MDIMain.h"
#include "session/MainMod.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <utility>

namespace {

// The one log window. A QPointer goes null once the window is deleted on close, so showCallLog
// then builds a fresh one.
QPointer<frmCalls> g_callLog;
// Set by showPopup. The menu's actions call the window found here, because the main window's menu
// may be shared by several call windows.
QPointer<frmCalls> g_popupFrom;

const QString WindowName = QStringLiteral("frmCalls");

// Formats for the log's date and time columns; FindNumber writes its labels with the same
// patterns.
const QString Day = QStringLiteral("dd/MM/yyyy");
const QString Time = QStringLiteral("HH:mm:ss");

// A record whose time is invalid shows an empty time cell rather than a placeholder. Name and
// phone come straight from the record's fields, and widths are in twips.
ListKit::Columns<Calls::Record> logColumns()
{
    using Call = Calls::Record;
    return {{.caption = QStringLiteral("Ημερομηνία"),
             .shown = [](const Call &c) { return c.date.toString(Day); },
             .widest = FormKit::widestDate(),
             .twips = 1100},
            {.caption = QStringLiteral("Ώρα"),
             .shown =
                 [](const Call &c) { return c.time.isValid() ? c.time.toString(Time) : QString(); },
             .twips = 1100},
            {.caption = QStringLiteral("Ονοματεπώνυμο"), .text = &Call::name, .twips = 2000},
            {.caption = QStringLiteral("Τηλέφωνο"), .text = &Call::phone, .twips = 1200}};
}

// The search's widths are kept under the column's number.
ListKit::Columns<CallsStore::FoundCard> foundColumns(bool pizza)
{
    using Card = CallsStore::FoundCard;
    // Gives each column's settings key from its number; for example key(3) yields
    // "frmCalls_ListView2_Col(3)_Width".
    const auto key = [](int n) {
        return QStringLiteral("frmCalls_ListView2_Col(%1)_Width").arg(n);
    };
    // The fifth column shows the address in pizza mode and the e-mail otherwise. Both use key(5),
    // so they share one saved width.
    return {{.caption = QStringLiteral("Επώνυμο"), .text = &Card::surname, .key = key(1)},
            {.caption = QStringLiteral("Όνομα"), .text = &Card::firstName, .key = key(2)},
            {.caption = QStringLiteral("Τηλέφωνο 1"), .text = &Card::phone1, .key = key(3)},
            {.caption = QStringLiteral("Περιοχή"), .text = &Card::area, .key = key(4)},
            pizza ? ListKit::Column<Card>{.caption = QStringLiteral("Διεύθυνση"),
                                          .text = &Card::address,
                                          .key = key(5)}
                  : ListKit::Column<Card>{
                        .caption = QStringLiteral("e-mail"), .text = &Card::email, .key = key(5)}};
}

// The surname, one space, then the first name; an empty first name leaves a trailing space.
QString callerName(const QString &surname, const QString &firstName)
{
    return surname + QLatin1Char(' ') + firstName;
}

// Takes both the main Return key and the keypad Enter.
bool isEnter(const QKeyEvent *k)
{
    return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
}

// A value label of the caller frame: bold Tahoma, centred, blue on a pale ground.
QLabel *valueLabel(QWidget *parent, const QString &name, double size, const QString &ground,
                   int left, int top, int width, int height)
{
    auto *l = FormKit::place(new QLabel(parent), name, left, top, width, height);
    l->setFont(Fonts::font(QStringLiteral("Tahoma"), size, true));
    l->setAlignment(Qt::AlignCenter);
    // Plain text, so a caller name that looks like markup shows as typed.
    l->setTextFormat(Qt::PlainText);
    // Without auto-fill, the palette's Window colour would not be painted behind the label.
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, QColor(ground));
    p.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0xFF));
    l->setPalette(p);
    return l;
}

QFrame *frame(QWidget *parent, const QString &name, int left, int top, int width, int height)
{
    auto *f = FormKit::place(new QFrame(parent), name, left, top, width, height);
    f->setFrameShape(QFrame::StyledPanel);
    return f;
}

// The height defaults to 255 twips, which every check box here uses.
QCheckBox *checkBox(QWidget *parent, const QString &name, const QString &text, int left, int top,
                    int width, int height = 255)
{
    auto *c = FormKit::place(new QCheckBox(text, parent), name, left, top, width, height);
    return c;
}

} // namespace

// m_found identifies rows by card code. The two guards call fillLog and fillFound when asked to
// fill. build must run before load, because load sets the widgets that build creates.
frmCalls::frmCalls(int fromId, QWidget *parent)
    : QWidget(parent)
    , m_fromId(fromId)
    , m_log(logColumns(), QStringLiteral("lvCalls"))
    , m_found(foundColumns(MainMod::gPizzaOn), QStringLiteral("Settings"),
              [](const CallsStore::FoundCard &c) { return c.code; })
    , m_fill(this, [this] { fillLog(); })
    , m_searchFill(this, [this] { fillFound(); })
{
    setObjectName(WindowName);
    // The window is deleted on close, which clears any QPointer to it, such as g_callLog and
    // g_popupFrom.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Παρακολούθηση Κλήσεων"));
    setFont(Fonts::font(QStringLiteral("Tahoma"), 8.25));
    build();
    load();
}

frmCalls::~frmCalls() = default;

frmCalls *frmCalls::showCallLog()
{
    if (g_callLog) {
        ChildWindow::raise(g_callLog);
        return g_callLog;
    }
    auto *w = new frmCalls(0);
    g_callLog = w;
    ChildWindow::show(w);
    return w;
}

frmCalls *frmCalls::callLog()
{
    return g_callLog;
}

frmCalls *frmCalls::popupWindow()
{
    return g_popupFrom;
}

// ---- building ---------------------------------------------------------------------------

void frmCalls::build()
{
    QStyle *st = style();
    const bool pizza = MainMod::gPizzaOn;
    // Pizza mode adds 720 twips of height so the order-ticket frame at top 7560 fits inside the
    // window.
    setFixedSize(Twips::toPx(7440), Twips::toPx(pizza ? 8730 : 8010));
    const QFont heading = Fonts::font(QStringLiteral("Tahoma"), 8.25, true);

    // The caller.
    QFrame *caller = frame(this, QStringLiteral("Frame1"), 120, 0, 7215, 2295);
    FormKit::label(caller, QStringLiteral("Label1"), QStringLiteral(" Ημερομηνία"), heading, 120,
                   120, 1815);
    m_lblDate = valueLabel(caller, QStringLiteral("lblDate"), 9.75, QStringLiteral("#FFC0FF"), 120,
                           375, 1815, 375);
    FormKit::label(caller, QStringLiteral("Label2"), QStringLiteral(" Ώρα"), heading, 2040, 120,
                   1455);
    m_lblTime = valueLabel(caller, QStringLiteral("lblTime"), 9.75, QStringLiteral("#FFC0FF"), 2040,
                           375, 1455, 375);
    // Index 3 matches cmdButton_Click(3), which the connection below sends.
    m_showCard = FormKit::place(new QToolButton(caller), FormKit::arrayName("cmdButton", 3), 3720,
                                240, 735, 555);
    m_showCard->setIcon(st->standardIcon(QStyle::SP_FileDialogInfoView));
    m_showCard->setIconSize(QSize(24, 24));
    m_showCard->setToolTip(QStringLiteral("Εμφάνιση Πελάτη"));
    FormKit::reachedByKeys(m_showCard);
    FormKit::label(caller, QStringLiteral("Label3"), QStringLiteral(" Αριθμός Κλήσης"), heading,
                   120, 840, 3000);
    m_lblNumber = valueLabel(caller, QStringLiteral("lblNumber"), 18, QStringLiteral("#C0C0FF"),
                             120, 1095, 4815, 495);
    FormKit::label(caller, QStringLiteral("Label4"), QStringLiteral(" Όνομα Καλούντος"), heading,
                   120, 1620, 3000);
    m_lblContact = valueLabel(caller, QStringLiteral("lblContact"), 11.25,
                              QStringLiteral("#FFC0FF"), 120, 1875, 4815, 375);
    m_image = FormKit::place(new QLabel(caller), QStringLiteral("Image1"), 5040, 120, 2055, 2055);
    m_image->setAlignment(Qt::AlignCenter);

    // The filters.
    QFrame *bar = frame(this, QStringLiteral("Frame2"), 120, 2280, 7215, 855);
    FormKit::label(bar, QStringLiteral("Label5"), QStringLiteral("Ημέρα"), 120, 120, 1425);
    m_txtFrom = FormKit::dateBox(bar, QStringLiteral("txtFrom"), GreekLocale::DateKind::Past, 120,
                                 375, 1425, 315);
    m_txtFrom->setFont(Fonts::font(QStringLiteral("Tahoma"), 9.75));
    DatePicker *picker = FormKit::picker(bar, FormKit::arrayName("DTPcustDate", 0), m_txtFrom);
    FieldBehaviour::install(m_txtFrom, false);
    FormKit::label(bar, QStringLiteral("Label6"), QStringLiteral("Όνομα"), 1920, 120, 2775);
    m_text1 = FormKit::textBox(bar, QStringLiteral("Text1"), 0, 1920, 375, 2775, 315);
    FieldBehaviour::install(m_text1, true);
    // Routes Text1's keys through eventFilter, where Enter is caught.
    m_text1->installEventFilter(this);
    m_search = FormKit::place(new QToolButton(bar), FormKit::arrayName("cmdButton", 0), 4800, 300,
                              495, 435);
    m_search->setIcon(st->standardIcon(QStyle::SP_FileDialogContentsView));
    m_search->setToolTip(QStringLiteral("Αναζήτηση Πελάτη"));
    FormKit::reachedByKeys(m_search);
    m_cmdGo = FormKit::button(bar, QStringLiteral("cmdGo"), QStringLiteral("Ανανέωση"), 5520, 315,
                              1455, 375);
    m_cmdGo->setToolTip(QStringLiteral("Εμφάνιση των κλήσεων"));

    // The log.
    QFrame *log = frame(this, QStringLiteral("Frame3"), 120, 3120, 7215, 4455);
    FormKit::label(log, QStringLiteral("Label7"), QStringLiteral(" Τελευταίες Κλήσεις"),
                   Fonts::font(QStringLiteral("Tahoma"), 9.75, true), 120, 120, 2895, 285);
    m_check1 = checkBox(log, FormKit::arrayName("Check1", 0),
                        QStringLiteral("Μόνο κλήσεις καλούντος"), 4320, 150, 2730);
    m_log.make(log, QStringLiteral("ListView1"), 120, 480, 6930, 3420);
    // Right-clicks arrive at the viewport, not the view, so the filter goes there; MenuKeys covers
    // opening the menu from the keyboard.
    m_log.view()->viewport()->installEventFilter(this);
    MenuKeys::install(m_log.view(), [this](const QPoint &pos) { showPopup(pos); });
    m_cmdPrint = FormKit::button(log, QStringLiteral("cmdPrint"),
                                 QStringLiteral("Εκτύπωση Κλήσεων"), 5160, 3990, 1890, 375);
    m_cmdPrint->setToolTip(QStringLiteral("Εκτύπωση των κλήσεων"));

    // The card search, over the log while it shows.
    m_frSearch = frame(this, QStringLiteral("frSearch"), 120, 3120, 7215, 4455);
    // Painted whole, so nothing of the log shows through around the found cards.
    m_frSearch->setAutoFillBackground(true);
    // The search frame has the same place and size as the log frame, so when shown and raised it
    // covers the log completely.
    m_found.make(m_frSearch, QStringLiteral("ListView2"), 120, 240, 6930, 4020);
    m_found.view()->installEventFilter(this);
    // Hidden until cmdButton_Click(0).
    m_frSearch->hide();

    // The order ticket; below the visible area outside order-taking mode, where its boxes
    // still count.
    m_ticketFrame = frame(this, QStringLiteral("Frame4"), 120, 7560, 7215, 735);
    m_check2 = checkBox(m_ticketFrame, QStringLiteral("Check2"),
                        QStringLiteral("Εκτύπωση εντύπου "), 120, 120, 2055);
    m_check4 = checkBox(m_ticketFrame, QStringLiteral("Check4"),
                        QStringLiteral("Εκτύπωση αρίθμησης"), 120, 390, 2055);
    m_check3 = checkBox(m_ticketFrame, QStringLiteral("Check3"), QStringLiteral("Dos Εκτύπωση"),
                        2280, 120, 1815);
    m_command1 = FormKit::button(m_ticketFrame, QStringLiteral("Command1"),
                                 QStringLiteral("Εκτύπωση Εντύπου"), 4920, 150, 2055, 435);
    m_command1->setToolTip(QStringLiteral("Εκτύπωση των κλήσεων"));
    // Hidden outside pizza mode, but its check boxes are still loaded and saved. FindNumber,
    // pickCard and printTicket still read them.
    m_ticketFrame->setVisible(pizza);

    connect(m_search, &QToolButton::clicked, this, [this] { cmdButton_Click(0); });
    connect(m_showCard, &QToolButton::clicked, this, [this] { cmdButton_Click(3); });
    connect(m_cmdGo, &QPushButton::clicked, this, &frmCalls::FillList);
    connect(m_cmdPrint, &QPushButton::clicked, this, &frmCalls::cmdPrint_Click);
    connect(m_check1, &QCheckBox::clicked, this, &frmCalls::Check1_Click);
    connect(m_command1, &QPushButton::clicked, this, &frmCalls::Command1_Click);
    // at() returns null for an index with no row, so a double-click on empty space picks nothing.
    connect(m_found.view(), &QTreeView::doubleClicked, this, [this](const QModelIndex &index) {
        if (const CallsStore::FoundCard *card = m_found.at(index))
            pickCard(*card);
    });

    // Each widget is chained to the next, so Tab runs through them in this order.
    const QList<QWidget *> order{m_text1,    m_txtFrom,  picker,   m_search,      m_log.view(),
                                 m_cmdPrint, m_cmdGo,    m_check1, m_showCard,    m_check2,
                                 m_check3,   m_command1, m_check4, m_found.view()};
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
}

void frmCalls::load()
{
    m_check2->setChecked(
        Settings::getInt(QStringLiteral("Options"), QStringLiteral("PrintPizza"), 0) != 0);
    m_check3->setChecked(
        Settings::getInt(QStringLiteral("Options"), QStringLiteral("PrintPizDos"), 0) != 0);
    // Unlike the other two print options, the numbering option defaults to on (1).
    m_check4->setChecked(
        Settings::getInt(QStringLiteral("Options"), QStringLiteral("PrintPizDosΑΑ"), 1) != 0);
    m_txtFrom->setDate(ui().today());
    const bool onlyCaller =
        Settings::getInt(QStringLiteral("OptionsC"), QStringLiteral("Check1(0)"), 0) != 0;
    m_check1->setChecked(onlyCaller);
    // While Check1 is on, fillLog writes the caller's name into Text1, so the name box and its
    // search button are disabled.
    if (!onlyCaller)
        m_text1->clear();
    m_text1->setEnabled(!onlyCaller);
    m_search->setEnabled(!onlyCaller);
    // A call's window is filled once its caller is known; the log's once the window is up, so
    // it paints before its rows arrive.
    if (m_fromId == 0)
        QTimer::singleShot(0, this, &frmCalls::FillList);
}

void frmCalls::saveSettings()
{
    // The place is kept for the record; new windows are placed by the main window.
    QWidget *f = ChildWindow::frame(this);
    // The position is saved in twips, and only when the frame is not minimized.
    if (!f->isMinimized()) {
        Settings::set(QStringLiteral("Settings"), QStringLiteral("CallsLeft"),
                      Twips::fromPx(f->x()));
        Settings::set(QStringLiteral("Settings"), QStringLiteral("CallsTop"),
                      Twips::fromPx(f->y()));
    }
    Settings::set(QStringLiteral("OptionsC"), QStringLiteral("Check1(0)"),
                  m_check1->isChecked() ? 1 : 0);
    Settings::set(QStringLiteral("Options"), QStringLiteral("PrintPizza"),
                  m_check2->isChecked() ? 1 : 0);
    Settings::set(QStringLiteral("Options"), QStringLiteral("PrintPizDos"),
                  m_check3->isChecked() ? 1 : 0);
    Settings::set(QStringLiteral("Options"), QStringLiteral("PrintPizDosΑΑ"),
                  m_check4->isChecked() ? 1 : 0);
    m_log.saveWidths();
    m_found.saveWidths();
}

// The log guard is asked before the ||, so short-circuiting cannot skip it: both guards are always
// asked, even when the search guard refuses.
void frmCalls::closeEvent(QCloseEvent *event)
{
    // Never closed under a running fill: it stops, and the window closes once it has.
    const bool logDone = m_fill.mayClose();
    if (!m_searchFill.mayClose() || !logDone) {
        event->ignore();
        return;
    }
    saveSettings();
    QWidget::closeEvent(event);
}

// ---- the caller -------------------------------------------------------------------------

QString frmCalls::number() const
{
    return m_lblNumber->text();
}

// Carries the shown number and the numbering and Dos print choices (Check4, Check3).
CallLogTicket::State frmCalls::callOnShow() const
{
    CallLogTicket::State s;
    s.number = number();
    s.numberLine = m_check4->isChecked();
    s.raw = m_check3->isChecked();
    return s;
}

// Sets the card code, the contact label and the title together, so all three always name the same
// caller.
void frmCalls::setCaller(qint64 code, const QString &name)
{
    m_codeRun = code;
    m_lblContact->setText(name);
    setWindowTitle(QStringLiteral("Κλήση: ") + name);
}

// A lookup that finds the caller sets the caller frame and photo, and in pizza mode focuses the
// ticket button. A miss in pizza mode opens the search instead. Either way the call is logged with
// the contact label's text and m_codeRun, which stay empty and 0 on a miss. The log is then
// refilled.
void frmCalls::FindNumber(const QString &number)
{
    // One reading of the clock gives the call its day and time.
    const QDateTime now = ui().now();
    // Reset first, so a miss never logs or prints against the previous caller's card.
    m_codeRun = 0;
    m_image->clear();
    m_lblNumber->setText(number);
    m_lblContact->clear();
    m_lblDate->setText(now.date().toString(QStringLiteral("dd/MM/yyyy")));
    m_lblTime->setText(now.time().toString(QStringLiteral("HH:mm:ss")));
    setWindowTitle(QStringLiteral("Κλήση: ") + number);

    const auto found = CallsStore::findCaller(MainMod::gConn(), number);
    if (found.value) {
        setCaller(found.value->code, callerName(found.value->surname, found.value->firstName));
        // A photo that cannot be shown leaves the picture empty; the call is logged all the same.
        const QImage photo = CardPhoto::image(found.value->photo);
        if (!photo.isNull())
            m_image->setPixmap(QPixmap::fromImage(photo).scaled(
                m_image->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        // The next step's control waits for the user to come to the window.
        if (MainMod::gPizzaOn)
            ChildWindow::focusOnArrival(this, m_command1);
    } else if (MainMod::gPizzaOn) {
        // Opens the card search so the user can pick the caller's card by hand.
        cmdButton_Click(0);
        if (m_text1->isEnabled())
            ChildWindow::focusOnArrival(this, m_text1);
    }

    // Every call is logged, also when its caller could not be looked up.
    Calls::Record call;
    call.date = now.date();
    call.time = now.time();
    // Read after setCaller, so it holds the found name, or is empty when there was no match.
    call.name = m_lblContact->text();
    call.phone = number;
    call.codeCard = m_codeRun;
    const auto logged = CallsStore::logCall(MainMod::gConn(), call);
    // Errors are shown only after logCall, so a failed lookup still logs the call.
    if (!found.ok())
        ErrorBox::show(ErrorBox::Situation::Read, found.error);
    if (!logged.ok())
        ErrorBox::show(ErrorBox::Situation::Save, logged.error);
    FillList();

    // Prints only when Check2 is on, a card is known, and the number is not the withheld marker.
    if (m_check2->isChecked() && call.codeCard != 0 && number != CallsStore::Withheld)
        printTicket(call.codeCard, number);
}

// ---- the ticket -------------------------------------------------------------------------

void frmCalls::printTicket(qint64 code, const QString &number)
{
    // Passes the numbering and Dos choices and the window title to the ticket.
    OrderTicket::printTicket(code, number, m_check4->isChecked(), m_check3->isChecked(),
                             windowTitle());
}

void frmCalls::Command1_Click()
{
    printTicket(m_codeRun, number());
}

// ---- the log ----------------------------------------------------------------------------

void frmCalls::FillList()
{
    // Asks the guard, which then calls fillLog through the constructor's callback.
    m_fill.fill();
}

void frmCalls::fillLog()
{
    // With Check1 on, the name filter becomes the current caller's name (empty in the log window).
    if (m_check1->isChecked())
        m_text1->setText(m_lblContact->text());
    CallsStore::LogFilter filter;
    filter.name = m_text1->text();
    filter.day = m_txtFrom->date();
    // A blank name with no valid day falls back to today, so the query always has a filter.
    if (filter.name.isEmpty() && !filter.day.isValid())
        filter.day = ui().today();
    QString error;
    // The filter is captured by value, so the fill callback reads no widgets while it runs.
    const auto outcome = m_fill.into<Calls::Record>(
        m_log, {[filter](const QSqlDatabase &db, const ThreadedFill::Each<Calls::Record> &each) {
            return CallsStore::eachCall(db, filter, each);
        }},
        {}, &error);
    // Only a failed fill reports an error; any other outcome is silent.
    if (outcome == ThreadedFill::Outcome::Failed)
        ErrorBox::show(ErrorBox::Situation::Read, error);
}

void frmCalls::Check1_Click()
{
    const bool on = m_check1->isChecked();
    // Turning Check1 off clears the name but does not refill; turning it on refills with the
    // caller's name.
    if (!on)
        m_text1->clear();
    m_text1->setEnabled(!on);
    m_search->setEnabled(!on);
    if (on)
        FillList();
}

void frmCalls::cmdPrint_Click()
{
    PrintGrid::gPrintListViewPlain(
        *m_log.view(), QStringLiteral("Κατάσταση τηλεφωνικών κλήσεων"),
        [] { PrintGrid::tellDone(QStringLiteral("Η εκτύπωση ολοκληρώθηκε")); });
}

// Uses the first selected index. An empty selection passes an invalid index, at() returns null,
// and the result is nullopt.
std::optional<QString> frmCalls::selectedNumber() const
{
    const QModelIndexList selected = m_log.view()->selectionModel()->selectedIndexes();
    if (const Calls::Record *call =
            m_log.at(selected.isEmpty() ? QModelIndex() : selected.constFirst()))
        return call->phone;
    return std::nullopt;
}

QMenu *frmCalls::popupMenu()
{
    // The main window's "mnuPopUp10" menu is used when it exists; otherwise this window's own copy
    // is built once and then reused.
    if (MDIMain *main = MDIMain::instance())
        if (QMenu *host = main->popupMenu(QStringLiteral("mnuPopUp10")))
            return host;
    // Without the main window the window carries the same menu, routed the same way.
    if (!m_ownMenu) {
        m_ownMenu = new QMenu(this);
        // Same object names as the main menu, so showPopup can find the actions by name in either
        // menu.
        m_ownMenu->setObjectName(QStringLiteral("mnuPopUp10"));
        QAction *select = m_ownMenu->addAction(QStringLiteral("Επιλογή Επαφής"));
        select->setObjectName(QStringLiteral("mnuSelect"));
        // The action reaches the window through popupWindow(), as the shared main menu does,
        // rather than through this.
        connect(select, &QAction::triggered, this, [] {
            if (frmCalls *w = popupWindow())
                w->mnuSelect_Click();
        });
        QAction *add = m_ownMenu->addAction(QStringLiteral("Νέα Επαφή"));
        add->setObjectName(QStringLiteral("mnuNew"));
        connect(add, &QAction::triggered, this, [] {
            if (frmCalls *w = popupWindow())
                w->mnuNew_Click();
        });
    }
    return m_ownMenu;
}

void frmCalls::showPopup(const QPoint &viewportPos)
{
    QTreeView *log = m_log.view();
    // A click on empty space clears the selection, so selectedNumber() is empty and both items
    // become disabled.
    if (const QModelIndex index = log->indexAt(viewportPos); index.isValid()) {
        log->setCurrentIndex(index);
    } else {
        log->clearSelection();
        log->setCurrentIndex({});
    }
    // Set before the menu shows, so the menu's actions reach this window.
    g_popupFrom = this;
    QMenu *menu = popupMenu();
    const bool selected = selectedNumber().has_value();
    for (QAction *a : menu->actions()) {
        if (a->objectName() == QLatin1String("mnuSelect"))
            a->setEnabled(selected);
        else if (a->objectName() == QLatin1String("mnuNew")) {
            // New contact needs a selected row and an unrestricted user; keepWritesOff is then
            // applied to the action.
            a->setEnabled(selected && !MainMod::restrictedUser());
            MainMod::keepWritesOff({a}); // a new card
        }
    }
    // popup() returns at once; the action runs later through the connections.
    menu->popup(log->viewport()->mapToGlobal(viewportPos));
}

void frmCalls::mnuSelect_Click()
{
    const auto n = selectedNumber();
    if (!n)
        return;
    // The number goes to the clipboard before the find window opens.
    QApplication::clipboard()->setText(*n);
    // A card picked opens for editing in place of the log.
    frmFind::Show({.window = this,
                   .offset = {300, 4200},
                   .picked = [log = QPointer<frmCalls>(this)](const frmFind::Pick &p) {
                       // The log is passed as a QPointer, which is null by then if the window has
                       // closed.
                       frmAddress::showPicked(p.code, true, log);
                   }});
}

void frmCalls::mnuNew_Click()
{
    const auto n = selectedNumber();
    if (!n)
        return;
    // Rights are checked here too: the menu is not the only way in.
    if (MainMod::restrictedUser()) {
        Ui::msg(QStringLiteral("Δεν έχετε δικαίωμα προσθήκης επαφών!"), MsgButtons::Ok,
                MsgIcon::None, MainMod::AppName);
        return;
    }
    QApplication::clipboard()->setText(*n);
    // closeEvent ignores the close while a fill runs; in that case no card opens.
    if (!ChildWindow::close(this))
        return;
    if (frmAddress *card = frmAddress::showWindow())
        card->CardAddNew();
}

// ---- the search -------------------------------------------------------------------------

void frmCalls::cmdButton_Click(int index)
{
    // Index 0 shows the search over the log. Index 3 opens the card only when one is known
    // (m_codeRun > 0). Any other index does nothing.
    if (index == 0) {
        m_frSearch->show();
        m_frSearch->raise();
    } else if (index == 3 && m_codeRun > 0) {
        Hooks::showCardInWindow(m_codeRun, false);
    }
}

void frmCalls::SearchCustomer()
{
    // No search runs for empty text.
    if (MainMod::gFindText.isEmpty())
        return;
    m_searchFill.fill();
}

void frmCalls::fillFound()
{
    QString error;
    const auto outcome = m_searchFill.into<CallsStore::FoundCard>(
        m_found,
        {[text = MainMod::gFindText](const QSqlDatabase &db,
                                     const ThreadedFill::Each<CallsStore::FoundCard> &each) {
            return CallsStore::eachFoundCard(db, text, each);
        }},
        {}, &error);
    if (outcome == ThreadedFill::Outcome::Failed)
        ErrorBox::show(ErrorBox::Situation::Read, error);
    else if (outcome == ThreadedFill::Outcome::Complete && m_found.rows().isEmpty())
        ui().beep();
}

// Sets the caller and the name filter, then teaches the card the shown number, unless it is empty
// or withheld. If learning fails, it returns early: no ticket is printed and the search stays
// open. Otherwise it prints the ticket when Check2 is on, then hides the search.
void frmCalls::pickCard(const CallsStore::FoundCard &card)
{
    const qint64 code = card.code;
    const QString name = callerName(card.surname, card.firstName);
    setCaller(code, name);
    m_text1->setText(name);
    const QString n = number();
    if (!n.isEmpty() && n != CallsStore::Withheld) {
        const auto learnt = CallsStore::learnNumber(MainMod::gConn(), code, n);
        if (!learnt.ok()) {
            ErrorBox::show(ErrorBox::Situation::Save, learnt.error);
            return;
        }
    }
    if (m_check2->isChecked())
        Command1_Click();
    m_frSearch->hide();
}

bool frmCalls::eventFilter(QObject *watched, QEvent *event)
{
    // Both the press and the release of Enter are swallowed, so Enter never moves focus or reaches
    // the line edit. Only a release that is not auto-repeated, with non-empty text and the search
    // shown, starts a search.
    if (watched == m_text1 &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (isEnter(k)) {
            // Enter searches as it comes up, only with the search shown; it never moves on.
            if (event->type() == QEvent::KeyRelease && !k->isAutoRepeat() &&
                !m_text1->text().isEmpty() && m_frSearch->isVisible()) {
                MainMod::gFindText = m_text1->text();
                SearchCustomer();
            }
            return true;
        }
    }
    // Enter picks the first selected card and is swallowed even when no row is selected.
    if (watched == m_found.view() && event->type() == QEvent::KeyPress &&
        isEnter(static_cast<QKeyEvent *>(event))) {
        const QModelIndexList selected = m_found.view()->selectionModel()->selectedIndexes();
        if (const CallsStore::FoundCard *card =
                m_found.at(selected.isEmpty() ? QModelIndex() : selected.constFirst()))
            pickCard(*card);
        return true;
    }
    QTreeView *log = m_log.view();
    if (watched == log->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto *me = static_cast<QMouseEvent *>(event);
        // Only the right button opens the menu; other clicks go on to the view.
        if (me->button() == Qt::RightButton) {
            showPopup(me->position().toPoint());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
