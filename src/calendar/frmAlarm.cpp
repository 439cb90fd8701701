/*
 * Reminder window that waits hidden inside the main window. A `ReminderClock` owned by the main
 * window reports each check time and each batch of due appointments. `remind` appends a batch to
 * the list, starts the blinking subject, shows the window aside and plays the sound. The static
 * entry points all go through `loaded()`, which reuses the open window or creates and adds a new
 * one, so a window deleted on close comes back at the next reminder. The sound's path is kept in
 * the settings; without a saved one it falls back to a WAV compiled into the resources.
 */
#include "calendar/frmAlarm.h"

#include "calendar/ReminderClock.h"
#include "kit/ChildWindow.h"
#include "kit/FormKit.h"
#include "platform/Fonts.h"
#include "platform/Settings.h"
#include "platform/Twips.h"
#include "platform/UiServices.h"
#include "session/MDIMain.h"
#include "session/MainMod.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>

// `Q_INIT_RESOURCE` cannot be used inside a namespace, so the registration lives in this
// file-level function.
static void registerCalendarResources()
{
    Q_INIT_RESOURCE(calendar);
}

namespace {

const QString kSettings = QStringLiteral("Settings");
const QString kSoundKey = QStringLiteral("AlarmSound");
const QString hhmm = QStringLiteral("HH:mm");
// The role under which each row's first column keeps its appointment key.
constexpr int KeyRole = Qt::UserRole + 1;

// `blink` toggles the subject label's text colour between these two.
const QColor yellow(0xFF, 0xFF, 0x00);
const QColor blue(0x00, 0x00, 0xFF);

// Our own alarm, compiled in; used until the user chooses a file.
QString defaultSound()
{
    // The static initialiser registers the resources once, on the first call, before the resource
    // path is ever handed out.
    static const bool done = (registerCalendarResources(), true);
    Q_UNUSED(done);
    return QStringLiteral(":/calendar/alarm001.wav");
}

QString hhmmOf(const QTime &t)
{
    // An invalid time shows as an empty cell rather than as text from an invalid time.
    return t.isValid() ? t.toString(hhmm) : QString();
}

} // namespace

