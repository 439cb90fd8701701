#include "cards/frmAddress.h"

#include "cards/CardAppointmentsPage.h"
#include "cards/CardCustomPage.h"
#include "cards/CardHistoryPage.h"
#include "cards/CardLinksPage.h"
#include "cards/CardMainPage.h"
#include "cards/CardNotesPage.h"
#include "cards/CardPhoto.h"
#include "cards/CardTextsPage.h"
#include "cards/CommandBar.h"
#include "cards/PickerIndexCheck.h"
#include "data/CardFields.h"
#include "data/CustomFields.h"
#include "data/Database.h"
#include "kit/ChildWindow.h"
#include "kit/FormKit.h"
#include "platform/Fonts.h"
#include "platform/Twips.h"
#include "platform/UiServices.h"
#include "printing/CardPrintout.h"
#include "printing/PrintGrid.h"
#include "session/ErrorBox.h"
#include "session/Hooks.h"
#include "session/MDIMain.h"
#include "session/MainMod.h"

#include <QCloseEvent>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QTabBar>

using namespace FormKit;

namespace {

const QStringList kTabs = {QStringLiteral("Βασικά Στοιχεία"), QStringLiteral("Ειδικά Στοιχεία"),
                           QStringLiteral("Ιστορικό"),        QStringLiteral("Σημειώσεις"),
                           QStringLiteral("Κείμενα"),         QStringLiteral("Συνδέσεις"),
                           QStringLiteral("Συναντήσεις")};

} // namespace

frmAddress::frmAddress(MDIMain *main)
    : frmAddress(main, Purpose::Shown)
{
}

