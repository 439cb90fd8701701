/*
 * The card window's appointments tab: three buttons above a list of the shown card's appointments.
 * The list is read through CardStore::appointments for the code that m_nowCode returns. Making and
 * changing appointments go out through the calendar hooks. Deleting goes through LinkStore and
 * then refills the list. For a restricted user, ownerOnly narrows reads and deletes to that user's
 * name. Each action that writes checks MainMod::refusedReadOnly first.
 */
#include "cards/CardAppointmentsPage.h"

#include "cards/CardLists.h"
#include "cards/CardMainPage.h"
#include "cards/LinkStore.h"
#include "kit/FitText.h"
#include "kit/FormKit.h"
#include "platform/GreekLocale.h"
#include "platform/UiServices.h"
#include "session/ErrorBox.h"
#include "session/Hooks.h"
#include "session/MainMod.h"

#include <QPushButton>
#include <QTreeWidget>

using namespace FormKit;

namespace {

// A restricted user sees and deletes only the own appointments.
std::optional<QString> ownerOnly()
{
    // nullopt means no owner filter: every appointment of the card is read.
    if (MainMod::restrictedUser())
        return MainMod::gUserName;
    return std::nullopt;
}

} // namespace

CardAppointmentsPage::CardAppointmentsPage(QWidget *parent, std::function<qint64()> nowCode,
                                           const CardMainPage *main)
    : CardPage(parent, QStringLiteral("Frame7"), 4815)
    , m_nowCode(std::move(nowCode))
    , m_main(main)
{
    // Index 0 is new, 1 is delete and 2 is edit. The connects, the enabling and tabOrder all rely
    // on this order.
    static const char *names[3] = {"cmdNewAppoiment", "cmdDelAppoiment", "cmdEditAppoiment"};
    static const char *captions[3] = {"Νέα Συνάντηση", "Διαγραφή Συνάντησης",
                                      "Διόρθωση Συνάντησης"};
    for (int i = 0; i < 3; ++i) {
        // Buttons stand at 120, 2160 and 4200 twips; their 1935 width leaves a 105-twip gap
        // between them.
        auto *b = button(this, QString::fromUtf8(names[i]), QString::fromUtf8(captions[i]),
                         120 + 2040 * i, 240, 1935, 375);
        b->setStyleSheet(QStringLiteral("background: #c0c0c0;"));
        // The button's frame takes a few pixels of its width: leave room for it.
        FitText::shrinkToWidth(b, QStringLiteral("  %1  ").arg(b->text()));
        m_buttons[static_cast<size_t>(i)] = b;
    }
    m_list = list(this, QStringLiteral("ListView3"), 120, 720, 10575, 3975, CardLists::Look);
    connect(m_buttons[0], &QPushButton::clicked, this, [this] { newAppointment(); });
    connect(m_buttons[1], &QPushButton::clicked, this, [this] { deleteAppointment(); });
    connect(m_buttons[2], &QPushButton::clicked, this, [this] { editAppointment(); });
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { editAppointment(); });
    // Without the calendar there is nowhere to make or change an appointment.
    m_buttons[0]->setEnabled(Hooks::showCalendar.isSet() || Hooks::newAppointment.isSet());
    m_buttons[2]->setEnabled(Hooks::editAppointment.isSet());
    MainMod::keepWritesOff({m_buttons[0], m_buttons[1], m_buttons[2]});
    // Subject and place take what the fixed columns leave of the list's width, short of
    // room for the vertical scroll bar, so a list with no stored widths shows their text.
    CardLists::setup(m_list, QStringLiteral("lvDates"),
                     {{QStringLiteral("Θέμα"), QStringLiteral("Subject"), 2600},
                      {QStringLiteral("Τόπος"), QStringLiteral("Location"), 1900},
                      {QStringLiteral("Ημέρα"), QStringLiteral("Day"), 1000, FormKit::widestDate()},
                      {QStringLiteral("Έναρξη"), QStringLiteral("Start"), 1200},
                      {QStringLiteral("Τέλος"), QStringLiteral("End"), 1200},
                      {QStringLiteral("Σχόλια"), QStringLiteral("Σχόλια"), 2200}});
}

// The card is not used: the list is read for whatever code m_nowCode gives.
void CardAppointmentsPage::load(const CardStore::Card &)
{
    fill();
}

// Nothing to clear here: fill empties the list itself before each read.
void CardAppointmentsPage::clear() {}

void CardAppointmentsPage::fill()
{
    m_list->clear();
    // On a failed read the list is left empty.
    const auto read = CardStore::appointments(MainMod::gConn(), m_nowCode(), ownerOnly());
    if (!read.ok()) {
        ErrorBox::show(ErrorBox::situationText(ErrorBox::Situation::Process) +
                           QStringLiteral("\nΕλέγχετε τα πεδία της ημερομηνίας! "),
                       read.error);
        return;
    }
    QList<QTreeWidgetItem *> items;
    const QString hhmm = QStringLiteral("HH:mm");
    for (const Dates::Record &a : *read.value) {
        auto *item = new QTreeWidgetItem({a.subject, a.location, GreekLocale::date(a.day),
                                          a.start.toString(hhmm), a.end.toString(hhmm), a.notes});
        // The appointment's aa goes on the row under column 0's Qt::UserRole, so the row carries
        // its key apart from the shown text.
        item->setData(0, Qt::UserRole, a.aa);
        items.append(item);
    }
    // Rows are added in one batch rather than one by one.
    m_list->addTopLevelItems(items);
}

void CardAppointmentsPage::newAppointment()
{
    if (MainMod::refusedReadOnly())
        return;
    const qint64 code = m_nowCode();
    // Contact is "Surname FirstName"; an empty first name leaves a trailing space.
    const QString contact =
        m_main->shownText(Cards::Surname) + QLatin1Char(' ') + m_main->shownText(Cards::FirstName);
    // With both hooks set, the calendar is opened rather than the plain new-appointment hook.
    if (Hooks::showCalendar.isSet())
        Hooks::showCalendar(code, contact);
    else
        Hooks::newAppointment(code, contact);
}

void CardAppointmentsPage::editAppointment()
{
    if (MainMod::refusedReadOnly())
        return;
    // Without a chosen row nothing happens.
    if (QTreeWidgetItem *row = FormKit::chosenRow(m_list))
        Hooks::editAppointment(CardLists::rowKey(row));
}

void CardAppointmentsPage::deleteAppointment()
{
    // Delete acts on the current item, even when no row is visibly chosen.
    QTreeWidgetItem *row = m_list->currentItem();
    if (!row || MainMod::refusedReadOnly())
        return;
    if (Ui::msg(QStringLiteral("Να συνεχίσω με διαγραφή της Συνάντησης;"), MsgButtons::YesNo) !=
        MsgAnswer::Yes)
        return;
    if (const auto r =
            LinkStore::removeAppointment(MainMod::gConn(), CardLists::rowKey(row), ownerOnly());
        !r.ok())
        ErrorBox::showDetail(r.error);
    // The list is refilled even after a failed delete, so it shows what the store holds.
    fill();
}

// The tab order runs the buttons right to left before the list.
QList<QWidget *> CardAppointmentsPage::tabOrder() const
{
    // Edit, delete, new.
    return {m_buttons[2], m_buttons[1], m_buttons[0], m_list};
}
