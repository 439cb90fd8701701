#include "calendar/frmTodayShow.h"

#include "calendar/DatesListStore.h"
#include "calendar/ThinksStore.h"
#include "history/JournalStore.h"
#include "history/frmLigounShow.h"
#include "kit/ChildWindow.h"
#include "kit/FormKit.h"
#include "platform/DateBox.h"
#include "platform/Fonts.h"
#include "platform/GreekLocale.h"
#include "platform/Settings.h"
#include "platform/Twips.h"
#include "platform/UiServices.h"
#include "session/ErrorBox.h"
#include "session/Hooks.h"
#include "session/MainMod.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QTimer>
#include <QTreeView>
#include <variant>

using namespace FormKit;

namespace {

const QString Options = QStringLiteral("Options");
const QString StartKey = QStringLiteral("frmTodayShowStart");
const QString hhmm = QStringLiteral("HH:mm");

using Appointment = Dates::Record;
using ToDo = ThinksToDo::Record;
using Due = JournalStore::DueListed;

const FormKit::ListLook Grid{.lines = FormKit::ListLook::Lines::Grid};

ListKit::Columns<Appointment> dateColumns()
{
    // Builds a cell function for a given time member, formatted as HH:mm, for example 09:05.
    const auto time = [](QTime Appointment::*t) {
        return [t](const Appointment &r) { return (r.*t).toString(hhmm); };
    };
    // The day column takes its width from the widest date; the others have fixed widths.
    return {{.caption = QStringLiteral("Επαφή"), .text = &Appointment::contact, .twips = 1500},
            {.caption = QStringLiteral("Θέμα"),
             .text = &Appointment::subject,
             .key = QStringLiteral("Subject"),
             .twips = 1500},
            {.caption = QStringLiteral("Τόπος"),
             .text = &Appointment::location,
             .key = QStringLiteral("Location"),
             .twips = 2000},
            {.caption = QStringLiteral("Ημέρα"),
             .shown = [](const Appointment &r) { return GreekLocale::date(r.day); },
             .key = QStringLiteral("Day"),
             .widest = FormKit::widestDate(),
             .right = true},
            {.caption = QStringLiteral("Έναρξη"),
             .shown = time(&Appointment::start),
             .key = QStringLiteral("Start"),
             .right = true,
             .twips = 1100},
            {.caption = QStringLiteral("Λήξη"),
             .shown = time(&Appointment::end),
             .key = QStringLiteral("End"),
             .right = true,
             .twips = 1100}};
}

ListKit::Columns<ToDo> toDoColumns()
{
    return {{.caption = QStringLiteral("Θέμα"),
             .text = &ToDo::subject,
             .key = QStringLiteral("Subject"),
             .twips = 3000},
            {.caption = QStringLiteral("Σημειώσεις"),
             .text = &ToDo::notes,
             .key = QStringLiteral("Notes"),
             .twips = 3000},
            {.caption = QStringLiteral("Προτεραιότητα"),
             .text = &ToDo::priority,
             .key = QStringLiteral("Priority"),
             .right = true,
             .twips = 1300}};
}

// A row of one of the window's three lists: they are read one after another in one fill.
using Row = std::variant<Appointment, ToDo, Due>;

} // namespace

