/*
 * Calendar child window combining a month grid with arrows, a slot grid for one day, a list of
 * that day's appointments and an analog clock that ticks every second. `ShownMonth` and
 * `ShownYear` hold the drawn month, `TheDate` holds the day in the list and slot grid, and
 * `m_opened` holds the day the window opened on. Picking a day, choosing a user, a menu action, or
 * the appointment editor closing all lead to `ShowDay`, which re-reads that day through
 * `CalendarStore` and marks the busy slots. Double-clicks open `frmDate` for a new or an existing
 * appointment, and the window refreshes when that editor is destroyed. A card code and contact can
 * be carried into new appointments until a save or the window's close clears them.
 */
#include "calendar/frmCalend.h"

#include "calendar/AnalogClock.h"
#include "calendar/CalendarStore.h"
#include "calendar/DateActions.h"
#include "calendar/DayView.h"
#include "calendar/FillUsers.h"
#include "calendar/MonthGrid.h"
#include "calendar/frmDate.h"
#include "cards/CardLists.h"
#include "kit/ChildWindow.h"
#include "kit/FormKit.h"
#include "kit/MenuKeys.h"
#include "platform/Fonts.h"
#include "platform/GreekLocale.h"
#include "platform/Twips.h"
#include "platform/UiServices.h"
#include "session/ErrorBox.h"
#include "session/MDIMain.h"
#include "session/MainMod.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <cmath>

using namespace FormKit;

namespace {

// Layout sizes in twips. The positions of the clock, the month frame and the list are derived from
// these.
constexpr int kWidth = 10080;
constexpr int kHeight = 7965;
constexpr int kClockTwips = 1955;
constexpr int kFrameWidth = 2850;
constexpr int kFrameHeight = 2150;
constexpr int kFrameTop = 620;

const QString hhmm = QStringLiteral("HH:mm");

QToolButton *arrow(QWidget *parent, const QString &name, Qt::ArrowType type, int left)
{
    // Every arrow sits 355 twips down in the month frame and is 300 twips square. It takes no
    // focus when clicked; keyboard access is added later by `reachedByKeys`.
    auto *b = place(new QToolButton(parent), name, left, 355, 300, 300);
    b->setArrowType(type);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

frmCalend::frmCalend(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmCalend"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Ημερολόγιο"));
    setFixedSize(Twips::toPx(kWidth), Twips::toPx(kHeight));
    setFont(Fonts::font(QStringLiteral("Tahoma"), 8.25));
    setAutoFillBackground(true);
    const QFont bold9 = Fonts::font(QStringLiteral("Tahoma"), 9, true);

    m_lblDate =
        label(this, QStringLiteral("lblDate"), QString(), bold9, 600, 160, 2415, 375, Fit::Keep);
    m_users = place(new QComboBox(this), QStringLiteral("Combo1"), 6720, 120, 2895, 330);
    m_users->setFont(bold9);
    FillUsers::paint(m_users);
    m_users->setVisible(false);
    // `activated` fires only on the user's choice. It re-reads the day the window opened on, not
    // the last day picked.
    connect(m_users, &QComboBox::activated, this, [this] { ShowDay(m_opened); });

    // The orange band behind the month and the clock.
    auto *band =
        label(this, QStringLiteral("Label1"), QString(), font(), 4875, 585, 4815, 375, Fit::Keep);
    band->setAutoFillBackground(true);
    band->setStyleSheet(QStringLiteral("background: #FFC080;"));

    // 10080 − 1955 − 400 = 7725 twips from the left.
    const int clockLeft = kWidth - kClockTwips - 400;
    m_clock = place(new AnalogClock(this), QStringLiteral("picClock"), clockLeft, 600, kClockTwips,
                    kClockTwips);

