/*
 * A dialog that lists the cards matching a search text and hands the one the user picks to the
 * opener's callback. Show either raises the one open dialog with a new opener, or creates it under
 * the main window, modal or not, deleted on close. The text lives in MainMod::gFindText: the
 * constructor searches at once if it is set, Enter in the box sets it and searches, and done
 * clears it and stores the column widths. A search with no match beeps and sets m_notFound, so the
 * next activation reports it and closes the dialog.
 */
#include "cards/frmFind.h"

#include "cards/FindCards.h"
#include "cards/FoundCardsModel.h"
#include "kit/ChildWindow.h"
#include "kit/FitText.h"
#include "kit/FormKit.h"
#include "platform/Fonts.h"
#include "platform/Settings.h"
#include "platform/SystemMessage.h"
#include "platform/Twips.h"
#include "platform/UiServices.h"
#include "session/Hooks.h"
#include "session/MDIMain.h"
#include "session/MainMod.h"

#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

namespace {

const QString Section = QStringLiteral("lvFind");
const QStringList WidthKeys{QStringLiteral("Name"), QStringLiteral("Code"),
                            QStringLiteral("ΕΤΑΙΡΙΑ"), QStringLiteral("TelJob"),
                            QStringLiteral("TelGym")};

bool isEnter(const QKeyEvent *k)
{
    return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
}

} // namespace

frmFind *frmFind::instance()
{
    return ChildWindow::find<frmFind>();
}

void frmFind::Show(Opener opener)
{
    // The open dialog keeps its list and text; only the opener changes, so the next pick goes to
    // the newest caller. It is not moved, because place runs only in the constructor.
    if (frmFind *open = instance()) {
        open->m_opener = std::move(opener);
        ChildWindow::raise(open);
        return;
    }
    // modal is read before opener is moved into the constructor, which leaves opener emptied.
    const bool modal = opener.modal;
    auto *w = new frmFind(std::move(opener), MDIMain::instance());
    w->setAttribute(Qt::WA_DeleteOnClose);
    if (modal)
        w->exec();
    else
        w->show();
}

// With no opener window, place leaves the default position, and with no picked callback a pick
// only closes the dialog.
frmFind::frmFind()
    : frmFind(Opener{})
{
}

