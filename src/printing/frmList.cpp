#include "printing/frmList.h"

#include "data/Database.h"
#include "data/EngineHandle.h"
#include "kit/ChildWindow.h"
#include "kit/FormKit.h"
#include "kit/ThreadedFill.h"
#include "platform/Fonts.h"
#include "platform/Settings.h"
#include "platform/Twips.h"
#include "printing/frmLabels.h"
#include "printing/frmPrint.h"
#include "session/ErrorBox.h"
#include "session/Hooks.h"
#include "session/MainMod.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSqlDatabase>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <utility>

namespace {

const QString Section = QStringLiteral("QueryList");
const QString HandOver = QStringLiteral("PrintList");
const QString WidthsSection = QStringLiteral("lvList");
const QString All = QStringLiteral("ΟΛΕΣ");
} // namespace

frmList::frmList()
    : BigListWindow(ContactsStore::columns(), WidthsSection,
                    [](const ContactsStore::Contact &c) { return c.code; })
{
    setObjectName(QStringLiteral("frmList"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Εμφάνιση Εγγραφών Καρτέλας"));
    setFixedSize(Twips::rect(0, 0, 11505, 7500).size());
    ChildWindow::keepPlace(this, {QStringLiteral("ListLeft"), QStringLiteral("ListTop")});

    auto *bar = FormKit::place(new QToolBar(this), QStringLiteral("Toolbar1"), 480, 180, 4575, 630);
    static const char *captions[3] = {"ΚΑΤΗΓΟΡΙΑ", "ΠΟΛΗ", "ΠΕΡΙΟΧΗ"};
    static const char *tips[3] = {"Επιλογή σε σχέση με τη κατηγορία", "Επιλογή σε σχέση με τη πόλη",
                                  "Επιλογή σε σχέση με τη περιοχή"};
    for (int k = 0; k < 3; ++k) {
        auto *b = new QToolButton(bar);
        b->setObjectName(QString::fromUtf8(captions[k]));
        b->setText(QString::fromUtf8(captions[k]));
        b->setToolTip(QString::fromUtf8(tips[k]));
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        // Only the arrow opens the menu; the button itself does nothing.
        b->setPopupMode(QToolButton::MenuButtonPopup);
        m_menus[k] = new QMenu(b);
        b->setMenu(m_menus[k]);
        bar->addWidget(b);
        m_buttons[k] = b;
    }

    static const char *labelTips[4] = {"Εμφάνιση Όλων των εγγραφών και Μηδενισμός επιλογής",
                                       "Εκτύπωση Εττικετών", "Εκτύπωση Λίστας", "Έξοδος"};
    static const QStyle::StandardPixmap icons[4] = {
        QStyle::SP_BrowserReload, QStyle::SP_FileDialogContentsView,
        QStyle::SP_FileDialogDetailedView, QStyle::SP_DialogCloseButton};
    static const int lefts[4] = {7280, 8340, 9420, 10480};
    QToolButton *labels[4] = {};
    for (int k = 0; k < 4; ++k) {
        auto *b = FormKit::place(new QToolButton(this), FormKit::arrayName("lblClick", k), lefts[k],
                                 280, 735, 615);
        b->setAutoRaise(true);
        b->setIcon(style()->standardIcon(icons[k]));
        b->setIconSize(b->size() - QSize(8, 8));
        b->setToolTip(QString::fromUtf8(labelTips[k]));
        FormKit::reachedByKeys(b);
        labels[k] = b;
    }
    connect(labels[0], &QToolButton::clicked, this, &frmList::clearFilters);
    connect(labels[1], &QToolButton::clicked, this, &frmList::handOverToLabels);
    connect(labels[2], &QToolButton::clicked, this, [this] {
        // Clicked while the list still fills: the whole list prints once read.
        if (fillGuard().filling())
            m_lblShow->setText(QStringLiteral(
                " Η εκτύπωση θα ανοίξει μόλις διαβαστεί όλη η λίστα ... Παρακαλώ περιμένετε ..."));
        whenFilled([this] { frmPrint::PrintGrid(QStringLiteral("Λίστα επαφών"), *view()); });
    });
    connect(labels[3], &QToolButton::clicked, this, [this] { ChildWindow::close(this); });

    makeList(QStringLiteral("ListView1"), 360, 1260, 10890, 5460,
             {.lines = FormKit::ListLook::Lines::Grid, .box = true});
    connect(view(), &QTreeView::doubleClicked, this, [this] { openCard(); });

    m_lblShow = FormKit::label(this, QStringLiteral("lblShow"), QString(),
                               Fonts::font(QStringLiteral("Tahoma"), 8.25, true), 360, 6960, 10935,
                               300, FormKit::Fit::Keep);
    m_lblShow->setTextFormat(Qt::PlainText);
    m_lblShow->setAutoFillBackground(true);
    m_lblShow->setStyleSheet(QStringLiteral("background: #FFFF00;"));

    m_command1 = FormKit::button(this, QStringLiteral("Command1"),
                                 QStringLiteral("Διακοπή Διαδικασίας"), 9240, 6880, 2175, 405);
    m_command1->setFont(Fonts::font(QStringLiteral("Tahoma"), 9));
    m_command1->setStyleSheet(QStringLiteral("background: #FF80FF;"));
    m_command1->setToolTip(QStringLiteral("Πιέστε για διαποπή της επεξεργασίας της λίστας!"));
    m_command1->hide();
    connect(m_command1, &QPushButton::clicked, this, [this] {
        fillGuard().stop();
        m_filled = true;
        m_command1->hide();
    });

    // A stored filter is only ever a value; what this window could not have written is dropped
    // (and so cleared at unload).
    m_filter.category =
        ContactsStore::checkedCategory(Settings::get(Section, QStringLiteral("SqlWhr1"), {}));
    m_filter.city = Settings::get(Section, QStringLiteral("SqlWhr3"), {});
    m_filter.area = Settings::get(Section, QStringLiteral("SqlWhr4"), {});
    m_filter.order = ContactsStore::checkedOrder(
        Settings::get(Section, QStringLiteral("SqlOrdr"), QStringLiteral("ονομα")));
    loadCategoryMenu();
}

frmList::~frmList()
{
    takeMenus();
}

frmList *frmList::bringForward()
{
    return ChildWindow::open<frmList>([] { return new frmList; });
}

void frmList::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_filled)
        return;
    m_filled = true;
    QTimer::singleShot(0, this, &frmList::FillList);
}