    // 10080 − 2850 − 1955 − 400 = 4875, the same left edge as the orange band, so the month frame
    // lies over it.
    const int frameLeft = kWidth - kFrameWidth - kClockTwips - 400;
    m_frame1 = place(new QGroupBox(this), QStringLiteral("Frame1"), frameLeft, kFrameTop,
                     kFrameWidth, kFrameHeight);
    m_frame1->setFlat(true);
    m_frame1->setStyleSheet(
        QStringLiteral("QGroupBox#Frame1 { background: #FFC080; border: none; margin: 0; }"));
    m_previous = arrow(m_frame1, QStringLiteral("cmdPrevious"), Qt::LeftArrow, 0);
    m_previous->setToolTip(QStringLiteral("Προηγούμενος μήνας"));
    // 2850 − 300 − 10 = 2540, so the right arrow ends 10 twips inside the frame.
    m_next = arrow(m_frame1, QStringLiteral("cmdNext"), Qt::RightArrow, kFrameWidth - 300 - 10);
    m_next->setToolTip(QStringLiteral("Επόμενος μήνας"));
    for (QToolButton *b : {m_previous, m_next})
        FormKit::reachedByKeys(b);
    // Starting at 300 with width 2850 − 610 = 2240, the label ends at 2540, where the right arrow
    // begins.
    m_monthYear = label(m_frame1, QStringLiteral("MonthYear"), QString(),
                        Fonts::font(QStringLiteral("Tahoma"), 9, true), 300, 355,
                        kFrameWidth - 300 - 10 - 300, 300, Fit::Keep);
    m_monthYear->setAlignment(Qt::AlignCenter);
    m_monthYear->setAutoFillBackground(true);
    m_monthYear->setStyleSheet(QStringLiteral("background: palette(base);"));
    m_label2 =
        label(m_frame1, QStringLiteral("Label2"), QString(), bold9, 480, 45, 2055, 255, Fit::Keep);
    m_label2->setAlignment(Qt::AlignCenter);
    m_label2->setStyleSheet(QStringLiteral("color: palette(highlight);"));
    m_label2->setToolTip(QStringLiteral("Σημερινός μήνας"));
    m_label2->setCursor(Qt::PointingHandCursor);
    // A QLabel has no click signal, so the release is caught in `eventFilter`.
    m_label2->installEventFilter(this);
    m_month = place(new MonthGrid(m_frame1), QStringLiteral("MSFlexGrid1"), 0, 655, 2830,
                    MonthGrid::heightTwips(5));
    connect(m_previous, &QToolButton::clicked, this, &frmCalend::cmdPrevious_Click);
    connect(m_next, &QToolButton::clicked, this, &frmCalend::cmdNext_Click);
    // The grid reports only a day number; the month and year come from the month on show.
    connect(m_month, &MonthGrid::dayPicked, this,
            [this](int day) { ShowDay(QDate(ShownYear, ShownMonth, day)); });

    // The day grid's frame and the list take their places from the month's frame.
    m_frame2 = place(new QGroupBox(this), QStringLiteral("Frame2"), frameLeft - kFrameWidth - 1690,
                     kFrameTop - 30, kFrameWidth + 1450, 6520);
    m_frame2->setFlat(true);
    m_frame2->setStyleSheet(QStringLiteral("QGroupBox#Frame2 { border: none; margin: 0; }"));
    m_day =
        place(new DayView(m_frame2), QStringLiteral("MSFlexGrid2"), 0, 0, kFrameWidth + 1450, 6520);
    connect(m_day, &DayView::slotDoubleClicked, this, &frmCalend::newAtSlot);

    // Top 620 + 2150 + 10 = 2780. Width 7725 + 1955 − 4875 + 40 = 4845, which reaches 40 twips
    // past the clock's right edge.
    m_list = list(this, QStringLiteral("ListView1"), frameLeft, kFrameTop + kFrameHeight + 10,
                  clockLeft + kClockTwips - frameLeft + 40, 4300, CardLists::Look);
    QList<CardLists::Column> columns{{QStringLiteral("Έναρξη"), QStringLiteral("Start"), 800},
                                     {QStringLiteral("Τέλος"), QStringLiteral("End"), 800},
                                     {QStringLiteral("Επαφή"), QStringLiteral("Επαφή"), 1300},
                                     {QStringLiteral("Θέμα"), QStringLiteral("Subject"), 1800}};
    // The user column exists only with user log-in, matching `ShowDay`, which adds each row's user
    // only then.
    if (MainMod::gUsersOn)
        columns.append({QStringLiteral("Χρήστης"), QStringLiteral("Χρήστης"), 1800});
    CardLists::setup(m_list, QStringLiteral("ListView1"), columns);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &frmCalend::editSelected);
    // Right presses on the list's viewport are caught in `eventFilter`; `MenuKeys` provides the
    // keyboard route to the same menu.
    m_list->viewport()->installEventFilter(this);
    MenuKeys::install(m_list, [this](const QPoint &pos) { rightClick(pos); });

    // Opening: today in the date label, the user's own appointments, today's month and day.
    m_opened = ui().today();
    m_label2->setText(GreekLocale::date(m_opened));
    if (MainMod::gUsersOn)
        FillUsers();
    ShownMonth = m_opened.month();
    ShownYear = m_opened.year();
    DrawMonth(ShownMonth, ShownYear);
    ShowDay(m_opened);
    // Drawn once straight away, so the clock does not stay blank for the first second.
    m_clock->tmrClock_Timer();
    m_tick = new QTimer(this);
    m_tick->setInterval(1000);
    connect(m_tick, &QTimer::timeout, m_clock, &AnalogClock::tmrClock_Timer);
    m_tick->start();

    ChildWindow::keepPlace(this, {QStringLiteral("CalnLeft"), QStringLiteral("CalnTop"), 0, 0});
}

