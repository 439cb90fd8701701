/*
 * Builds and runs the card window's movement page. It holds the card's last-movement date,
 * frequency and amount, four movement commands, a from/to period, and the ledger list with its
 * balance. fill() reads the ledger of the card m_nowCode() names through CardLedger and keeps each
 * movement's aa on its row; selectedMovement() reads it back for editing with frmHistory and for
 * deleting. setLocked() turns the commands off while the card is being typed, and each command
 * checks movementCommandsOn() again. print() sends the list to PrintGrid with the card's name and
 * phones taken from the main page.
 */
#include "cards/CardHistoryPage.h"

#include "cards/CardLedger.h"
#include "cards/CardLists.h"
#include "cards/CardMainPage.h"
#include "data/CardFields.h"
#include "history/frmHistory.h"
#include "kit/FieldBehaviour.h"
#include "kit/FormKit.h"
#include "kit/MenuKeys.h"
#include "kit/PeriodBoxes.h"
#include "platform/DateBox.h"
#include "platform/DatePicker.h"
#include "platform/GreekLocale.h"
#include "platform/UiServices.h"
#include "printing/PrintGrid.h"
#include "session/ErrorBox.h"
#include "session/MDIMain.h"
#include "session/MainMod.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>

using namespace FormKit;

namespace {

// The right button pressed on the ledger (also over no row).
class LedgerMouse : public QObject
{
public:
    LedgerMouse(QObject *parent, std::function<void(Qt::MouseButton, const QPoint &)> pressed)
        : QObject(parent)
        , m_pressed(std::move(pressed))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter sits on the list's viewport and reports every press. A right press is
        // swallowed so the tree does not act on it too; other buttons go on to normal selection.
        if (event->type() == QEvent::MouseButtonPress) {
            auto *e = static_cast<QMouseEvent *>(event);
            m_pressed(e->button(), e->position().toPoint());
            if (e->button() == Qt::RightButton)
                return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(Qt::MouseButton, const QPoint &)> m_pressed;
};

const CardFields::Field &field(const QString &column)
{
    // The result is dereferenced unchecked, so only columns of the field table may be passed.
    return *CardFields::byColumn(column);
}

} // namespace

CardHistoryPage::CardHistoryPage(QWidget *parent, std::function<qint64()> nowCode,
                                 const CardMainPage *main)
    : CardPage(parent, QStringLiteral("Frame5"), 4815)
    , m_nowCode(std::move(nowCode))
    , m_main(main)
{
    // The three card fields take their caption, control name and maximum length from the card
    // field table.
    const auto &last = field(Cards::LastMovement);
    label(this, QStringLiteral("lblLast"), last.caption, 120, 270, 1600);
    DateBox *txtLast = dateBox(this, last.control, GreekLocale::DateKind::Past, 1740, 240, 1425);
    picker(this, QStringLiteral("DTPΤελευταία"), txtLast);
    m_cmdToday =
        button(this, QStringLiteral("cmdΣήμερα"), QStringLiteral("Σήμερα"), 3600, 240, 1095, 285);
    m_cmdToday->setStyleSheet(QStringLiteral("background: #80ff80;"));
    const auto &frequency = field(Cards::Frequency);
    label(this, QStringLiteral("lblFrequency"), frequency.caption, 4800, 270, 1900);
    textBox(this, frequency.control, frequency.maxLength, 6720, 240, 735)
        ->setAlignment(Qt::AlignRight);
    const auto &amount = field(Cards::MovementAmount);
    label(this, QStringLiteral("lblAmount"), amount.caption, 7560, 270, 900);
    textBox(this, amount.control, amount.maxLength, 8520, 240, 1455)->setAlignment(Qt::AlignRight);

    // The commands by index are 0 new, 1 delete, 2 edit, 3 print. The connects, setLocked() and
    // movementCommandsOn() rely on this order.
    static const char *names[4] = {"cmdAddHistory", "cmdDelHistory", "Command4", "cmdPrint"};
    static const char *captions[4] = {"Νέα Κίνηση", "Διαγραφή Κίνησης", "Διόρθωση Κίνησης",
                                      "Εκτύπωση Κίνησης"};
    for (int i = 0; i < 4; ++i) {
        auto *b = button(this, QString::fromUtf8(names[i]), QString::fromUtf8(captions[i]),
                         120 + 1680 * i, 840, 1575, 375);
        b->setStyleSheet(QStringLiteral("background: #c0c0c0;"));
        m_buttons[static_cast<size_t>(i)] = b;
    }
    auto *balanceCaption =
        label(this, arrayName("Label1", 3), QStringLiteral(" Υπόλοιπο:"), 7800, 915, 1215, 315);
    balanceCaption->setStyleSheet(QStringLiteral("background: #8080ff; font-weight: bold;"));
    // Shows the ledger balance with a trailing blank, like fill() sets it; it starts at 0,00.
    m_lblYpoloipo =
        label(this, QStringLiteral("lblYpoloipo"), QStringLiteral("0,00 "), 9120, 915, 1575, 315);
    m_lblYpoloipo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_lblYpoloipo->setStyleSheet(QStringLiteral("background: #ffe0c0; font-weight: bold;"));

    label(this, arrayName("Label1", 4), QStringLiteral("Από:"), 120, 1320, 615);
    m_txtFrom =
        dateBox(this, QStringLiteral("txtFrom"), GreekLocale::DateKind::Present, 720, 1320, 1425);
    picker(this, arrayName("DTPcustDate0", 0), m_txtFrom);
    label(this, arrayName("Label2", 1), QStringLiteral("Έως:"), 2880, 1320, 615);
    m_txtTo =
        dateBox(this, QStringLiteral("txtTo"), GreekLocale::DateKind::Present, 3480, 1320, 1425);
    picker(this, arrayName("DTPcustDate0", 1), m_txtTo);
    m_cmdShow =
        button(this, QStringLiteral("CmdShow"), QStringLiteral("Εμφάνισε"), 5280, 1320, 1455, 285);
    m_cmdShow->setStyleSheet(QStringLiteral("background: #c0c0c0;"));
    m_list = list(this, QStringLiteral("ListView1"), 120, 1680, 10575, 3015, CardLists::Look);
    bindControls();

    // Σήμερα puts the session's today into the last-movement date.
    connect(m_cmdToday, &QPushButton::clicked, this, [txtLast] { txtLast->setDate(ui().today()); });
    connect(m_buttons[0], &QPushButton::clicked, this, [this] { addMovement(); });
    connect(m_buttons[1], &QPushButton::clicked, this, [this] { deleteMovement(); });
    connect(m_buttons[2], &QPushButton::clicked, this, [this] { editMovement(); });
    connect(m_buttons[3], &QPushButton::clicked, this, [this] { print(); });
    // "Εμφάνισε": a half-typed date would be read as a guessed one; the box left by the
    // click has already beeped and takes the focus back.
    connect(m_cmdShow, &QPushButton::clicked, this, [this] {
        if (m_txtFrom->isValid() && m_txtTo->isValid()) {
            // sayIfReversed only tells the user; the list is filled even for a reversed period.
            PeriodBoxes::sayIfReversed(m_txtFrom->date(), m_txtTo->date());
            fill();
        }
    });
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { editMovement(); });
    // Right presses anywhere on the list, rows or empty space, open the popup. MenuKeys routes its
    // position to the same handler.
    m_list->viewport()->installEventFilter(new LedgerMouse(
        m_list, [this](Qt::MouseButton b, const QPoint &pos) { mousePressed(b, pos); }));
    MenuKeys::install(m_list, [this](const QPoint &pos) { mousePressed(Qt::RightButton, pos); });
    // The period belongs to the ledger, not to the card: never tinted.
    FieldBehaviour::install(m_txtFrom, false);
    FieldBehaviour::install(m_txtTo, false);