// The due list uses the visits window's columns and is keyed by each row's card code.
frmTodayShow::frmTodayShow()
    : m_day(ui().today())
    , m_dates(dateColumns(), QStringLiteral("lvDates"))
    , m_toDos(toDoColumns(), QStringLiteral("lvThinks"))
    , m_due(frmLigounShow::columns(2000), QStringLiteral("lvLigoun"),
            [](const Due &c) { return c.code; })
    , m_fill(this, [this] { load(); })
{
    setObjectName(QStringLiteral("frmTodayShow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Τι έχω να κάνω σήμερα;    (") +
                   GreekLocale::locale().toString(m_day, QStringLiteral("dddd dd MMM yyyy")) +
                   QLatin1Char(')'));
    setFixedSize(Twips::toPx(9165), Twips::toPx(6705));
    setFont(Fonts::font(QStringLiteral("Tahoma"), 8.25));
    ChildWindow::keepPlace(
        this, {QStringLiteral("TodayShowLeft"), QStringLiteral("TodayShowTop"), 30, 1230});

    // The period stays today, out of sight.
    const QFont bold = Fonts::font(QStringLiteral("Tahoma"), 8.25, true);
    label(this, QStringLiteral("Label1"), QStringLiteral("Από:"), bold, 3960, 120, 555)
        ->setVisible(false);
    label(this, QStringLiteral("Label2"), QStringLiteral("Έως:"), bold, 5760, 120, 555)
        ->setVisible(false);
    m_from = dateBox(this, QStringLiteral("txtFrom"), GreekLocale::DateKind::Present, 4560, 120,
                     1095, 255);
    m_to = dateBox(this, QStringLiteral("txtTo"), GreekLocale::DateKind::Present, 6360, 120, 1095,
                   255);
    // Both boxes hold today's date but stay hidden; load reads m_day, not the boxes.
    for (DateBox *box : {m_from, m_to}) {
        box->setText(GreekLocale::date(m_day));
        box->setVisible(false);
    }

    const QFont heading = Fonts::font(QStringLiteral("Tahoma"), 9.75, true);
    label(this, QStringLiteral("Label3"), QStringLiteral("Συναντήσεις Ημέρας"), heading, 480, 120,
          2175);
    // A header click reads the day again.
    m_dates.make(this, QStringLiteral("ListView1"), 300, 525, 8580, 1510, Grid,
                 [this](int) { FillLists(); });
    label(this, QStringLiteral("Label4"), QStringLiteral("Εργασίες σε Εκρεμότητα"), heading, 480,
          2160, 2415);
    m_toDos.make(this, QStringLiteral("ListView2"), 300, 2560, 8580, 1600, Grid);
    label(this, QStringLiteral("Label7"), QStringLiteral("Εκρεμείς Επισκέψεις"), heading, 480, 4280,
          2175);
    m_due.make(this, QStringLiteral("ListView3"), 300, 4700, 8580, 1400, Grid);

    const QFont bold9 = Fonts::font(QStringLiteral("Tahoma"), 9, true);
    label(this, QStringLiteral("Label5"), QStringLiteral("Σύνολο Εισπρακτέο:"), bold9, 5520, 6270,
          1935);
    // The total reads 0 until a fill has finished.
    m_total = label(this, QStringLiteral("lblSumTotalInc"), GreekLocale::amount(0), bold9, 7560,
                    6270, 1215, 255, Fit::Keep);
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_check = place(new QCheckBox(this), QStringLiteral("Check1"), 360, 6280, 255, 255);
    m_check->setStyleSheet(QStringLiteral("QCheckBox#Check1 { background: #FFFFC0; }"));
    // When the setting is absent the default of 1 checks the box.
    m_check->setChecked(Settings::getInt(Options, StartKey, 1) == 1);
    label(this, QStringLiteral("Label8"),
          QStringLiteral("Να εμφανίζετε στην εκκίνηση του προγράμματος"), 720, 6300, 4575);

    connect(m_due.view(), &QTreeView::doubleClicked, this, [this](const QModelIndex &index) {
        // A row whose card code is 0 opens nothing.
        if (const Due *c = m_due.at(index); c && c->code != 0)
            Hooks::showCardInWindow(c->code, false);
    });

    // Once the window (and at start-up the main window) is up.
    QTimer::singleShot(0, this, &frmTodayShow::FillLists);
}

frmTodayShow *frmTodayShow::bringForward()
{
    return ChildWindow::open<frmTodayShow>([] { return new frmTodayShow; },
                                           ChildWindow::Frame::Minimizable);
}

