#include "calendar/frmNameDay.h"

#include "calendar/NameDayStore.h"
#include "calendar/ReportList.h"
#include "kit/ChildWindow.h"
#include "kit/FormKit.h"
#include "kit/ThreadedFill.h"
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
#include <QTimer>
#include <QTreeWidget>
#include <variant>

using namespace FormKit;

namespace {

const QString Options = QStringLiteral("Options");
const QString StartKey = QStringLiteral("frmNameDayStart");

const QList<ReportList::Column> &nameColumns()
{
    static const QList<ReportList::Column> c{
        {QStringLiteral("Όνομα"), QStringLiteral("lvNameDay1"), QStringLiteral("Όνομα"), 8000}};
    return c;
}

const QList<ReportList::Column> &cardColumns()
{
    const QString s = QStringLiteral("lvNameDay2");
    static const QList<ReportList::Column> c{
        {QStringLiteral("Επώνυμο"), s, QStringLiteral("Επώνυμο"), 2000},
        {QStringLiteral("Όνομα"), s, QStringLiteral("Όνομα"), 2000},
        {QStringLiteral("Τηλέφωνο"), s, QStringLiteral("Τηλέφωνο"), 2000},
        {QStringLiteral("Κινητό"), s, QStringLiteral("Κινητό"), 2000}};
    return c;
}

// A row of one of the window's two lists: a name, or a card; both are read in one fill.
using Row = std::variant<QString, NameDayStore::Card>;

} // namespace

frmNameDay::frmNameDay()
    : m_day(ui().today())
{
    setObjectName(QStringLiteral("frmNameDay"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Σήμερα (") +
                   GreekLocale::locale().toString(m_day, QStringLiteral("dddd dd MMM yyyy")) +
                   QStringLiteral(") Γιορτάζουν οι ..."));
    setFixedSize(Twips::toPx(9180), Twips::toPx(4665));
    setFont(Fonts::font(QStringLiteral("Tahoma"), 8.25));
    ChildWindow::keepPlace(
        this, {QStringLiteral("NameDayShowLeft"), QStringLiteral("NameDayShowTop"), 1545, 2685});

    const QFont heading = Fonts::font(QStringLiteral("Tahoma"), 9.75, true);
    label(this, QStringLiteral("Label3"), QStringLiteral("Σήμερα γιορτάζουν:"), heading, 480, 120,
          2175);
    m_names =
        ReportList::make(this, QStringLiteral("ListView1"), 285, 525, 8600, 1600, nameColumns());
    label(this, QStringLiteral("Label4"), QStringLiteral("Γιορτάζουν οι επαφές:"), heading, 480,
          2240, 3975);
    m_cards =
        ReportList::make(this, QStringLiteral("ListView2"), 285, 2640, 8595, 1420, cardColumns());
    m_check = place(new QCheckBox(this), QStringLiteral("Check1"), 360, 4240, 255, 255);
    m_check->setStyleSheet(QStringLiteral("QCheckBox#Check1 { background: #FFFFC0; }"));
    m_check->setChecked(Settings::getInt(Options, StartKey, 1) == 1);
    label(this, QStringLiteral("Label8"),
          QStringLiteral("Να εμφανίζετε στην εκκίνηση του προγράμματος"), 720, 4260, 4575);

    connect(m_cards, &QTreeWidget::itemDoubleClicked, this, [](QTreeWidgetItem *item) {
        const qint64 code = ReportList::rowKey(item);
        if (code != 0)
            Hooks::showCardInWindow(code, false);
    });

    // Once the window (and at start-up the main window) is up.
    QTimer::singleShot(0, this, &frmNameDay::FillLists);
}

frmNameDay *frmNameDay::bringForward()
{
    return ChildWindow::open<frmNameDay>([] { return new frmNameDay; },
                                         ChildWindow::Frame::Minimizable);
}

void frmNameDay::FillLists()
{
    // A refill asked for during a fill stops that one and follows it.
    if (!m_fill.begin())
        return;
    for (QTreeWidget *list : {m_names, m_cards})
        list->clear();
    QString error;
    const auto outcome = ThreadedFill::run<Row>(
        MainMod::gConn(), m_fill,
        [day = m_day](const QSqlDatabase &db, const ThreadedFill::Each<Row> &each) {
            const auto names = NameDayStore::names(db, day);
            if (!names.ok())
                return Store::failure<Store::Done>(names.error);
            for (const QString &n : *names.value)
                if (!each(Row(n)))
                    return Store::success(Store::Done{});
            const auto cards = NameDayStore::cards(db, day);
            if (!cards.ok())
                return Store::failure<Store::Done>(cards.error);
            for (const NameDayStore::Card &c : *cards.value)
                if (!each(Row(c)))
                    break;
            return Store::success(Store::Done{});
        },
        [this](QList<Row> &&rows) {
            QList<QTreeWidgetItem *> names, cards;
            for (const Row &row : std::as_const(rows)) {
                if (const auto *n = std::get_if<QString>(&row)) {
                    names << new QTreeWidgetItem(QStringList{*n});
                } else {
                    const auto &c = std::get<NameDayStore::Card>(row);
                    auto *item = new QTreeWidgetItem({c.surname, c.firstName, c.phone, c.mobile});
                    ReportList::setRowKey(item, c.code);
                    cards << item;
                }
            }
            m_names->addTopLevelItems(names);
            m_cards->addTopLevelItems(cards);
        },
        &error);
    if (outcome == ThreadedFill::Outcome::Failed)
        ErrorBox::show(ErrorBox::Situation::Read, error);
    ThreadedFill::follow(m_fill, this, [this] { FillLists(); });
}

void frmNameDay::closeEvent(QCloseEvent *event)
{
    // Never closed under a running fill: it stops, and the window closes once it has.
    if (!m_fill.mayClose()) {
        event->ignore();
        return;
    }
    ReportList::saveWidths(m_names, nameColumns());
    ReportList::saveWidths(m_cards, cardColumns());
    Settings::set(Options, StartKey, m_check->isChecked() ? 1 : 0);
    QWidget::closeEvent(event);
}