    CardLists::setup(
        m_list, QStringLiteral("lvHistory"),
        {{QStringLiteral("Ημερομηνία"), QStringLiteral("Ημερομηνία"), 1100},
         {QStringLiteral("Αιτιολογία"), QStringLiteral("Αιτιολογία"), 6000, {}, true},
         {QStringLiteral("Χρέωση"), QStringLiteral("Χρέωση"), 1000, FormKit::widestAmount()},
         {QStringLiteral("Πίστωση"), QStringLiteral("Πίστωση"), 1000, FormKit::widestAmount()},
         {QStringLiteral("Υπόλοιπο"), QStringLiteral("Υπόλοιπο"), 1000, FormKit::widestAmount()}});
}

void CardHistoryPage::startPeriod()
{
    // The period runs from the first of the current month to today, e.g. on the 15th it shows the
    // 1st to the 15th.
    const QDate today = ui().today();
    m_txtFrom->setDate(QDate(today.year(), today.month(), 1));
    m_txtTo->setDate(today);
}

void CardHistoryPage::load(const CardStore::Card &card)
{
    // The card's fields are loaded first, then the ledger of the card now shown.
    CardPage::load(card);
    fill();
}

void CardHistoryPage::clear()
{
    // An empty card shows 0 for amount and frequency and today for the last movement. The period
    // boxes keep their dates.
    static_cast<QLineEdit *>(control(Cards::MovementAmount))->setText(QStringLiteral("0"));
    static_cast<DateBox *>(control(Cards::LastMovement))->setDate(ui().today());
    static_cast<QLineEdit *>(control(Cards::Frequency))->setText(QStringLiteral("0"));
    m_list->clear();
}

