#include "calendar/frmTodayShow.h"

#include "calendar/DatesListStore.h"
#include "calendar/ReportList.h"
#include "calendar/ThinksStore.h"
#include "history/JournalStore.h"
#include "kit/ChildWindow.h"
#include "kit/FormKit.h"
#include "kit/ThreadedFill.h"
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
#include <QHeaderView>
#include <QLabel>
#include <QTimer>
#include <QTreeWidget>
#include <variant>

using namespace FormKit;

namespace {

const QString Options = QStringLiteral("Options");
const QString StartKey = QStringLiteral("frmTodayShowStart");
const QString hhmm = QStringLiteral("HH:mm");

ReportList::Column col(const char *caption, const char *section, const char *key, int width,
                       bool right = false, const QString &widest = {})
{
    return {QString::fromUtf8(caption),
            QString::fromUtf8(section),
            QString::fromUtf8(key),
            width,
            right,
            widest};
}

const QList<ReportList::Column> &dateColumns()
{
    static const QList<ReportList::Column> c{
        col("Επαφή", "lvDates", "Επαφή", 1500),
        col("Θέμα", "lvDates", "Subject", 1500),
        col("Τόπος", "lvDates", "Location", 2000),
        col("Ημέρα", "lvDates", "Day", 1000, true, FormKit::widestDate()),
        col("Έναρξη", "lvDates", "Start", 1100, true),
        col("Λήξη", "lvDates", "End", 1100, true)};
    return c;
}

const QList<ReportList::Column> &toDoColumns()
{
    static const QList<ReportList::Column> c{
        col("Θέμα", "lvThinks", "Subject", 3000), col("Σημειώσεις", "lvThinks", "Notes", 3000),
        col("Προτεραιότητα", "lvThinks", "Priority", 1300, true)};
    return c;
}

const QList<ReportList::Column> &dueColumns()
{
    static const QList<ReportList::Column> c{
        col("Επώνυμο", "lvLigoun", "Επώνυμο", 2000), col("Όνομα", "lvLigoun", "Όνομα", 2000),
        col("Εταιρία", "lvLigoun", "Εταιρία", 2000),
        col("Λήξη", "lvLigoun", "Λήξη", 1000, true, FormKit::widestDate()),
        col("Ποσό", "lvLigoun", "Ποσό", 1000, true, FormKit::widestAmount())};
    return c;
}

void alignRight(QTreeWidgetItem *item, std::initializer_list<int> columns)
{
    for (int c : columns)
        item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
}

QTreeWidgetItem *dateItem(const Dates::Record &r)
{
    auto *item = new QTreeWidgetItem({r.contact, r.subject, r.location, GreekLocale::date(r.day),
                                      r.start.toString(hhmm), r.end.toString(hhmm)});
    alignRight(item, {3, 4, 5});
    return item;
}

QTreeWidgetItem *toDoItem(const ThinksToDo::Record &r)
{
    auto *item = new QTreeWidgetItem({r.subject, r.notes, r.priority});
    alignRight(item, {2});
    ReportList::setRowKey(item, r.aa);
    return item;
}

QTreeWidgetItem *dueItem(const JournalStore::DueCard &c)
{
    auto *item = new QTreeWidgetItem({c.surname, c.firstName, c.company, GreekLocale::date(c.due),
                                      GreekLocale::amount(c.amount)});
    alignRight(item, {3, 4});
    ReportList::setRowKey(item, c.code);
    return item;
}

// A row of one of the window's three lists: they are read one after another in one fill.
using Row = std::variant<Dates::Record, ThinksToDo::Record, JournalStore::DueCard>;

} // namespace

frmTodayShow::frmTodayShow()
    : m_day(ui().today())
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
    m_from = dateBox(this, QStringLiteral("txtFrom"), 4560, 120, 1095, 255);
    m_to = dateBox(this, QStringLiteral("txtTo"), 6360, 120, 1095, 255);
    for (DateBox *box : {m_from, m_to}) {
        box->setText(GreekLocale::date(m_day));
        box->setVisible(false);
    }

    const QFont heading = Fonts::font(QStringLiteral("Tahoma"), 9.75, true);
    label(this, QStringLiteral("Label3"), QStringLiteral("Συναντήσεις Ημέρας"), heading, 480, 120,
          2175);
    m_dates =
        ReportList::make(this, QStringLiteral("ListView1"), 300, 525, 8580, 1510, dateColumns());
    label(this, QStringLiteral("Label4"), QStringLiteral("Εργασίες σε Εκρεμότητα"), heading, 480,
          2160, 2415);
    m_toDos =
        ReportList::make(this, QStringLiteral("ListView2"), 300, 2560, 8580, 1600, toDoColumns());
    label(this, QStringLiteral("Label7"), QStringLiteral("Εκρεμείς Επισκέψεις"), heading, 480, 4280,
          2175);
    m_due =
        ReportList::make(this, QStringLiteral("ListView3"), 300, 4700, 8580, 1400, dueColumns());

    const QFont bold9 = Fonts::font(QStringLiteral("Tahoma"), 9, true);
    label(this, QStringLiteral("Label5"), QStringLiteral("Σύνολο Εισπρακτέο:"), bold9, 5520, 6270,
          1935);
    m_total = label(this, QStringLiteral("lblSumTotalInc"), GreekLocale::amount(0), bold9, 7560,
                    6270, 1215, 255, Fit::Keep);
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_check = place(new QCheckBox(this), QStringLiteral("Check1"), 360, 6280, 255, 255);
    m_check->setStyleSheet(QStringLiteral("QCheckBox#Check1 { background: #FFFFC0; }"));
    m_check->setChecked(Settings::getInt(Options, StartKey, 1) == 1);
    label(this, QStringLiteral("Label8"),
          QStringLiteral("Να εμφανίζετε στην εκκίνηση του προγράμματος"), 720, 6300, 4575);

    connect(m_dates->header(), &QHeaderView::sectionClicked, this, [this] { FillListDates(); });
    connect(m_due, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        const qint64 code = ReportList::rowKey(item);
        if (code != 0)
            Hooks::showCardInWindow(code, false);
    });

    // Once the window (and at start-up the main window) is up.
    QTimer::singleShot(0, this, &frmTodayShow::FillLists);
}