frmCalend *frmCalend::Show()
{
    return ChildWindow::open<frmCalend>([] { return new frmCalend; },
                                        ChildWindow::Frame::Minimizable);
}

// With a card open the calendar closes. Otherwise only the carried card is dropped, so later new
// appointments start without it.
void frmCalend::appointmentSaved()
{
    frmCalend *w = instance();
    if (!w)
        return;
    if (MainMod::gCardOpen) {
        ChildWindow::close(w);
        return;
    }
    w->forgetCard();
}

void frmCalend::showFromMenu()
{
    showForCard(0, QString());
}

void frmCalend::showForCard(qint64 code, const QString &contact)
{
    // When `Show` yields no window, nothing is stored.
    if (frmCalend *w = Show()) {
        w->m_cardCode = code;
        w->m_contact = contact;
    }
}

void frmCalend::forgetCard()
{
    m_cardCode = 0;
    m_contact.clear();
}

frmCalend *frmCalend::instance()
{
    return ChildWindow::find<frmCalend>();
}

bool frmCalend::IsDivisible(double number, double divisor)
{
    // The quotient is whole exactly when `divisor` divides `number`; for example, 1900 / 4 = 475
    // gives true.
    const double q = number / divisor;
    return std::trunc(q) == q;
}

int frmCalend::HowManyDays(int month, int year)
{
    switch (month) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
        return 31;
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    case 2:
        // Century years are leap years only when divisible by 400: 1900 gives 28 and 2000 gives
        // 29, while 2024 gives 29 through the divisible-by-4 rule. A month outside 1 to 12 gives
        // 0.
        if (IsDivisible(year, 100))
            return IsDivisible(year, 400) ? 29 : 28;
        return IsDivisible(year, 4) ? 29 : 28;
    default:
        return 0;
    }
}

void frmCalend::DrawMonth(int month, int year)
{
    // Repainting is held off while the grid is redrawn, so the frame appears in one step.
    m_frame1->setUpdatesEnabled(false);
    m_month->draw(month, year, ui().today());
    const QDate first(year, month, 1);
    m_monthYear->setText(GreekLocale::locale().standaloneMonthName(month) + QLatin1Char(' ') +
                         QString::number(first.year()));
    m_frame1->setUpdatesEnabled(true);
}

void frmCalend::cmdNext_Click()
{
    // December steps forward to January of the next year; `cmdPrevious_Click` mirrors this, going
    // from January to December of the year before.
    if (ShownMonth == 12) {
        ShownMonth = 1;
        ++ShownYear;
    } else {
        ++ShownMonth;
    }
    DrawMonth(ShownMonth, ShownYear);
}

void frmCalend::cmdPrevious_Click()
{
    if (ShownMonth == 1) {
        ShownMonth = 12;
        --ShownYear;
    } else {
        --ShownMonth;
    }
    DrawMonth(ShownMonth, ShownYear);
}

void frmCalend::Label2_Click()
{
    const QDate today = ui().today();
    ShownMonth = today.month();
    ShownYear = today.year();
    DrawMonth(ShownMonth, ShownYear);
    // The label keeps the day the window opened on.
    ShowDay(m_opened);
}

void frmCalend::FillUsers()
{
    // When the fill reports false, the selector is left as it is.
    if (!FillUsers::fill(m_users))
        return;
    // `MatchFixedString` compares without case, so the current user is added only when no entry
    // matches in any case, and that entry is then selected.
    if (m_users->findText(MainMod::gUserName, Qt::MatchFixedString) < 0)
        m_users->addItem(MainMod::gUserName);
    m_users->setCurrentIndex(m_users->findText(MainMod::gUserName, Qt::MatchFixedString));
}

void frmCalend::ShowDay(const QDate &day)
{
    TheDate = day;
    m_lblDate->setText(GreekLocale::locale().toString(day, QStringLiteral("dddd, d MMM yyyy")));
    // Repainting stays off until the list and slots are filled. On a read error it is turned back
    // on before the error box, so the frame is not left frozen with its cleared contents.
    m_frame2->setUpdatesEnabled(false);
    m_day->clearSlots();
    m_list->clear();
    // A restricted user sees only the own appointments, whatever the selector holds.
    const QString user = MainMod::restrictedUser() ? MainMod::gUserName : m_users->currentText();
    const auto read = CalendarStore::day(MainMod::gConn(), day, user);
    if (!read.ok()) {
        m_frame2->setUpdatesEnabled(true);
        ErrorBox::show(ErrorBox::Situation::Read, read.error);
        return;
    }
    QList<QTreeWidgetItem *> items;
    items.reserve(read.value->size());
    for (const CalendarStore::DayRow &r : *read.value) {
        QStringList texts{r.start.toString(hhmm), r.end.toString(hhmm), r.contact, r.subject};
        if (MainMod::gUsersOn)
            texts << r.user;
        auto *item = new QTreeWidgetItem(texts);
        // The appointment key is kept on each row's first column for editing and the context menu.
        item->setData(0, Qt::UserRole, r.aa);
        items.append(item);
        // Each appointment marks its start to end on the slot grid, so overlapping ones mark the
        // same slots.
        m_day->markBusy(r.start, r.end);
    }
    m_list->addTopLevelItems(items);
    m_frame2->setUpdatesEnabled(true);
}

