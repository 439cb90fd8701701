// The card window's history page: the ledger, its commands and its printout.
#include "cards/CardLedger.h"
#include "cards/frmAddress.h"
#include "core/Hooks.h"
#include "core/MDIMain.h"
#include "core/MainMod.h"
#include "history/frmHistory.h"
#include "platform/DateBox.h"
#include "platform/GreekLocale.h"
#include "platform/UiServices.h"
#include "printing/PrintGrid.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>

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

} // namespace

void frmAddress::registerLedgerCommands()
{
    auto onCard = [](void (frmAddress::*command)()) {
        return [command](MDIMain &) {
            if (frmAddress *w = instance())
                (w->*command)();
        };
    };
    Hooks::command.set(QStringLiteral("MnuNewHistory"), onCard(&frmAddress::cmdAddHistory_Click));
    Hooks::command.set(QStringLiteral("mnuEditHistory"), onCard(&frmAddress::ListView1_DblClick));
    Hooks::command.set(QStringLiteral("MnuDelHistory"), onCard(&frmAddress::cmdDelHistory_Click));
    // After a save the movement editor has the card shown again, which refills the ledger.
    Hooks::reshowCard.set([](bool picture) {
        if (frmAddress *w = instance())
            w->ShowCard(picture);
    });
}

void frmAddress::connectLedger()
{
    connect(m_historyButtons[0], &QPushButton::clicked, this, &frmAddress::cmdAddHistory_Click);
    connect(m_historyButtons[1], &QPushButton::clicked, this, &frmAddress::cmdDelHistory_Click);
    connect(m_historyButtons[2], &QPushButton::clicked, this, &frmAddress::ListView1_DblClick);
    connect(m_historyButtons[3], &QPushButton::clicked, this, &frmAddress::cmdPrint_Click);
    connect(m_cmdShow, &QPushButton::clicked, this, &frmAddress::CmdShow_Click);
    connect(m_listView1, &QTreeWidget::itemDoubleClicked, this, &frmAddress::ListView1_DblClick);
    m_listView1->viewport()->installEventFilter(
        new LedgerMouse(m_listView1, [this](Qt::MouseButton b, const QPoint &pos) {
            ListView1_MouseDown(b, pos);
        }));
}

void frmAddress::FillList()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QDate from = GreekLocale::parseDate(m_txtFrom->text());
    const QDate to = GreekLocale::parseDate(m_txtTo->text());
    const Store::Result<CardLedger::Ledger> f =
        CardLedger::fill(MainMod::gConn(), NowCode.trimmed().toLongLong(), from, to);
    QApplication::restoreOverrideCursor();

    m_listView1->clear();
    const CardLedger::Ledger l = f.value.value_or(CardLedger::Ledger{});
    const bool period = l.from.isValid() && l.to.isValid();
    m_ledgerFrom = period ? GreekLocale::date(l.from) : m_txtFrom->text();
    m_ledgerTo = period ? GreekLocale::date(l.to) : m_txtTo->text();
    if (!f.ok() && l.lines.isEmpty()) {
        reportReadError(f.error);
        return;
    }
    QList<QTreeWidgetItem *> items;
    for (const CardLedger::Line &line : l.lines) {
        auto *item = new QTreeWidgetItem(line.texts);
        if (line.kind == CardLedger::Line::Movement)
            item->setData(0, Qt::UserRole, line.aa);
        items.append(item);
    }
    m_listView1->addTopLevelItems(items);
    m_lblYpoloipo->setText(GreekLocale::amount(l.balance) + QLatin1Char(' '));
    if (!f.ok())
        reportReadError(f.error);
}

void frmAddress::CmdShow_Click()
{
    // A half-typed date would be read as a guessed one; the box left by the click has
    // already beeped and takes the focus back.
    if (!m_txtFrom->isValid() || !m_txtTo->isValid())
        return;
    FillList();
}

qint64 frmAddress::selectedMovement() const
{
    const QTreeWidgetItem *item = m_listView1->currentItem();
    if (!item || !item->isSelected())
        return 0;
    return item->data(0, Qt::UserRole).toLongLong();
}

bool frmAddress::movementCommandsOn() const
{
    // While the card is added or edited the buttons are off; a movement saved then would
    // show the card again over what is being typed.
    return m_historyButtons[0]->isEnabled();
}

void frmAddress::cmdAddHistory_Click()
{
    // With no card on show a movement would belong to no card.
    if (!movementCommandsOn() || NowCode.trimmed().toLongLong() <= 0)
        return;
    frmHistory editor;
    editor.NowCode = NowCode;
    editor.exec();
}

void frmAddress::ListView1_DblClick()
{
    const qint64 aa = selectedMovement();
    if (aa == 0 || !movementCommandsOn())
        return;
    frmHistory editor;
    editor.EditDate = true;
    editor.aa = static_cast<double>(aa);
    editor.exec();
}

void frmAddress::cmdDelHistory_Click()
{
    const qint64 aa = selectedMovement();
    if (aa == 0 || !movementCommandsOn())
        return;
    m_listView1->setFocus();
    if (Ui::msg(QStringLiteral("Να συνεχίσω με διαγραφή της κίνησης;"), MsgButtons::YesNo) !=
        MsgAnswer::Yes)
        return;
    if (const auto r = CardLedger::deleteMovement(MainMod::gConn(), aa); !r.ok()) {
        reportReadError(r.error);
        return;
    }
    FillList();
}

void frmAddress::ListView1_MouseDown(Qt::MouseButton button, const QPoint &pos)
{
    if (button != Qt::RightButton)
        return;
    QTreeWidgetItem *item = m_listView1->itemAt(pos);
    if (item) {
        m_listView1->setCurrentItem(item);
    } else {
        m_listView1->clearSelection();
        m_listView1->setCurrentItem(nullptr);
    }
    MDIMain *main = MDIMain::instance();
    QMenu *menu = main ? main->popupMenu(QStringLiteral("MnuPopUpHist")) : nullptr;
    if (!menu)
        return;
    const bool selected = item != nullptr;
    for (QAction *a : menu->actions()) {
        if (a->objectName() == QLatin1String("mnuEditHistory") ||
            a->objectName() == QLatin1String("MnuDelHistory"))
            a->setEnabled(selected && MDIMain::hasCommand(a->objectName()));
    }
    menu->popup(m_listView1->viewport()->mapToGlobal(pos));
}

void frmAddress::cmdPrint_Click()
{
    // Before the first fill the boxes name the period.
    const QString from = m_ledgerFrom.isEmpty() ? m_txtFrom->text() : m_ledgerFrom;
    const QString to = m_ledgerTo.isEmpty() ? m_txtTo->text() : m_ledgerTo;
    if (PrintGrid::gPrintListView(*m_listView1, CardLedger::printTitle(from, to),
                                  m_text7[0]->text(), m_text7[1]->text(), m_text7[9]->text(),
                                  m_text7[11]->text()))
        Ui::msg(QStringLiteral("Η εκτύπωση ολοκληρώθηκε"));
}
