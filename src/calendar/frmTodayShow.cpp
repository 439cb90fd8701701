#include "calendar/frmTodayShow.h"

#include "calendar/DatesListStore.h"
#include "calendar/ReportList.h"
#include "calendar/ThinksStore.h"
#include "core/ChildWindow.h"
#include "core/ErrorBox.h"
#include "core/FormKit.h"
#include "core/Hooks.h"
#include "core/MainMod.h"
#include "core/ThreadedFill.h"
#include "history/JournalStore.h"
#include "platform/DateBox.h"
#include "platform/Fonts.h"
#include "platform/GreekLocale.h"
#include "platform/Settings.h"
#include "platform/Twips.h"
#include "platform/UiServices.h"
#include "platform/WaitCursor.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QTimer>
#include <QTreeWidget>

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

    const WaitCursor wait;
    FillListDates();
    FillList2();
    // The longest list once the window (and at start-up the main window) is up.
    QTimer::singleShot(0, this, &frmTodayShow::FillListDue);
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
    for (const Dates::Record &r : *rows.value) {
        auto *item =
            new QTreeWidgetItem({r.contact, r.subject, r.location, GreekLocale::date(r.day),
                                 r.start.toString(hhmm), r.end.toString(hhmm)});
        alignRight(item, {3, 4, 5});
        items << item;
    }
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
    for (const ThinksToDo::Record &r : *rows.value) {
        auto *item = new QTreeWidgetItem({r.subject, r.notes, r.priority});
        alignRight(item, {2});
        ReportList::setRowKey(item, r.aa);
        items << item;
    }
    m_toDos->addTopLevelItems(items);
}

void frmTodayShow::FillListDue()
{
    // A refill asked for during a fill stops that one and follows it.
    if (!m_fill.begin())
        return;
    m_due->clear();
    m_total->setText(GreekLocale::amount(0));
    // A card without an amount counts 0.
    double total = 0;
    QString error;
    const auto outcome = ThreadedFill::run<JournalStore::DueCard>(
        MainMod::gConn(), m_fill,
        [day = m_day](const QSqlDatabase &db,
                      const ThreadedFill::Each<JournalStore::DueCard> &each) {
            return JournalStore::eachDueCard(db, QDate(2000, 1, 1), day, true, each);
        },
        [this, &total](QList<JournalStore::DueCard> &&cards) {
            QList<QTreeWidgetItem *> items;
            items.reserve(cards.size());
            for (const JournalStore::DueCard &c : std::as_const(cards)) {
                auto *item =
                    new QTreeWidgetItem({c.surname, c.firstName, c.company,
                                         GreekLocale::date(c.due), GreekLocale::amount(c.amount)});
                alignRight(item, {3, 4});
                ReportList::setRowKey(item, c.code);
                items << item;
                total += c.amount;
            }
            m_due->addTopLevelItems(items);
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
    ThreadedFill::follow(m_fill, this, [this] { FillListDue(); });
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