void frmCalend::newAtSlot(int slot)
{
    // A day before today needs a Yes before anything opens. The slot range is checked only after
    // that answer.
    if (TheDate < ui().today() &&
        Ui::msg(QStringLiteral("Η ημερομηνία που πάτε να κλείσετε συνάντηση έχει περάσει! Να "
                               "συνεχίσω;"),
                MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    if (slot < 0 || slot >= DayView::Slots)
        return;
    // When the editor does not open, nothing is watched.
    if (!frmDate::openNew(m_cardCode, m_contact, TheDate, DayView::slotTime(slot)))
        return;
    watchEditor(true);
}

void frmCalend::editSelected()
{
    QTreeWidgetItem *row = FormKit::chosenRow(m_list);
    if (!row)
        return;
    if (!frmDate::openEdit(CardLists::rowKey(row)))
        return;
    watchEditor(true);
}

void frmCalend::watchEditor(bool disable)
{
    frmDate *editor = frmDate::instance();
    if (!editor)
        return;
    // `waitFor` is called only when `disable` is true; the refresh on close is connected either
    // way.
    if (disable)
        ChildWindow::waitFor(this, editor);
    // `UniqueConnection` keeps a second call for the same editor from refreshing twice when it
    // closes.
    connect(editor, &QObject::destroyed, this, &frmCalend::editorClosed, Qt::UniqueConnection);
}

void frmCalend::editorClosed()
{
    ShowDay(TheDate);
}

QMenu *frmCalend::popupMenu()
{
    if (MDIMain *main = MDIMain::instance()) {
        if (QMenu *menu = main->popupMenu(QStringLiteral("MnuPopUpDate")))
            return menu;
    }
    // Without the main window the window carries the same menu.
    if (!m_ownMenu) {
        m_ownMenu = new QMenu(this);
        m_ownMenu->setObjectName(QStringLiteral("MnuPopUpDate"));
        QAction *change = m_ownMenu->addAction(QStringLiteral("Αλλαγή Ημερομηνίας"));
        change->setObjectName(QStringLiteral("mnuChangeDate"));
        connect(change, &QAction::triggered, this, &frmCalend::mnuChangeDate_Click);
        QAction *del = m_ownMenu->addAction(QStringLiteral("Διαγραφή"));
        del->setObjectName(QStringLiteral("MnuDelDate"));
        connect(del, &QAction::triggered, this, &frmCalend::MnuDelDate_Click);
    }
    return m_ownMenu;
}

void frmCalend::rightClick(const QPoint &pos)
{
    // The row under the pointer becomes current. A miss clears the selection and current row.
    QTreeWidgetItem *item = m_list->itemAt(pos);
    if (item) {
        m_list->setCurrentItem(item);
    } else {
        m_list->clearSelection();
        m_list->setCurrentItem(nullptr);
    }
    // On a miss `aa` keeps its previous value, but every action is then disabled.
    if (item)
        aa = CardLists::rowKey(item);
    QMenu *menu = popupMenu();
    const bool ownMenu = menu == m_ownMenu;
    for (QAction *a : menu->actions()) {
        // An action is enabled only on a row, and for the main window's menu only when
        // `MDIMain::hasCommand` accepts its object name.
        a->setEnabled(item != nullptr && (ownMenu || MDIMain::hasCommand(a->objectName())));
        // Changing the date and deleting both write the appointment.
        MainMod::keepWritesOff({a});
    }
    menu->popup(m_list->viewport()->mapToGlobal(pos));
}

void frmCalend::mnuChangeDate_Click()
{
    // A key of 0 or less skips the action, but the day is re-read either way.
    if (aa > 0)
        DateActions::changeDate(aa);
    ShowDay(TheDate);
}

void frmCalend::MnuDelDate_Click()
{
    if (aa > 0)
        DateActions::deleteAppointment(aa);
    ShowDay(TheDate);
}

bool frmCalend::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true consumes the release, so the label does nothing further with it.
    if (watched == m_label2 && event->type() == QEvent::MouseButtonRelease) {
        Label2_Click();
        return true;
    }
    // Only the right button is taken; other presses go on to the list.
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() == Qt::RightButton) {
            rightClick(me->position().toPoint());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmCalend::closeEvent(QCloseEvent *event)
{
    // The card carried into new appointments goes with the window.
    forgetCard();
    QWidget::closeEvent(event);
}
