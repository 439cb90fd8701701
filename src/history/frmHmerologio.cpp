#include "history/frmHmerologio.h"

#include "core/ChildWindow.h"
#include "core/ErrorBox.h"
#include "core/FormKit.h"
#include "core/MainMod.h"
#include "core/PeriodBoxes.h"
#include "history/JournalStore.h"
#include "platform/DateBox.h"
#include "platform/DateBox.h"
#include "platform/DatePicker.h"
#include "platform/Fonts.h"
#include "platform/GreekLocale.h"
#include "platform/UiServices.h"
#include "platform/WaitCursor.h"
#include "printing/PrintGrid.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

namespace {

const QString DebitCaption = QStringLiteral("Χρέωση: ");
const QString CreditCaption = QStringLiteral("Πίστωση: ");

} // namespace

frmHmerologio::frmHmerologio()
    : PeriodListWindow(QStringLiteral("frmHmerologio"), QStringLiteral("Ημερολόγιο Κινήσεων"),
                       QStringLiteral("lvHmerologio"),
                       {{QStringLiteral("Ημερομηνία")},
                        {QStringLiteral("Επώνυμο")},
                        {QStringLiteral("Όνομα")},
                        {QStringLiteral("Αιτιολογία")},
                        {QStringLiteral("Χρέωση"), true},
                        {QStringLiteral("Πίστωση"), true}})
{
    ChildWindow::keepPlace(this,
                           {QStringLiteral("HmerologioLeft"), QStringLiteral("HmerologioTop")});
    list()->setAlternatingRowColors(false);
    const QFont bold = Fonts::font(QStringLiteral("Tahoma"), 9, true);
    const QFont small = Fonts::font(QStringLiteral("Tahoma"), 8.25);
    const QFont smallBold = Fonts::font(QStringLiteral("Tahoma"), 8.25, true);

    FormKit::label(this, QStringLiteral("Label1_1"), QStringLiteral("Αιτιολογία:"), bold, 480, 6990,
                   1095);
    m_txtAitia = FormKit::textBox(this, QStringLiteral("txtAitia"), 0, 1560, 6960, 2175);
    FormKit::label(this, QStringLiteral("Label1_2"), QStringLiteral("Κατηγορία:"), bold, 3840, 6990,
                   1095);
    m_combo1 = FormKit::place(new QComboBox(this), QStringLiteral("Combo1"), 4920, 6960, 1695, 315);
    m_combo1->setFont(small);
    m_debit = FormKit::label(this, QStringLiteral("Label1_3"), QStringLiteral(" Χρέωση: 0,00"),
                             smallBold, 6240, 6990, 2295, 315, FormKit::Fit::Keep);
    m_debit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_credit = FormKit::label(this, QStringLiteral("lblYpoloipo"), QStringLiteral("Πίστωση: 0,00 "),
                              smallBold, 8520, 6990, 2175, 315, FormKit::Fit::Keep);
    m_credit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setTabOrder(period()->toPicker(), m_txtAitia);
    setTabOrder(m_txtAitia, m_combo1);
    connect(m_txtAitia, &QLineEdit::returnPressed, this, [this] { fill(); });

    const QDate today = ui().today();
    period()->setPeriod(QDate(today.year(), today.month(), 1), today);
    FillCombo();
    fill();
}

frmHmerologio *frmHmerologio::bringForward()
{
    return ChildWindow::open<frmHmerologio>([] { return new frmHmerologio; });
}

void frmHmerologio::FillCombo()
{
    m_combo1->clear();
    m_combo1->addItem(QString());
    const auto categories = JournalStore::categories(MainMod::gConn());
    if (!categories.ok()) {
        ErrorBox::show(ErrorBox::Situation::Read, categories.error);
        return;
    }
    m_combo1->addItems(*categories.value);
}

void frmHmerologio::failed(const QString &detail)
{
    // Totals of an earlier period must not stand beside a fill that failed.
    m_debit->setText(DebitCaption);
    m_credit->setText(CreditCaption);
    m_shownFrom.clear();
    m_shownTo.clear();
    ErrorBox::show(ErrorBox::situationText(ErrorBox::Situation::Process) +
                       QStringLiteral("\nΕλέγχετε τα πεδία της ημερομηνίας! "),
                   detail);
}

void frmHmerologio::fill()
{
    QTreeWidget *view = list();
    view->clear();
    if (!period()->valid()) {
        failed(QStringLiteral("Μη έγκυρη ημερομηνία"));
        return;
    }
    const WaitCursor wait;
    JournalStore::Filter filter;
    filter.from = period()->from();
    filter.to = period()->to();
    filter.reason = m_txtAitia->text();
    if (const QString category = m_combo1->currentText(); !category.isEmpty()) {
        const auto code = JournalStore::categoryCode(MainMod::gConn(), category);
        if (!code.ok() || !code.value) {
            failed(code.ok() ? QStringLiteral("Η κατηγορία δεν υπάρχει") : code.error);
            return;
        }
        filter.category = *code.value;
    }
    const auto rows = JournalStore::movements(MainMod::gConn(), filter);
    if (!rows.ok()) {
        failed(rows.error);
        return;
    }
    double debit = 0;
    double credit = 0;
    QList<QTreeWidgetItem *> items;
    items.reserve(rows.value->size() + 2);
    for (const JournalStore::Movement &m : *rows.value) {
        auto *item =
            new QTreeWidgetItem({GreekLocale::date(m.date), m.surname, m.firstName, m.reason,
                                 GreekLocale::amount(m.debit), GreekLocale::amount(m.credit)});
        setRowCode(item, m.code);
        items << item;
        debit += m.debit;
        credit += m.credit;
    }
    items << new QTreeWidgetItem({QStringLiteral(" ")});
    items << new QTreeWidgetItem({QStringLiteral(" "), QString(), QString(),
                                  QStringLiteral("ΣΥΝΟΛΑ"), GreekLocale::amount(debit),
                                  GreekLocale::amount(credit)});
    for (QTreeWidgetItem *item : items) {
        item->setTextAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(5, Qt::AlignRight | Qt::AlignVCenter);
    }
    view->addTopLevelItems(items);
    m_debit->setText(DebitCaption + GreekLocale::amount(debit));
    m_credit->setText(CreditCaption + GreekLocale::amount(credit));
    m_shownFrom = period()->fromText();
    m_shownTo = period()->toText();
}

void frmHmerologio::print()
{
    // Titled with the period of the rows on show, whatever the boxes hold now.
    const QString title =
        QStringLiteral("Ημερολόγιο από ") + m_shownFrom + QStringLiteral(" έως ") + m_shownTo;
    if (PrintGrid::gPrintListViewWithLetterhead(*list(), title))
        Ui::msg(PrintGrid::doneMessage(QStringLiteral("Η εκτύπωση ολοκληρώθηκε")));
}