frmTodayShow *frmTodayShow::bringForward()
{
    return ChildWindow::open<frmTodayShow>([] { return new frmTodayShow; },
                                           ChildWindow::Frame::Minimizable);
}

void frmTodayShow::FillListDates()
{
    m_dates->clear();
    // With log-in, one's own appointments; without, everyone's.
    const auto rows = DatesListStore::inPeriod(
        MainMod::gConn(), m_day, m_day,
        MainMod::gUsersOn ? std::optional<QString>(MainMod::gUserName) : std::nullopt);
    if (!rows.ok()) {
        ErrorBox::show(ErrorBox::Situation::Read, rows.error);
        return;
    }
    QList<QTreeWidgetItem *> items;
    for (const Dates::Record &r : *rows.value)
        items << dateItem(r);
    m_dates->addTopLevelItems(items);
}

void frmTodayShow::FillList2()
{
    m_toDos->clear();
    // Every user's to-dos, but a restricted user sees only the own.
    const auto rows = ThinksStore::pending(
        MainMod::gConn(),
        MainMod::restrictedUser() ? ThinksStore::Owner(MainMod::gUserName) : std::nullopt);
    if (!rows.ok()) {
        ErrorBox::show(ErrorBox::Situation::Read, rows.error);
        return;
    }
    QList<QTreeWidgetItem *> items;
    for (const ThinksToDo::Record &r : *rows.value)
        items << toDoItem(r);
    m_toDos->addTopLevelItems(items);
}

void frmTodayShow::FillLists()
{
    // A refill asked for during a fill stops that one and follows it.
    if (!m_fill.begin())
        return;
    for (QTreeWidget *list : {m_dates, m_toDos, m_due})
        list->clear();
    m_total->setText(GreekLocale::amount(0));
    // A card without an amount counts 0.
    double total = 0;
    QString error;
    // With log-in, one's own appointments; without, everyone's. Every user's to-dos, but a
    // restricted user sees only the own.
    const std::optional<QString> user =
        MainMod::gUsersOn ? std::optional<QString>(MainMod::gUserName) : std::nullopt;
    const ThinksStore::Owner owner =
        MainMod::restrictedUser() ? ThinksStore::Owner(MainMod::gUserName) : std::nullopt;
    const auto outcome = ThreadedFill::run<Row>(
        MainMod::gConn(), m_fill,
        [day = m_day, user, owner](const QSqlDatabase &db, const ThreadedFill::Each<Row> &each) {
            const auto dates = DatesListStore::eachInPeriod(
                db, day, day, user, [&each](Dates::Record &&r) { return each(Row(std::move(r))); });
            if (!dates.ok())
                return dates;
            const auto toDos = ThinksStore::pending(db, owner);
            if (!toDos.ok())
                return Store::failure<Store::Done>(toDos.error);
            for (const ThinksToDo::Record &r : *toDos.value)
                if (!each(Row(r)))
                    return Store::success(Store::Done{});
            return JournalStore::eachDueCard(
                db, QDate(2000, 1, 1), day, true,
                [&each](JournalStore::DueCard &&c) { return each(Row(std::move(c))); });
        },
        [this, &total](QList<Row> &&rows) {
            QList<QTreeWidgetItem *> dates, toDos, due;
            for (const Row &row : std::as_const(rows)) {
                if (const auto *r = std::get_if<Dates::Record>(&row)) {
                    dates << dateItem(*r);
                } else if (const auto *t = std::get_if<ThinksToDo::Record>(&row)) {
                    toDos << toDoItem(*t);
                } else {
                    const auto &c = std::get<JournalStore::DueCard>(row);
                    due << dueItem(c);
                    total += c.amount;
                }
            }
            m_dates->addTopLevelItems(dates);
            m_toDos->addTopLevelItems(toDos);
            m_due->addTopLevelItems(due);
        },
        &error);
    if (outcome == ThreadedFill::Outcome::Failed) {
        m_due->clear();
        ErrorBox::show(ErrorBox::situationText(ErrorBox::Situation::Process) +
                           QStringLiteral("\nΕλέγχετε τα πεδία της ημερομηνίας! "),
                       error);
    } else {
        m_total->setText(GreekLocale::amount(total));
    }
    ThreadedFill::follow(m_fill, this, [this] { FillLists(); });
    emit dueFilled();
}

void frmTodayShow::closeEvent(QCloseEvent *event)
{
    // Never closed under a running fill: it stops, and the window closes once it has.
    if (!m_fill.mayClose()) {
        event->ignore();
        return;
    }
    ReportList::saveWidths(m_dates, dateColumns());
    ReportList::saveWidths(m_toDos, toDoColumns());
    ReportList::saveWidths(m_due, dueColumns());
    Settings::set(Options, StartKey, m_check->isChecked() ? 1 : 0);
    QWidget::closeEvent(event);
}
