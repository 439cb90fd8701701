#include "history/frmLigounShow.h"

#include "core/ChildWindow.h"
#include "core/ErrorBox.h"
#include "core/FormKit.h"
#include "core/MainMod.h"
#include "core/PeriodBoxes.h"
#include "history/JournalStore.h"
#include "history/LeigounReport.h"
#include "platform/Fonts.h"
#include "platform/GreekLocale.h"
#include "platform/UiServices.h"
#include "platform/WaitCursor.h"
#include "printing/ReportPreview.h"

#include <QLabel>
#include <QTreeWidget>

namespace {

void failed(const QString &detail)
{
    ErrorBox::show(ErrorBox::situationText(ErrorBox::Situation::Process) +
                       QStringLiteral("\nΕλέγχετε τα πεδία της ημερομηνίας! "),
                   detail);
}

} // namespace

frmLigounShow::frmLigounShow()
    : PeriodListWindow(QStringLiteral("frmLigounShow"), QStringLiteral("Λίστα Επισκέψεων"),
                       QStringLiteral("lvLigoun"),
                       {{QStringLiteral("Επώνυμο")},
                        {QStringLiteral("Όνομα")},
                        {QStringLiteral("Εταιρία")},
                        {QStringLiteral("Λήξη"), true},
                        {QStringLiteral("Ποσό"), true}})
{
    ChildWindow::keepPlace(this, {QStringLiteral("DateShowLeft"), QStringLiteral("DateShowTop")});
    const QFont bold = Fonts::font(QStringLiteral("Tahoma"), 9, true);
    FormKit::label(this, QStringLiteral("Label1_3"), QStringLiteral(" Σύνολο:"), bold, 8160, 6960,
                   975, 315);
    m_total = FormKit::label(this, QStringLiteral("lblYpoloipo"), QStringLiteral("0,00 "), bold,
                             9240, 6960, 1575, 315, FormKit::Fit::Keep);
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    const QDate today = ui().today();
    period()->setPeriod(today, today.addDays(7));
    fill();
}

frmLigounShow *frmLigounShow::bringForward()
{
    return ChildWindow::open<frmLigounShow>([] { return new frmLigounShow; });
}

void frmLigounShow::fill()
{
    QTreeWidget *view = list();
    view->clear();
    if (!period()->valid()) {
        failed(QStringLiteral("Μη έγκυρη ημερομηνία"));
        return;
    }
    const WaitCursor wait;
    const auto cards = JournalStore::dueCards(MainMod::gConn(), period()->from(), period()->to());
    if (!cards.ok()) {
        failed(cards.error);
        return;
    }
    double total = 0;
    QList<QTreeWidgetItem *> items;
    items.reserve(cards.value->size());
    for (const JournalStore::DueCard &c : *cards.value) {
        auto *item = new QTreeWidgetItem({c.surname, c.firstName, c.company,
                                          GreekLocale::date(c.due), GreekLocale::amount(c.amount)});
        item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
        setRowCode(item, c.code);
        items << item;
        total += c.amount;
    }
    view->addTopLevelItems(items);
    m_total->setText(GreekLocale::amount(total));
}

void frmLigounShow::print()
{
    if (!period()->valid()) {
        ErrorBox::show(ErrorBox::Situation::Process, QStringLiteral("Μη έγκυρη ημερομηνία"));
        return;
    }
    const auto cards = JournalStore::dueCards(MainMod::gConn(), period()->from(), period()->to());
    if (!cards.ok()) {
        ErrorBox::show(ErrorBox::Situation::Process, cards.error);
        return;
    }
    ReportPreview::open(LeigounReport::report(*cards.value));
}