frmFind::frmFind(Opener opener, QWidget *parent)
    : QDialog(parent)
    , m_opener(std::move(opener))
{
    setObjectName(QStringLiteral("frmFind"));
    setWindowTitle(QStringLiteral("Έξυπνη Εύρεση"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(Twips::toPx(6960), Twips::toPx(4755));
    const QFont bold = Fonts::font(QStringLiteral("Tahoma"), 9, true);
    setFont(bold);

    auto *top = new QFrame(this);
    top->setObjectName(QStringLiteral("Frame1"));
    top->setGeometry(Twips::rect(0, 0, 6960, 480));
    top->setStyleSheet(QStringLiteral("QFrame#Frame1 { background: #FF8000; }"));

    auto *label = new QLabel(QStringLiteral(" Αναζήτηση για"), top);
    label->setObjectName(QStringLiteral("Label1_0"));
    label->setGeometry(Twips::rect(0, 150, 1545, 255));

    m_text = new QLineEdit(top);
    m_text->setObjectName(QStringLiteral("Text1_0"));
    m_text->setGeometry(Twips::rect(1560, 120, 3015, 285));

    const QString buttonLook = QStringLiteral("background: #00FFFF;");
    m_print = new QPushButton(QStringLiteral("Εκτύπωση"), top);
    m_print->setObjectName(QStringLiteral("cmdPrintPizza"));
    m_print->setGeometry(Twips::rect(4680, 40, 1095, 375));
    m_print->setStyleSheet(buttonLook);
    // Neither button becomes a default button that Enter could press.
    m_print->setAutoDefault(false);
    connect(m_print, &QPushButton::clicked, this, &frmFind::cmdPrintPizza_Click);

    m_exit = new QPushButton(QStringLiteral("Έξοδος"), top);
    m_exit->setObjectName(QStringLiteral("cmdexit"));
    m_exit->setGeometry(Twips::rect(5880, 40, 975, 375));
    m_exit->setStyleSheet(buttonLook);
    m_exit->setAutoDefault(false);
    connect(m_exit, &QPushButton::clicked, this, &QDialog::close);

    m_list = FormKit::list(new QTreeView(this), QStringLiteral("ListView1"), 0, 480, 6975, 4095,
                           {.points = 9, .box = true});
    m_found = new FoundCardsModel(this);
    m_list->header()->setSectionsMovable(false);
    m_list->header()->setStretchLastSection(false);
    connect(m_list, &QTreeView::doubleClicked, this, [this] { pickCurrent(); });
    connect(m_found, &FoundCardsModel::failed, this,
            [](const QString &error) { Ui::msg(error, MsgButtons::Ok, MsgIcon::Critical); });

    auto *bottom = new QFrame(this);
    bottom->setObjectName(QStringLiteral("Frame6"));
    bottom->setGeometry(Twips::rect(0, 4560, 6960, 195));
    bottom->setStyleSheet(QStringLiteral("QFrame#Frame6 { background: #8080FF; }"));

    for (QWidget *w : top->findChildren<QWidget *>())
        w->setFont(bold);
    FitText::shrinkToWidth(label, label->text());

    setTabOrder(m_text, m_list);
    setTabOrder(m_list, m_print);
    setTabOrder(m_print, m_exit);
    // The window sees every key before its controls, so F8 acts wherever the focus is.
    installEventFilter(this);
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);

    // Load.
    place();
    // The print button and the fifth column both follow gPizzaOn: that column shows an address
    // when it is on and an e-mail when it is off.
    m_print->setVisible(MainMod::gPizzaOn);
    m_notFound = false;
    m_text->clear();
    m_found->setColumns(
        {QStringLiteral("Επώνυμο"), QStringLiteral("Όνομα"), QStringLiteral("ΕΤΑΙΡΙΑ"),
         QStringLiteral("Τηλέφωνο 1"),
         MainMod::gPizzaOn ? QStringLiteral("Διεύθυνση") : QStringLiteral("e-mail")},
        MainMod::gPizzaOn);
    m_list->setModel(m_found);
    // The phone column shows a whole number while the user has set no width.
    for (int i = 0; i < WidthKeys.size(); ++i)
        m_list->setColumnWidth(
            i, Twips::toPx(Settings::getInt(
                   Section, WidthKeys.at(i),
                   i == 3 ? FormKit::columnTwips(m_list->font(), 1000, FormKit::widestPhone())
                          : 1000)));
    FormKit::mnemonics(this);
    m_text->setFocus();
    // A search here sets m_notFound before the dialog is shown, so its message waits for the first
    // activation.
    if (!MainMod::gFindText.isEmpty())
        FindCards();
}

void frmFind::place()
{
    if (!m_opener.window)
        return;
    const QPoint corner = ChildWindow::frame(m_opener.window)->mapToGlobal(QPoint(0, 0));
    // The offset is in twips from the top-left of the opener's frame; for example, the card window
    // passes {480, 2880}.
    move(corner + QPoint(Twips::toPx(m_opener.offset.x()), Twips::toPx(m_opener.offset.y())));
}

void frmFind::FindCards()
{
    if (MainMod::gFindText.isEmpty())
        return;
    // Every match is in the list; only the first batch is read now, the rest as the list is
    // scrolled.
    QString error;
    // On a failed search the error is shown in Greek, and both m_notFound and the list are left as
    // they were.
    if (!m_found->search(MainMod::gConn(), MainMod::gFindText, &error)) {
        Ui::msg(SystemMessage::greek(error, SystemMessage::Area::Data), MsgButtons::Ok,
                MsgIcon::Critical);
        return;
    }
    const bool none = m_found->rowCount() == 0;
    if (none)
        ui().beep();
    m_notFound = none;
}

bool frmFind::event(QEvent *e)
{
    // The no-match message comes on activation, not at once. m_closing stops it from showing while
    // the dialog is already closing, and returning true consumes the activation.
    if (e->type() == QEvent::WindowActivate && m_notFound && !m_closing) {
        m_notFound = false;
        ui().beep();
        Ui::msg(QStringLiteral(" Δεν βρέθηκε να αρχίζει από :") + MainMod::gFindText,
                MsgButtons::Ok, MsgIcon::Critical);
        MainMod::gFindText.clear();
        close();
        return true;
    }
    return QDialog::event(e);
}

bool frmFind::eventFilter(QObject *watched, QEvent *e)
{
    if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) {
        auto *k = static_cast<QKeyEvent *>(e);
        // F8 is swallowed on both press and release from any watched widget, but it acts only on
        // press.
        if (k->key() == Qt::Key_F8) {
            if (e->type() == QEvent::KeyPress)
                cmdPrintPizza_Click();
            return true;
        }
        if (isEnter(k) && watched == m_text) {
            // Enter searches as it comes up, and never reaches the dialog's default button.
            if (e->type() == QEvent::KeyRelease && !k->isAutoRepeat()) {
                MainMod::gFindText = m_text->text();
                FindCards();
            }
            return true;
        }
        // In the list, Enter picks on press; both press and release are swallowed.
        if (isEnter(k) && watched == m_list) {
            if (e->type() == QEvent::KeyPress)
                pickCurrent();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void frmFind::pickCurrent()
{
    const QModelIndex current = m_list->currentIndex();
    // Nothing is picked when the list is empty, when nothing is current, or when the current row's
    // first column is not selected.
    if (m_found->rowCount() == 0 || !current.isValid() ||
        !m_list->selectionModel()->isSelected(current.siblingAtColumn(0)))
        return;
    const FindCards::Row row = m_found->row(current.row());
    const Pick pick{row.code, row.surname, row.firstName};
    // The callback is copied out before close, so it no longer depends on the closing dialog's
    // member.
    const auto picked = m_opener.picked;
    // The picker goes first, so the window served is on top and free to open its own.
    close();
    if (picked)
        picked(pick);
}

void frmFind::cmdPrintPizza_Click()
{
    // The text is read before close, and only then is it handed to Hooks::pickerTicket.
    const QString text = m_text->text();
    close();
    Hooks::pickerTicket(text);
}

void frmFind::done(int result)
{
    // m_closing makes the clearing and the width saving run once even if done is called again. It
    // also blocks the no-match message in event.
    if (!m_closing) {
        m_closing = true;
        MainMod::gFindText.clear();
        for (int i = 0; i < WidthKeys.size(); ++i)
            Settings::set(Section, WidthKeys.at(i), Twips::fromPx(m_list->columnWidth(i)));
    }
    QDialog::done(result);
}