frmAddress::frmAddress(MDIMain *main, Purpose purpose)
    : m_main(main)
    , m_warmUp(purpose == Purpose::WarmUp)
{
    setObjectName(QStringLiteral("frmAddress"));
    setWindowTitle(QStringLiteral("Καρτέλα"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(Fonts::font(QStringLiteral("Tahoma"), 8.25));
    setFixedSize(Twips::toPx(11625), Twips::toPx(7860));
    setAutoFillBackground(true);

    buildCommandBar();

    for (int i = 0; i < 3; ++i) {
        // Each heading ends a little before the next begins.
        static constexpr int lefts[] = {480, 4320, 7800};
        static constexpr int widths[] = {3720, 3360, 3600};
        m_label1[static_cast<size_t>(i)] =
            label(this, arrayName("Label1", i), QString(), lefts[i], 1170, widths[i], 315);
        m_label1[static_cast<size_t>(i)]->setFont(
            Fonts::font(QStringLiteral("Tahoma"), 11.25, true));
        // Surname, name and phone as stored: a "<b>" in them is text, not markup.
        m_label1[static_cast<size_t>(i)]->setTextFormat(Qt::PlainText);
    }

    auto *panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setGeometry(Twips::rect(330, 1870, 10930, 5165));
    m_tabStrip = new QTabBar(this);
    m_tabStrip->setObjectName(QStringLiteral("TabStrip1"));
    m_tabStrip->setFont(Fonts::font(QStringLiteral("Tahoma"), 9.75));
    m_tabStrip->setDrawBase(false);
    m_tabStrip->setExpanding(false);
    for (const QString &t : kTabs)
        m_tabStrip->addTab(t);
    m_tabStrip->move(Twips::toPx(330), Twips::toPx(1485));
    m_tabStrip->resize(Twips::toPx(10930), Twips::toPx(1900 - 1485));
    connect(m_tabStrip, &QTabBar::currentChanged, this, [this] { TabStrip1_Click(); });

    const auto nowCode = [this] { return NowCode; };
    m_mainPage = new CardMainPage(this);
    m_customPage = new CardCustomPage(this);
    m_historyPage = new CardHistoryPage(this, nowCode, m_mainPage);
    m_notesPage = new CardNotesPage(this);
    m_textsPage = new CardTextsPage(this);
    m_linksPage = new CardLinksPage(this, nowCode, [this] { ShowCard(true); });
    m_appointmentsPage = new CardAppointmentsPage(this, nowCode, m_mainPage);
    m_pages = {m_mainPage,  m_customPage, m_historyPage,     m_notesPage,
               m_textsPage, m_linksPage,  m_appointmentsPage};
    for (size_t i = 0; i < m_pages.size(); ++i)
        m_pages[i]->setVisible(i == 0);

    m_label4 = label(this, QStringLiteral("Label4"), QString(), 480, 7365, 8500, 285);
    m_label4->setFont(Fonts::font(QStringLiteral("Tahoma"), 9.75, true));
    m_label31 = label(this, QStringLiteral("Label31"), QStringLiteral("[F5] Επικύρωση"), 9120, 7365,
                      1600, 285);
    m_label31->setStyleSheet(QStringLiteral("color: #c00000;"));
    m_label31->hide();

    buildTabOrder();

    if (m_main)
        m_main->addChild(this);
    // After the window has its place: F5 is a key of the window it lives in.
    buildFieldBehaviour();
    if (m_warmUp) {
        // The fields as a cleared card shows them, and the headers with a text, so that their
        // font is drawn too; nothing is read.
        ClearCard();
        lockFields(true);
        for (QLabel *l : m_label1)
            l->setText(windowTitle());
        return;
    }
    ChildWindow::keepPlace(this,
                           {QStringLiteral("AddressLeft"), QStringLiteral("AddressTop"), 0, 0});
    // A card added or edited with a field changed is asked about before the window goes.
    ChildWindow::askBeforeClosing(
        this, [this] { return typedChanges(); },
        [this] {
            CardSave();
            return !m_onAdd && !m_onEdit;
        });
    load();
}

frmAddress::~frmAddress()
{
    if (!m_warmUp)
        MainMod::gCardOpen = false;
}

frmAddress *frmAddress::instance()
{
    return ChildWindow::find<frmAddress>();
}

frmAddress *frmAddress::showWindow()
{
    return ChildWindow::open<frmAddress>([] { return new frmAddress(MDIMain::instance()); });
}

void frmAddress::warmUp()
{
    if (instance())
        return;
    // A window of its own that is never shown: drawn into a picture, it polishes its controls,
    // loads its fonts and pictures and fills the style's caches as its first paint would.
    frmAddress unseen(nullptr, Purpose::WarmUp);
    QImage picture(unseen.size(), QImage::Format_RGB32);
    unseen.render(&picture);
}

void frmAddress::registerCommands()
{
    Hooks::command.set(QStringLiteral("mnuCards"), [](MDIMain &) { showWindow(); });
    Hooks::checkPickerIndexes.set([] { PickerIndexCheck::start(); });
    Hooks::warmUp.set([] { warmUp(); });
    Hooks::showCardInWindow.set([](qint64 code, bool edit) { showPicked(code, edit); });
    Hooks::refillCardLists.set([] {
        if (frmAddress *w = instance())
            w->FillCombo();
    });
    Hooks::refillCardAppointments.set([] {
        if (frmAddress *w = instance())
            w->FillListAppoiment();
    });
    Hooks::cardWorkPending.set([] {
        const frmAddress *w = instance();
        return w && (w->OnAdd() || w->OnEdit());
    });
    registerLedgerCommands();
}

void frmAddress::showPicked(qint64 code, bool edit, QWidget *replaced)
{
    // A card being typed is not dropped unasked.
    if (frmAddress *open = instance(); open && !open->mayLeaveTypedCard())
        return;
    if (replaced)
        ChildWindow::close(replaced);
    frmAddress *w = showWindow();
    if (!w)
        return;
    w->FindUnLock();
    w->GoToRec(code);
    w->selectTab(0);
    if (edit)
        w->CardEdit();
}

// ---- building ---------------------------------------------------------------------------

void frmAddress::buildCommandBar()
{
    m_commandBar = CommandBar::build(this);
    if (!MainMod::gReadOnly.isEmpty()) {
        for (int k : {5, 6, 7})
            m_commandBar->setTip(k, MainMod::gReadOnly);
    }
    connect(m_commandBar, &CommandBar::clicked, this, [this](int k) {
        // The exit label runs command 12; the print label has no command number.
        if (k == 11)
            RunCommand(12);
        else if (k == 12)
            lblPrint_Click();
        else
            RunCommand(k);
    });
}

void frmAddress::buildTabOrder()
{
    QList<QWidget *> order = m_mainPage->tabOrderFields();
    order << m_tabStrip << m_mainPage->tabOrderButtons() << m_customPage->tabOrder()
          << m_historyPage->tabOrder() << m_notesPage->tabOrder() << m_linksPage->tabOrder()
          << m_appointmentsPage->tabOrder() << m_textsPage->tabOrder();
    // The picture labels and the strip behind them take no focus.
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

// ---- load and unload ----------------------------------------------------------------------

void frmAddress::load()
{
    m_historyPage->startPeriod();

    MainMod::gCardOpen = true;
    NowCode = 0;
    FillCombo();

    // The first card shows at once; the list of every card in surname order, when it is longer
    // than its first codes, is read behind it on a reading thread, and the place line follows
    // once it is in.
    constexpr int FirstCodes = 64;
    auto first = CardStore::firstBrowseCodes(MainMod::gConn(), FirstCodes);
    if (!first.ok())
        ErrorBox::show(ErrorBox::Situation::Read, first.error);
    std::vector<qint64> codes = first.value.value_or(std::vector<qint64>{});
    // The first card is the first code read: asking the list for it would wait for the rest.
    const qint64 firstCode = codes.empty() ? 0 : codes.front();
    if (codes.size() < size_t(FirstCodes))
        rsCards.reset(std::move(codes));
    else
        rsCards.readBehind(Database::fileOf(MainMod::gConn()), std::move(codes),
                           CardStore::browseCodes, [window = QPointer<frmAddress>(this)] {
                               if (!window)
                                   return;
                               if (const QString error = window->rsCards.takeError();
                                   !error.isEmpty())
                                   ErrorBox::show(ErrorBox::Situation::Read, error);
                               window->writePositionLine();
                           });

    applyCustomFields();
    ClearCard();
    lockFields(true);

    if (firstCode != 0) {
        NowCode = firstCode;
        ShowCard(true);
    }
}

void frmAddress::applyCustomFields()
{
    const auto read = CustomFields::stored(MainMod::gConn());
    if (!read.ok())
        ErrorBox::show(ErrorBox::Situation::Read, read.error);
    // A missing row shows no user-defined field, as a freshly emptied file does.
    const CustomFields::Record defs = read.value.value_or(CustomFields::Record{});
    m_customPage->applyDefinitions(defs);
    m_textsPage->applyDefinitions(defs);
}

bool frmAddress::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate)
        MainMod::gCardOpen = true;
    return QWidget::event(e);
}

void frmAddress::closeEvent(QCloseEvent *e)
{
    MainMod::gCardOpen = false;
    if (!ChildWindow::frame(this)->isMinimized())
        m_linksPage->saveColumnWidths();
    rsCards.clear();
    e->accept();
}

// ---- list fields --------------------------------------------------------------------------

void frmAddress::FillCombo()
{
    // A refill asked by the category or value-list editor keeps what the card on show holds.
    if (m_mainPage->fillLists())
        m_customPage->fillLists();
}

// ---- showing a card -----------------------------------------------------------------------

QWidget *frmAddress::field(const QString &column) const
{
    for (CardPage *p : m_pages) {
        if (QWidget *w = p->control(column))
            return w;
    }
    return nullptr;
}

void frmAddress::ClearCard()
{
    for (CardPage *p : m_pages)
        p->clear();
    for (QLabel *l : m_label1)
        cutToFit(l, QString());
    whitenFields();
    m_commandBar->hideAll();
    if (MainMod::restrictedUser() || !MainMod::gReadOnly.isEmpty()) {
        for (int k : {5, 6, 7})
            m_commandBar->setEnabled(k, false);
    }
}

void frmAddress::showHeader()
{
    // A long name is cut where the next heading begins, and shown whole in its tool tip.
    cutToFit(m_label1[1], m_mainPage->shownText(Cards::FirstName));
    cutToFit(m_label1[0], m_mainPage->shownText(Cards::Surname));
    cutToFit(m_label1[2], m_mainPage->shownText(Cards::Phone1));
}

void frmAddress::ShowCard(bool Picture)
{
    // A card shown while one is being added or edited (a pick in the search picker, a list
    // window) ends that add or edit, so a later save cannot write over the card shown.
    if (m_onAdd || m_onEdit)
        leaveEditing();
    m_shown.clear();
    // A card that cannot be shown leaves the window cleared; one that can is shown over the
    // last, so that only the fields that change are repainted.

    auto read = CardStore::card(MainMod::gConn(), NowCode);
    if (!read.ok()) {
        ClearCard();
        ErrorBox::show(ErrorBox::Situation::Read, read.error);
        return;
    }
    if (!read.value) {
        ui().beep();
        if (!showInPlaceOfGone(NowCode))
            ClearCard();
        return;
    }
    CardStore::Card &card = *read.value;
    m_shown = CardEditor::savedOf(card.row);
    const auto category = CardStore::categoryDescription(MainMod::gConn(), card.fields.category);
    if (!category.ok()) {
        ClearCard();
        ErrorBox::show(ErrorBox::Situation::Read, category.error);
        return;
    }
    card.categoryDescription = category.value.value_or(QString());
    NowCode = card.fields.code;
    whitenFields();
    m_commandBar->hideLit();
    for (CardPage *p : m_pages)
        p->load(card);
    m_shownForm = typedForm();
    if (Picture)
        m_notesPage->showPhoto();
    else
        m_notesPage->hidePhoto();

    viewToolbar();
    showHeader();
    lockFields(true);
    writePositionLine();
    m_textsPage->showText(0);
}

bool frmAddress::showInPlaceOfGone(qint64 code)
{
    if (!rsCards.find(code))
        return false;
    rsCards.removeCurrent();
    if (rsCards.isEmpty()) {
        showNoCard();
        return true;
    }
    if (!rsCards.hasCurrent())
        rsCards.moveLast();
    NowCode = rsCards.currentCode();
    ShowCard(true);
    return true;
}

void frmAddress::writePositionLine()
{
    // The list is still read behind the first card: its place follows once it is in.
    if (rsCards.reading()) {
        m_label4->setText(QStringLiteral("Εμφάνιση Καρτέλας"));
        return;
    }
    // The card on show is kept as the current row, also when a caller did not move the
    // list; a card added by another window since the list was read brings the list up to date.
    const qint64 code = NowCode;
    if (rsCards.currentCode() != code && !rsCards.find(code)) {
        const auto codes = CardStore::browseCodes(MainMod::gConn());
        if (codes.ok()) {
            rsCards.reset(*codes.value);
            rsCards.find(code);
        }
    }
    if (!rsCards.hasCurrent()) {
        m_label4->setText(QStringLiteral("Εμφάνιση Καρτέλας"));
        return;
    }
    m_label4->setText(
        QStringLiteral("Εμφάνιση Καρτέλας (%1/%2)").arg(rsCards.position()).arg(rsCards.count()));
}

void frmAddress::placeInList(qint64 code)
{
    // Only the saved card moves: its place is found by halving, one comparison a step,
    // rather than by reading every code again.
    rsCards.remove(code);
    int low = 0;
    int high = rsCards.count();
    while (low < high) {
        const int mid = (low + high) / 2;
        const auto before =
            CardStore::browsesBefore(MainMod::gConn(), rsCards.codeAt(mid + 1), code);
        if (!before.ok() || !before.value) {
            // A card gone meanwhile (or a failed read): the list is read again.
            const auto codes = CardStore::browseCodes(MainMod::gConn());
            if (codes.ok()) {
                rsCards.reset(*codes.value);
                rsCards.find(code);
            }
            return;
        }
        if (*before.value)
            low = mid + 1;
        else
            high = mid;
    }
    rsCards.insert(low + 1, code);
}

void frmAddress::GoToRec(qint64 code)
{
    if (!rsCards.find(code)) {
        // Added by another window after the list was read: read the list again.
        const auto codes = CardStore::browseCodes(MainMod::gConn());
        if (!codes.ok()) {
            ErrorBox::show(ErrorBox::Situation::Read, codes.error);
            return;
        }
        rsCards.reset(*codes.value);
        if (!rsCards.find(code)) {
            // Deleted since the calling list was filled: the card on show stays current.
            rsCards.find(NowCode);
            ui().beep();
            return;
        }
    }
    NowCode = rsCards.currentCode();
    ShowCard(true);
}

void frmAddress::CardNext()
{
    if (rsCards.isEmpty())
        return;
    if (rsCards.position() >= rsCards.count()) {
        ui().beep();
        return;
    }
    rsCards.moveNext();
    NowCode = rsCards.currentCode();
    ShowCard(true);
}

void frmAddress::CardPrevious()
{
    if (rsCards.isEmpty())
        return;
    if (rsCards.position() <= 1 || rsCards.pastEnd()) {
        ui().beep();
        return;
    }
    rsCards.movePrevious();
    NowCode = rsCards.currentCode();
    ShowCard(true);
}

void frmAddress::FindUnLock()
{
    m_mainPage->findUnlock();
    field(Cards::Notes)->setVisible(true);
    m_tabStrip->setEnabled(true);
}

// ---- the card's lists ---------------------------------------------------------------------

void frmAddress::FillListAppoiment()
{
    m_appointmentsPage->fill();
}

// ---- pages and commands -------------------------------------------------------------------

void frmAddress::selectTab(int index)
{
    if (m_tabStrip->currentIndex() == index)
        TabStrip1_Click();
    else
        m_tabStrip->setCurrentIndex(index);
}

void frmAddress::TabStrip1_Click()
{
    const QString caption = m_tabStrip->tabText(m_tabStrip->currentIndex());
    for (int i = 0; i < 7; ++i)
        m_pages[static_cast<size_t>(i)]->setVisible(kTabs[i] == caption);
}

// ---- printing -----------------------------------------------------------------------------

bool frmAddress::gPrintKartela(const QString &heading)
{
    // The main lines as the field table orders them, with what their controls show.
    CardPrintout::Card card;
    for (const CardFields::Field *f : CardFields::printed()) {
        if (f)
            card.mainLines.append({f->printLabel, m_mainPage->shownText(f->column)});
    }
    card.customFields = m_customPage->printed();
    card.hasPhoto = m_notesPage->hasPhoto();
    if (card.hasPhoto)
        card.photo = CardPhoto::image(m_notesPage->photo());
    card.notes = m_notesPage->shownText(Cards::Notes);
    return CardPrintout::gPrintKartela(heading, card);
}

void frmAddress::lblPrint_Click()
{
    if (gPrintKartela(QStringLiteral("ΣΤΟΙΧΕΙΑ ΚΑΡΤΕΛΑΣ")))
        PrintGrid::tellDone(QStringLiteral("Η εκτύπωση της καρτέλας ολοκληρώθηκε !"));
}

void frmAddress::RunCommand(int command)
{
    switch (command) {
    case 1:
        CardPrevious();
        break;
    case 2:
        CardFind();
        break;
    case 3:
        CardNext();
        break;
    case 5:
        CardAddNew();
        break;
    case 6:
        CardEdit();
        break;
    case 7:
        CardDelete();
        break;
    case 9:
        CardSave();
        break;
    case 10:
        CardCancel();
        break;
    case 12:
        ChildWindow::close(this);
        break;
    default:
        break;
    }
}