void frmList::closeEvent(QCloseEvent *event)
{
    // Closed only once no fill runs (the widths are kept then), and then the filter with them.
    BigListWindow::closeEvent(event);
    if (event->isAccepted())
        saveFilter();
}

void frmList::saveFilter()
{
    Settings::set(Section, QStringLiteral("SqlWhr1"), m_filter.category);
    Settings::set(Section, QStringLiteral("SqlWhr2"), QString());
    Settings::set(Section, QStringLiteral("SqlWhr3"), m_filter.city);
    Settings::set(Section, QStringLiteral("SqlWhr4"), m_filter.area);
    Settings::set(Section, QStringLiteral("SqlOrdr"), m_filter.order);
}

void frmList::loadCategoryMenu()
{
    QMenu *menu = m_menus[0];
    menu->clear();
    menu->addAction(All, this, [this] { chooseCategory(0, All); });
    const auto rows = ContactsStore::categories(MainMod::gConn());
    if (!rows.ok()) {
        ErrorBox::show(ErrorBox::Situation::Process, rows.error);
        return;
    }
    int index = 1;
    for (const ContactsStore::Category &c : *rows.value) {
        const QString text = c.description;
        menu->addAction(text, this, [this, index, text] { chooseCategory(index, text); });
        ++index;
    }
}

void frmList::rebuildMenu(QMenu *menu, const QStringList &values,
                          QString ContactsStore::Filter::*field)
{
    // Rebuilt only when the values changed: a few thousand entries cost more than the read.
    if (menu->property("values").toStringList() == values && !menu->isEmpty())
        return;
    menu->setProperty("values", values);
    menu->clear();
    menu->addAction(All, this, [this, field] {
        m_filter.*field = QString();
        FillList();
    });
    for (const QString &v : values)
        menu->addAction(v, this, [this, field, v] {
            // The entry of a Null value is empty and so clears the filter as well.
            m_filter.*field = v;
            FillList();
        });
}

void frmList::chooseCategory(int index, const QString &text)
{
    if (index == 0) {
        m_filter.category.clear();
    } else {
        const auto code = ContactsStore::categoryCode(MainMod::gConn(), text);
        if (!code.ok()) {
            ErrorBox::show(ErrorBox::Situation::Process, code.error);
            return;
        }
        // A category deleted since the menu was built lists all categories.
        m_filter.category = code.value ? QString::number(*code.value) : QString();
    }
    FillList();
}

void frmList::clearFilters()
{
    m_filter.category.clear();
    m_filter.city.clear();
    m_filter.area.clear();
    FillList();
}

void frmList::sortBy(int column)
{
    if (column < 0 || column >= columns().size())
        return;
    m_filter.order = columns().at(column).sort;
    FillList();
}

void frmList::openCard()
{
    const QModelIndex index = view()->currentIndex();
    if (model()->rowCount() == 0 || !index.isValid())
        return;
    Hooks::showCardInWindow(rowCode(index), false);
}