void frmTodayShow::FillLists()
{
    m_fill.fill();
}

void frmTodayShow::load()
{
    // All three lists and the total are reset, so nothing from an earlier fill stays on screen
    // while this one runs.
    m_dates.release();
    m_toDos.release();
    m_due.release();
    m_total->setText(GreekLocale::amount(0));
    // A card without an amount counts 0.
    double total = 0;
    QString error;
    // With log-in, one's own appointments; without, everyone's. Every user's to-dos, but a
    // restricted user sees only the own.
    const std::optional<QString> user =
        MainMod::gUsersOn ? std::optional<QString>(MainMod::gUserName) : std::nullopt;
    // nullopt for a user who is not restricted.
    const ThinksStore::Owner owner =
        MainMod::restrictedUser() ? ThinksStore::Owner(MainMod::gUserName) : std::nullopt;
    // The three lists are read at once, each on a reader of its own, and arrive in order.
    const auto outcome = m_fill.read<Row>(
        {[day = m_day, user](const QSqlDatabase &db, const ThreadedFill::Each<Row> &each) {
             // The period runs from m_day to m_day, which is that one day.
             return DatesListStore::eachInPeriod(
                 db, day, day, user, [&each](Appointment &&r) { return each(Row(std::move(r))); });
         },
         [owner](const QSqlDatabase &db, const ThreadedFill::Each<Row> &each) {
             return ThinksStore::eachPending(db, owner,
                                             [&each](ToDo &&r) { return each(Row(std::move(r))); });
         },
         [day = m_day](const QSqlDatabase &db, const ThreadedFill::Each<Row> &each) {
             // Due visits counted from 1 January 2000 up to the day.
             return JournalStore::eachDueListed(db, QDate(2000, 1, 1), day, true, [&each](Due &&c) {
                 return each(Row(std::move(c)));
             });
         }},
        // Each list takes its own rows as records; a cell's text is made when it shows.
        [this, &total](QList<QList<Row>> &&arrived) {
            QList<Appointment> dates;
            QList<ToDo> toDos;
            QList<Due> due;
            for (QList<Row> &rows : arrived) {
                for (Row &row : rows) {
                    // Each row goes to the list of its alternative; only due rows add to the
                    // total.
                    if (auto *r = std::get_if<Appointment>(&row)) {
                        dates << std::move(*r);
                    } else if (auto *t = std::get_if<ToDo>(&row)) {
                        toDos << std::move(*t);
                    } else {
                        auto &c = std::get<Due>(row);
                        // For example, due amounts of 12.50 and 7.50 make the total shown 20.00.
                        total += c.amount;
                        due << std::move(c);
                    }
                }
            }
            m_dates.append({std::move(dates)});
            m_toDos.append({std::move(toDos)});
            m_due.append({std::move(due)});
        },
        &error);
    // On failure the due list is emptied again, the total stays at 0, and the appointments and
    // to-dos keep whatever had arrived.
    if (outcome == ThreadedFill::Outcome::Failed) {
        m_due.release();
        ErrorBox::show(ErrorBox::situationText(ErrorBox::Situation::Process) +
                           QStringLiteral("\nΕλέγχετε τα πεδία της ημερομηνίας! "),
                       error);
    } else {
        m_total->setText(GreekLocale::amount(total));
    }
    // Emitted after every fill, failed or not.
    emit dueFilled();
}

void frmTodayShow::closeEvent(QCloseEvent *event)
{
    // Never closed under a running fill: it stops, and the window closes once it has.
    if (!m_fill.mayClose()) {
        event->ignore();
        return;
    }
    // Widths are saved only once the fill has allowed the close.
    m_dates.saveWidths();
    m_toDos.saveWidths();
    m_due.saveWidths();
    Settings::set(Options, StartKey, m_check->isChecked() ? 1 : 0);
    QWidget::closeEvent(event);
}