void CardHistoryPage::setLocked(bool locked)
{
    CardPage::setLocked(locked);
    m_cmdToday->setEnabled(!locked);
    // While the card is added or edited the movement commands are off; a movement saved then
    // would show the card again over what is being typed.
    for (QPushButton *b : m_buttons)
        b->setEnabled(locked);
    // This runs after the loop, so its setting for the three writing commands is not overwritten.
    // Print is not passed to it.
    MainMod::keepWritesOff({m_buttons[0], m_buttons[1], m_buttons[2]});
}

void CardHistoryPage::fill()
{
    const QDate from = m_txtFrom->date();
    const QDate to = m_txtTo->date();
    const Store::Result<CardLedger::Ledger> f =
        CardLedger::fill(MainMod::gConn(), m_nowCode(), from, to);

    m_list->clear();
    // A failed read may still carry lines. value_or gives an empty ledger when there is no value
    // at all.
    const CardLedger::Ledger l = f.value.value_or(CardLedger::Ledger{});
    // The printed period is the ledger's own when it has both dates, otherwise the boxes' texts as
    // typed.
    const bool period = l.from.isValid() && l.to.isValid();
    m_ledgerFrom = period ? GreekLocale::date(l.from) : m_txtFrom->text();
    m_ledgerTo = period ? GreekLocale::date(l.to) : m_txtTo->text();
    // With an error and no lines, the list stays empty and the balance keeps its old text. With
    // lines, they are shown and the error is reported afterwards.
    if (!f.ok() && l.lines.isEmpty()) {
        ErrorBox::show(ErrorBox::Situation::Read, f.error);
        return;
    }
    QList<QTreeWidgetItem *> items;
    for (const CardLedger::Line &line : l.lines) {
        auto *item = new QTreeWidgetItem(line.texts);
        // Only movement lines carry an aa. Other lines read back as 0, which the commands treat as
        // nothing selected.
        if (line.kind == CardLedger::Line::Movement)
            item->setData(0, Qt::UserRole, line.aa);
        items.append(item);
    }
    m_list->addTopLevelItems(items);
    m_lblYpoloipo->setText(GreekLocale::amount(l.balance) + QLatin1Char(' '));
    if (!f.ok())
        ErrorBox::show(ErrorBox::Situation::Read, f.error);
}

qint64 CardHistoryPage::selectedMovement() const
{
    const QTreeWidgetItem *item = m_list->currentItem();
    // A current item that is not selected counts as none, e.g. after a right press over empty
    // space cleared the selection.
    if (!item || !item->isSelected())
        return 0;
    return item->data(0, Qt::UserRole).toLongLong();
}

bool CardHistoryPage::movementCommandsOn() const
{
    // The new-movement button stands for all of them, since setLocked() enables them together.
    return m_buttons[0]->isEnabled();
}

void CardHistoryPage::addMovement()
{
    // With no card on show a movement would belong to no card.
    if (!movementCommandsOn() || m_nowCode() <= 0 || MainMod::refusedReadOnly())
        return;
    frmHistory editor;
    editor.NowCode = m_nowCode();
    editor.exec();
}