frmAlarm::frmAlarm()
{
    setObjectName(QStringLiteral("frmAlarm"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Υπενθύμιση!"));
    setFixedSize(Twips::toPx(7575), Twips::toPx(3345));
    QPalette back = palette();
    back.setColor(QPalette::Window, QColor(0xFF, 0xC0, 0xFF));
    setPalette(back);
    setAutoFillBackground(true);
    ChildWindow::keepPlace(this, {QStringLiteral("AlarmLeft"), QStringLiteral("AlarmTop")});
    // A path the user chose earlier wins over the compiled-in default.
    m_sound = Settings::get(kSettings, kSoundKey, defaultSound());

    const QFont big = Fonts::font(QStringLiteral("Arial"), 26.25, true);
    // The grey shadow label is created first and drawn 40 twips right of and below the alarm
    // label. Siblings created later stack on top, so the coloured text sits over its grey copy.
    m_shadow = FormKit::label(this, QStringLiteral("Label2"), QStringLiteral("Υπενθύμιση"), big,
                              380, 200, 3735, 735, FormKit::Fit::Keep);
    m_shadow->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QPalette grey = m_shadow->palette();
    grey.setColor(QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    m_shadow->setPalette(grey);
    m_alarm = FormKit::label(this, QStringLiteral("lblAlarm"), QStringLiteral("Υπενθύμιση"), big,
                             340, 160, 3735, 615, FormKit::Fit::Keep);
    m_alarm->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Subjects are the user's text, never markup.
    m_alarm->setTextFormat(Qt::PlainText);
    m_shadow->setTextFormat(Qt::PlainText);

    auto *calendar =
        FormKit::actionButton(this, 0, QStringLiteral("Εμφάνιση Ημερολογίου"), "x-office-calendar",
                              QStyle::SP_FileDialogDetailedView, 4560, 220, 615, 615);
    auto *sound =
        FormKit::actionButton(this, 1, QStringLiteral("Αλλαγή Ήχου Υπενθύμισης"),
                              "audio-volume-high", QStyle::SP_MediaVolume, 5520, 225, 735, 615);
    auto *exit = FormKit::actionButton(this, 2, QStringLiteral("Έξοδος"), "application-exit",
                                       QStyle::SP_DialogCloseButton, 6600, 225, 615, 615);
    connect(calendar, &QPushButton::clicked, this, &frmAlarm::showCalendar);
    connect(sound, &QPushButton::clicked, this, &frmAlarm::chooseSound);
    connect(exit, &QPushButton::clicked, this, &frmAlarm::dismiss);

    m_list = FormKit::list(this, QStringLiteral("ListView1"), 240, 1125, 7095, 1935);
    m_list->setHeaderLabels(
        {QStringLiteral("Έναρξη"), QStringLiteral("Τέλος"), QStringLiteral("Θέμα")});
    // The window's pink stays behind the list.
    QPalette plain = m_list->header()->palette();
    // Only the header's Window role is reset, to the application's colour.
    plain.setColor(QPalette::Window, QApplication::palette().color(QPalette::Window));
    m_list->header()->setPalette(plain);
    m_list->header()->setSectionsMovable(true);
    m_list->header()->setStretchLastSection(false);
    const QString section = QStringLiteral("ListView1");
    // Column widths are stored in twips and converted to pixels, with defaults of 800, 800 and
    // 2900.
    m_list->setColumnWidth(0, Twips::toPx(Settings::getInt(section, QStringLiteral("Start"), 800)));
    m_list->setColumnWidth(1, Twips::toPx(Settings::getInt(section, QStringLiteral("End"), 800)));
    m_list->setColumnWidth(2,
                           Twips::toPx(Settings::getInt(section, QStringLiteral("Subject"), 2900)));

    m_blink = new QTimer(this);
    m_blink->setObjectName(QStringLiteral("Timer1"));
    // Each 500 ms timeout flips the colour once, so a full yellow and blue cycle takes one second.
    m_blink->setInterval(500);
    connect(m_blink, &QTimer::timeout, this, &frmAlarm::blink);
}

frmAlarm::~frmAlarm() = default;

frmAlarm *frmAlarm::instance()
{
    return ChildWindow::find<frmAlarm>();
}

frmAlarm *frmAlarm::loaded()
{
    if (frmAlarm *open = instance())
        return open;
    auto *w = new frmAlarm;
    // Hidden in the main window's area (standing alone without one).
    ChildWindow::add(w);
    return w;
}

void frmAlarm::load(MDIMain &main)
{
    // The window must exist before a clock can report, because the clock's check-time handler only
    // updates a window that `instance()` finds.
    loaded();
    // Only a direct child clock of the main window counts. When one exists it checks at once, and
    // no second clock is started.
    if (auto *clock = main.findChild<ReminderClock *>(QString(), Qt::FindDirectChildrenOnly)) {
        clock->check();
        return;
    }
    auto *clock = new ReminderClock(&main);
    // Connections are made before `start()`, so the first reports already reach this window.
    attach(clock);
    clock->start();
}

void frmAlarm::attach(ReminderClock *clock)
{
    // The clock is the context object, so these connections live as long as the clock, not the
    // window. `instance()` is looked up on every report, so while the window is closed the title
    // update is skipped.
    connect(clock, &ReminderClock::checked, clock, [](const QDateTime &now) {
        if (frmAlarm *w = instance())
            w->setWindowTitle(now.toString(QStringLiteral("HH:mm:ss")));
    });
    connect(clock, &ReminderClock::due, clock, &frmAlarm::remind);
}

void frmAlarm::remind(const QList<Dates::Record> &appointments)
{
    frmAlarm *w = loaded();
    // Restarting a running QTimer would reset its phase, so it is started only when idle.
    if (!w->m_blink->isActive())
        w->m_blink->start();
    w->addRows(appointments);
    // In front, but the keyboard stays with the window in use.
    QStringList told;
    for (const Dates::Record &a : appointments)
        told << hhmmOf(a.start) + QLatin1Char(' ') + a.subject;
    ChildWindow::showAside(w, QStringLiteral("Υπενθύμιση!"), told.join(QLatin1Char('\n')));
    // The oldest reminder not dismissed leads.
    const QString subject = w->m_list->topLevelItemCount() > 0
                                ? w->m_list->topLevelItem(0)->text(2).left(12)
                                : QString();
    w->m_alarm->setText(subject);
    w->m_shadow->setText(subject);
    // The sound plays once per batch, however many appointments the batch holds.
    MainMod::PlayWave(w->m_sound);
}

void frmAlarm::showForSound()
{
    frmAlarm *w = loaded();
    ChildWindow::show(w);
}

void frmAlarm::addRows(const QList<Dates::Record> &appointments)
{
    QList<QTreeWidgetItem *> items;
    for (const Dates::Record &a : appointments) {
        auto *item = new QTreeWidgetItem({hhmmOf(a.start), hhmmOf(a.end), a.subject});
        item->setData(0, KeyRole, a.aa);
        items << item;
    }
    m_list->addTopLevelItems(items);
}

void frmAlarm::blink()
{
    QPalette p = m_alarm->palette();
    // Any colour other than yellow, including the label's starting colour, turns yellow first.
    p.setColor(QPalette::WindowText, p.color(QPalette::WindowText) == yellow ? blue : yellow);
    m_alarm->setPalette(p);
}

void frmAlarm::dismiss()
{
    // Clearing the list makes the next batch's first row lead the label. The window and its frame
    // are hidden, not closed, so it stays loaded.
    m_list->clear();
    m_blink->stop();
    ChildWindow::frame(this)->hide();
    hide();
}

void frmAlarm::showCalendar()
{
    // The calendar opens only through the main window's menu item, and only when that item exists
    // and is enabled.
    dismiss();
    if (MDIMain *main = MDIMain::instance())
        if (QAction *item = main->menuItem(QStringLiteral("mnuCalendar"));
            item && item->isEnabled())
            item->trigger();
}

void frmAlarm::chooseSound()
{
    FileDialogOptions opts;
    opts.filter = QStringLiteral("WAV Files Only (*.wav *.WAV)");
    // A resource path beginning with ':' is not in the file system, so the dialog then starts at
    // its own default place.
    opts.initialPath = m_sound.startsWith(QLatin1Char(':')) ? QString() : m_sound;
    const QString file = ui().openFile(opts);
    // Cancelling the dialog keeps the current sound and leaves the settings untouched.
    if (file.isEmpty())
        return;
    m_sound = file;
    Settings::set(kSettings, kSoundKey, file);
    // The new choice is saved at once and played as a preview.
    MainMod::PlayWave(file);
}
