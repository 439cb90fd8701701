#include "calendar/frmNameDay.h"

#include "calendar/NameDayStore.h"
#include "calendar/ReportList.h"
#include "core/ChildWindow.h"
#include "core/ErrorBox.h"
#include "core/FormKit.h"
#include "core/Hooks.h"
#include "core/MainMod.h"
#include "platform/Fonts.h"
#include "platform/GreekLocale.h"
#include "platform/Settings.h"
#include "platform/Twips.h"
#include "platform/UiServices.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QTreeWidget>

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

    FillNameDays();
    FillCelebratingCards();
}

frmNameDay *frmNameDay::bringForward()
{
    return ChildWindow::open<frmNameDay>([] { return new frmNameDay; },
                                         ChildWindow::Frame::Minimizable);
}

void frmNameDay::FillNameDays()
{
    m_names->clear();
    const auto names = NameDayStore::names(MainMod::gConn(), m_day);
    if (!names.ok()) {
        ErrorBox::show(ErrorBox::Situation::Read, names.error);
        return;
    }
    QList<QTreeWidgetItem *> items;
    for (const QString &n : *names.value)
        items << new QTreeWidgetItem(QStringList{n});
    m_names->addTopLevelItems(items);
}

void frmNameDay::FillCelebratingCards()
{
    m_cards->clear();
    const auto cards = NameDayStore::cards(MainMod::gConn(), m_day);
    if (!cards.ok()) {
        ErrorBox::show(ErrorBox::Situation::Read, cards.error);
        return;
    }
    QList<QTreeWidgetItem *> items;
    for (const NameDayStore::Card &c : *cards.value) {
        auto *item = new QTreeWidgetItem({c.surname, c.firstName, c.phone, c.mobile});
        ReportList::setRowKey(item, c.code);
        items << item;
    }
    m_cards->addTopLevelItems(items);
}

void frmNameDay::closeEvent(QCloseEvent *event)
{
    ReportList::saveWidths(m_names, nameColumns());
    ReportList::saveWidths(m_cards, cardColumns());
    Settings::set(Options, StartKey, m_check->isChecked() ? 1 : 0);
    QWidget::closeEvent(event);
}