void CardHistoryPage::editMovement()
{
    const qint64 aa = selectedMovement();
    if (aa == 0 || !movementCommandsOn() || MainMod::refusedReadOnly())
        return;
    frmHistory editor;
    editor.EditDate = true;
    // frmHistory takes the movement's aa as a double.
    editor.aa = static_cast<double>(aa);
    editor.exec();
}

void CardHistoryPage::deleteMovement()
{
    const qint64 aa = selectedMovement();
    if (aa == 0 || !movementCommandsOn() || MainMod::refusedReadOnly())
        return;
    // Focus goes to the list before the question, so it is there after either answer.
    m_list->setFocus();
    if (Ui::msg(QStringLiteral("Να συνεχίσω με διαγραφή της κίνησης;"), MsgButtons::YesNo) !=
        MsgAnswer::Yes)
        return;
    // On failure the list is left as it was; only a successful delete refills it.
    if (const auto r = CardLedger::deleteMovement(MainMod::gConn(), aa); !r.ok()) {
        ErrorBox::show(ErrorBox::Situation::Read, r.error);
        return;
    }
    fill();
}

void CardHistoryPage::mousePressed(Qt::MouseButton button, const QPoint &pos)
{
    if (button != Qt::RightButton)
        return;
    QTreeWidgetItem *item = m_list->itemAt(pos);
    // The row under the pointer becomes current, so the menu's edit and delete act on it. Over
    // empty space the selection is cleared, and selectedMovement() gives 0.
    if (item) {
        m_list->setCurrentItem(item);
    } else {
        m_list->clearSelection();
        m_list->setCurrentItem(nullptr);
    }
    MDIMain *main = MDIMain::instance();
    // Without the main window or its popup, the press does nothing more.
    QMenu *menu = main ? main->popupMenu(QStringLiteral("MnuPopUpHist")) : nullptr;
    if (!menu)
        return;
    const bool selected = item != nullptr;
    for (QAction *a : menu->actions()) {
        // Edit and delete need a row and the command; new needs only the command. Other items keep
        // their state.
        if (a->objectName() == QLatin1String("mnuEditHistory") ||
            a->objectName() == QLatin1String("MnuDelHistory"))
            a->setEnabled(selected && MDIMain::hasCommand(a->objectName()));
        else if (a->objectName() == QLatin1String("MnuNewHistory"))
            a->setEnabled(MDIMain::hasCommand(a->objectName()));
    }
    // Every item of this menu writes a movement.
    for (QAction *a : menu->actions())
        MainMod::keepWritesOff({a});
    menu->popup(m_list->viewport()->mapToGlobal(pos));
}

void CardHistoryPage::print()
{
    // Before the first fill the boxes name the period.
    const QString from = m_ledgerFrom.isEmpty() ? m_txtFrom->text() : m_ledgerFrom;
    const QString to = m_ledgerTo.isEmpty() ? m_txtTo->text() : m_ledgerTo;
    // The header texts come from the main page's fields as currently shown, not from the stored
    // card.
    PrintGrid::gPrintListView(
        *m_list, CardLedger::printTitle(from, to), m_main->shownText(Cards::Surname),
        m_main->shownText(Cards::FirstName), m_main->shownText(Cards::Phone1),
        m_main->shownText(Cards::Mobile),
        [] { PrintGrid::tellDone(QStringLiteral("Η εκτύπωση ολοκληρώθηκε")); });
}

QList<QWidget *> CardHistoryPage::tabOrder() const
{
    auto *last = static_cast<DateBox *>(control(Cards::LastMovement));
    // Tab runs through the card fields, the commands in index order, the period boxes with their
    // pickers, Εμφάνισε, and finally the list.
    QList<QWidget *> order{last, last->picker(), m_cmdToday, control(Cards::Frequency),
                           control(Cards::MovementAmount)};
    for (QPushButton *b : m_buttons)
        order << b;
    order << m_txtFrom << m_txtFrom->picker() << m_txtTo << m_txtTo->picker() << m_cmdShow
          << m_list;
    return order;
}