void frmList::handOverToLabels()
{
    Settings::set(HandOver, QStringLiteral("SqlWhr1"), m_filter.category);
    Settings::set(HandOver, QStringLiteral("SqlWhr2"), QString());
    Settings::set(HandOver, QStringLiteral("SqlWhr3"), m_filter.city);
    Settings::set(HandOver, QStringLiteral("SqlWhr4"), m_filter.area);
    Settings::set(HandOver, QStringLiteral("SqlOrdr"), m_filter.order);
    // Kept in the settings as the list's last hand-over; the window is handed the filter itself,
    // so another copy's list on the same settings file never changes what it prints.
    frmLabels::bringForwardForList(m_filter);
    ChildWindow::close(this);
}

QString frmList::statusText(bool complete, const QString &lastCategory) const
{
    return (complete ? QStringLiteral("  Εμφάνιση όλων των επαφών που η ΚΑΤΗΓΟΡΙΑ=")
                     : QStringLiteral("  ΗΜΙΤΕΛΗΣ Εμφάνιση επαφών που η ΚΑΤΗΓΟΡΙΑ=")) +
           (m_filter.category.isEmpty() ? All : lastCategory) + QStringLiteral(" , και η ΠΟΛΗ=") +
           (m_filter.city.isEmpty() ? All : m_filter.city) + QStringLiteral(" και η ΠΕΡΙΟΧΗ=") +
           (m_filter.area.isEmpty() ? All : m_filter.area);
}

void frmList::FillList()
{
    fill();
}

ThreadedFill::Parts<ContactsStore::Contact> frmList::reader()
{
    m_command1->show();
    // Shown at the fill's first turn of the events, where a stop asked meanwhile is heard too.
    m_lblShow->setText(QStringLiteral(" Επεξεργασία των αρχείων !!! Παρακαλώ περιμένετε ..."));

    // The city and area menus are read beside the rows, on a reading thread of their own: the
    // rows' read never waits for them, nor they for it (two walks of their indexes, over well
    // before the rows).
    takeMenus();
    auto menus = std::make_shared<MenusRead>();
    m_menusRead = menus;
    m_menuReader =
        ThreadedFill::takeReader(Database::fileOf(Database::main()), "the contacts list's menus");
    m_menuReader->start([menus](const QSqlDatabase &own, const QString &openError) {
        if (!openError.isEmpty()) {
            menus->error = openError;
            return;
        }
        const auto cities = ContactsStore::cities(own);
        const auto areas = ContactsStore::areas(own);
        if (cities.ok() && areas.ok())
            *menus = {true, *cities.value, *areas.value, {}};
        else
            menus->error = !cities.ok() ? cities.error : areas.error;
    });
    // A long list is read in two runs of its sort column at once, each on a reader of its own,
    // once its pages are at hand (soon after start-up): a run's cards lie all over the file, so a
    // fill before then reads nearly every page of the cards for the first time in the process,
    // and two readers doing so at once kept the first screenful from the screen for longer. The
    // cut is a few steps along an index on the window's own connection, which never waits for
    // another copy's write: a list it could not cut is read whole, and its readers wait.
    QList<ContactsStore::Run> cut{ContactsStore::Run{}};
    if (ThreadedFill::pagesAtHand<ContactsStore::Contact>(Database::fileOf(Database::main()))) {
        const Database::ShortWait noWait(MainMod::gConn(), 0);
        if (const auto runs = ContactsStore::runs(MainMod::gConn(), m_filter, {0.5}); runs.ok())
            cut = *runs.value;
    }
    ThreadedFill::Parts<ContactsStore::Contact> parts;
    for (const ContactsStore::Run &run : std::as_const(cut))
        parts << [filter = m_filter, run](const QSqlDatabase &own,
                                          const ThreadedFill::Each<ContactsStore::Contact> &each) {
            return ContactsStore::eachContact(own, filter, run, each);
        };
    return parts;
}

void frmList::takeMenus()
{
    if (!m_menuReader)
        return;
    m_menuReader->finish();
    ThreadedFill::giveBack(std::move(m_menuReader));
}

void frmList::filled(ThreadedFill::Outcome outcome, const QString &error)
{
    takeMenus();
    if (m_menusRead && m_menusRead->read && outcome != ThreadedFill::Outcome::Failed) {
        rebuildMenu(m_menus[1], m_menusRead->cities, &ContactsStore::Filter::city);
        rebuildMenu(m_menus[2], m_menusRead->areas, &ContactsStore::Filter::area);
    }
    const QString menusError = m_menusRead ? m_menusRead->error : QString();
    m_menusRead.reset();
    if (outcome == ThreadedFill::Outcome::Failed)
        ErrorBox::show(ErrorBox::Situation::Process, error);
    else if (!menusError.isEmpty())
        ErrorBox::show(ErrorBox::Situation::Process, menusError);
    const QString lastCategory =
        rows().isEmpty() ? QString() : rows().constLast().text(ContactsStore::CategoryColumn);
    m_lblShow->setText(statusText(outcome != ThreadedFill::Outcome::Stopped, lastCategory));
    m_command1->hide();
}
