/*
 * Shows every card's movements over a period in a list with a blank row and a totals row under it,
 * filtered by reason text and card category. reader() checks the filters and splits the period
 * into ranges, each read on a thread of its own. arrived() adds each batch to the running totals
 * on the window's thread and writes them into the two labels. filled() then copies the running
 * totals into the figures of the totals row, adds that row and the blank one to the model, and
 * records the period for the print title. Any check or read that fails goes through failed(),
 * which blanks that period.
 */
#include "history/frmHmerologio.h"

#include "history/JournalStore.h"
#include "kit/ChildWindow.h"
#include "kit/FormKit.h"
#include "kit/PeriodBoxes.h"
#include "kit/ThreadedFill.h"
#include "platform/DateBox.h"
#include "platform/DatePicker.h"
#include "platform/Fonts.h"
#include "platform/GreekLocale.h"
#include "platform/UiServices.h"
#include "printing/PrintGrid.h"
#include "session/ErrorBox.h"
#include "session/MainMod.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QTreeView>
#include <memory>
#include <utility>

namespace {

const QString DebitCaption = QStringLiteral("Χρέωση: ");
const QString CreditCaption = QStringLiteral("Πίστωση: ");

} // namespace

// The date and amount columns format each cell only when it is drawn; the last lambda gives the
// card code that rowCode() reads back from a row to open its card.
frmHmerologio::frmHmerologio()
    : PeriodListWindow(
          QStringLiteral("frmHmerologio"), QStringLiteral("Ημερολόγιο Κινήσεων"),
          QStringLiteral("lvHmerologio"),
          {{.caption = QStringLiteral("Ημερομηνία"),
            .shown = [](const Row &m) { return GreekLocale::date(m.date()); },
            .widest = FormKit::widestDate()},
           {.caption = QStringLiteral("Επώνυμο"), .shown = ListKit::textAt<Row>(Row::Surname)},
           {.caption = QStringLiteral("Όνομα"), .shown = ListKit::textAt<Row>(Row::FirstName)},
           {.caption = QStringLiteral("Αιτιολογία"), .shown = ListKit::textAt<Row>(Row::Reason)},
           {.caption = QStringLiteral("Χρέωση"),
            .shown = [](const Row &m) { return GreekLocale::amount(m.debit()); },
            .widest = FormKit::widestAmount(),
            .right = true},
           {.caption = QStringLiteral("Πίστωση"),
            .shown = [](const Row &m) { return GreekLocale::amount(m.credit()); },
            .widest = FormKit::widestAmount(),
            .right = true}},
          [](const Row &m) { return m.code(); })
{
    ChildWindow::keepPlace(this,
                           {QStringLiteral("HmerologioLeft"), QStringLiteral("HmerologioTop")});
    view()->setAlternatingRowColors(false);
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
    // The tab order runs from the period's closing date to the reason box, then to the category.
    setTabOrder(period()->toPicker(), m_txtAitia);
    setTabOrder(m_txtAitia, m_combo1);
    // Enter in the reason box refills; a fill still running is stopped and the new one follows it.
    connect(m_txtAitia, &QLineEdit::returnPressed, this, [this] { fill(); });

    const QDate today = ui().today();
    // The default period runs from the first day of the current month to today, so on the fifth of
    // a month the list covers days one to five.
    period()->setPeriod(QDate(today.year(), today.month(), 1), today);
    FillCombo();
}

frmHmerologio::~frmHmerologio() = default;

frmHmerologio *frmHmerologio::bringForward()
{
    return ChildWindow::open<frmHmerologio>([] { return new frmHmerologio; });
}

void frmHmerologio::FillCombo()
{
    m_combo1->clear();
    // The empty first entry stands for no category, since reader() looks up a category only when
    // the combo's text is not empty.
    m_combo1->addItem(QString());
    const auto categories = JournalStore::categories(MainMod::gConn());
    // When the categories cannot be read, the combo keeps only the empty entry, so no category
    // filter can be chosen.
    if (!categories.ok()) {
        ErrorBox::show(ErrorBox::Situation::Read, categories.error);
        return;
    }
    m_combo1->addItems(*categories.value);
}

void frmHmerologio::failed(const QString &detail)
{
    // The two totals keep the captions of the last fill that ended.
    m_shownFrom.clear();
    // A failed fill leaves the print title without a period.
    m_shownTo.clear();
    ErrorBox::show(ErrorBox::situationText(ErrorBox::Situation::Process) +
                       QStringLiteral("\nΕλέγχετε τα πεδία της ημερομηνίας! "),
                   detail);
}

