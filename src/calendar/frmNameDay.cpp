/*
 * Shows the names celebrating on the day the window opened and the cards celebrating that day,
 * both read in one threaded fill. The constructor builds the layout and queues FillLists on a
 * zero-delay timer. FillLists starts m_fill, which was built with load as its work. load runs a
 * single reader that sends the names first and then the cards through the same callback, and sorts
 * each arrived variant into its own list. closeEvent refuses to close while the fill cannot stop
 * yet, and otherwise saves the column widths and the start-up choice.
 */
#include "calendar/frmNameDay.h"

#include "calendar/NameDayStore.h"
#include "kit/ChildWindow.h"
#include "kit/FormKit.h"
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
#include <QTreeView>
#include <variant>

using namespace FormKit;

namespace {

const QString Options = QStringLiteral("Options");
const QString StartKey = QStringLiteral("frmNameDayStart");

using Card = NameDayStore::Card;

// A single column whose cell is the name string itself, with no field to read.
ListKit::Columns<QString> nameColumns()
{
    return {{.caption = QStringLiteral("Όνομα"),
             .shown = [](const QString &name) { return name; },
             .twips = 8000}};
}

// Four columns, each showing one text field of the card.
ListKit::Columns<Card> cardColumns()
{
    return {{.caption = QStringLiteral("Επώνυμο"), .text = &Card::surname, .twips = 2000},
            {.caption = QStringLiteral("Όνομα"), .text = &Card::firstName, .twips = 2000},
            {.caption = QStringLiteral("Τηλέφωνο"), .text = &Card::phone, .twips = 2000},
            {.caption = QStringLiteral("Κινητό"), .text = &Card::mobile, .twips = 2000}};
}

// A row of one of the window's two lists: a name, or a card; both are read in one fill.
using Row = std::variant<QString, Card>;

} // namespace

// The day is taken once, here, so the title and every fill keep this day for as long as the window
// stays open.
frmNameDay::frmNameDay()
    : m_day(ui().today())
    , m_names(nameColumns(), QStringLiteral("lvNameDay1"))
    , m_cards(cardColumns(), QStringLiteral("lvNameDay2"), [](const Card &c) { return c.code; })
    , m_fill(this, [this] { load(); })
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
    const FormKit::ListLook grid{.lines = FormKit::ListLook::Lines::Grid};
    m_names.make(this, QStringLiteral("ListView1"), 285, 525, 8600, 1600, grid);
    label(this, QStringLiteral("Label4"), QStringLiteral("Γιορτάζουν οι επαφές:"), heading, 480,
          2240, 3975);
    m_cards.make(this, QStringLiteral("ListView2"), 285, 2640, 8595, 1420, grid);
    m_check = place(new QCheckBox(this), QStringLiteral("Check1"), 360, 4240, 255, 255);
    m_check->setStyleSheet(QStringLiteral("QCheckBox#Check1 { background: #FFFFC0; }"));
    // When the setting is absent the default of 1 checks the box; any stored value other than 1
    // leaves it unchecked.
    m_check->setChecked(Settings::getInt(Options, StartKey, 1) == 1);
    label(this, QStringLiteral("Label8"),
          QStringLiteral("Να εμφανίζετε στην εκκίνηση του προγράμματος"), 720, 4260, 4575);

    connect(m_cards.view(), &QTreeView::doubleClicked, this, [this](const QModelIndex &index) {
        // Nothing opens for an index that maps to no card, or for a card whose code is 0.
        if (const Card *c = m_cards.at(index); c && c->code != 0)
            Hooks::showCardInWindow(c->code, false);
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
    m_fill.fill();
}

void frmNameDay::load()
{
    // Both lists are emptied before the read, so a refill replaces the earlier rows instead of
    // adding to them.
    m_names.release();
    m_cards.release();
    QString error;
    const auto outcome = m_fill.read<Row>(
        {[day = m_day](const QSqlDatabase &db, const ThreadedFill::Each<Row> &each) {
            const auto names = NameDayStore::names(db, day);
            // If the names cannot be read, the reader fails with that error and the card query
            // never runs.
            if (!names.ok())
                return Store::failure<Store::Done>(names.error);
            // A false answer from each means stop: the reader then returns success at once and
            // skips the card query.
            for (const QString &n : *names.value)
                if (!each(Row(n)))
                    return Store::success(Store::Done{});
            const auto cards = NameDayStore::cards(db, day);
            if (!cards.ok())
                return Store::failure<Store::Done>(cards.error);
            // Here a refusal only ends the card loop, which leads to the same success.
            for (const Card &c : *cards.value)
                if (!each(Row(c)))
                    break;
            return Store::success(Store::Done{});
        }},
        // Each list takes its own rows as records; a cell's text is made when it shows.
        [this](QList<QList<Row>> &&arrived) {
            QList<QString> names;
            QList<Card> cards;
            // The rows arrive in batches, and any batch may mix names and cards, so each row is
            // sorted by the alternative it holds.
            for (QList<Row> &rows : arrived) {
                for (Row &row : rows) {
                    if (auto *n = std::get_if<QString>(&row))
                        names << std::move(*n);
                    else
                        cards << std::get<Card>(std::move(row));
                }
            }
            m_names.append({std::move(names)});
            m_cards.append({std::move(cards)});
        },
        &error);
    // Only a failed fill gives a message; any other outcome shows whatever rows arrived, without a
    // word.
    if (outcome == ThreadedFill::Outcome::Failed)
        ErrorBox::show(ErrorBox::Situation::Read, error);
}

void frmNameDay::closeEvent(QCloseEvent *event)
{
    // Never closed under a running fill: it stops, and the window closes once it has.
    if (!m_fill.mayClose()) {
        event->ignore();
        return;
    }
    m_names.saveWidths();
    m_cards.saveWidths();
    // Stored as 1 or 0, which matches the test the constructor makes when it reads the value back.
    Settings::set(Options, StartKey, m_check->isChecked() ? 1 : 0);
    QWidget::closeEvent(event);
}