// filled() grows the model by two rows past the rows read. With 10 rows, row 10 is the blank one
// and row 11 holds the totals, in the reason, debit and credit columns.
QString frmHmerologio::extraCell(int row, int column) const
{
    // The blank row, then the totals.
    if (column == 0)
        return QStringLiteral(" ");
    if (row == rows().size())
        return {};
    switch (column) {
    case 3:
        return QStringLiteral("ΣΥΝΟΛΑ");
    case 4:
        return GreekLocale::amount(m_debitShown);
    case 5:
        return GreekLocale::amount(m_creditShown);
    default:
        return {};
    }
}

ThreadedFill::Parts<JournalStore::Movement> frmHmerologio::reader()
{
    // The running totals restart at each fill, even one stopped by a check below; the labels keep
    // their text until arrived() writes it again.
    m_debitTotal = 0;
    m_creditTotal = 0;
    if (!period()->valid()) {
        failed(QStringLiteral("Μη έγκυρη ημερομηνία"));
        return {};
    }
    JournalStore::Filter filter;
    filter.from = period()->from();
    filter.to = period()->to();
    filter.reason = m_txtAitia->text();
    if (const QString category = m_combo1->currentText(); !category.isEmpty()) {
        const auto code = JournalStore::categoryCode(MainMod::gConn(), category);
        // A category the lookup does not find and a failed lookup both stop the fill; only the
        // message differs.
        if (!code.ok() || !code.value) {
            failed(code.ok() ? QStringLiteral("Η κατηγορία δεν υπάρχει") : code.error);
            return {};
        }
        filter.category = *code.value;
    }
    // A long period in parts read at once, each by date; the last part up to its last day as
    // typed, the others up to the next part's first day.
    const auto ranges = PeriodList::ranges(filter.from, filter.to);
    // The card names are read once here, on the window's thread, and captured into every part.
    const auto names = JournalStore::names(MainMod::gConn());
    ThreadedFill::Parts<Row> parts;
    for (qsizetype k = 0; k < ranges.size(); ++k) {
        JournalStore::Filter part = filter;
        part.from = ranges.at(k).first;
        part.to = ranges.at(k).second;
        if (k + 1 < ranges.size())
            part.before = ranges.at(k + 1).first;
        // Each part captures its filter and the names by value, because it runs on a reading
        // thread after reader() has returned.
        parts << [part, names](const QSqlDatabase &db, const ThreadedFill::Each<Row> &each) {
            return JournalStore::eachMovement(db, part, names, each);
        };
    }
    return parts;
}

void frmHmerologio::arrived(const QList<JournalStore::Movement> &rows)
{
    // The totals change with the rows they add up, in the same turn; the totals row comes once
    // the read has ended.
    for (const JournalStore::Movement &m : rows) {
        m_debitTotal += m.debit();
        m_creditTotal += m.credit();
    }
    m_debit->setText(DebitCaption + GreekLocale::amount(m_debitTotal));
    m_credit->setText(CreditCaption + GreekLocale::amount(m_creditTotal));
}

void frmHmerologio::filled(ThreadedFill::Outcome outcome, const QString &error)
{
    // After a failure the totals row keeps the figures of the last fill that ended.
    if (outcome == ThreadedFill::Outcome::Failed) {
        failed(error);
        return;
    }
    // Every outcome other than a failure reaches here, so a stopped fill's partial sums become the
    // totals row's figures.
    m_debitShown = m_debitTotal;
    m_creditShown = m_creditTotal;
    model()->grow(int(rows().size()) + 2);
    m_debit->setText(DebitCaption + GreekLocale::amount(m_debitTotal));
    m_credit->setText(CreditCaption + GreekLocale::amount(m_creditTotal));
    m_shownFrom = period()->fromText();
    m_shownTo = period()->toText();
}

void frmHmerologio::print()
{
    // Titled with the period of the rows on show, whatever the boxes hold now.
    const QString title =
        QStringLiteral("Ημερολόγιο από ") + m_shownFrom + QStringLiteral(" έως ") + m_shownTo;
    PrintGrid::gPrintListViewWithLetterhead(
        *view(), title, [] { PrintGrid::tellDone(QStringLiteral("Η εκτύπωση ολοκληρώθηκε")); });
}
