/*
 * Edits one to-do in one reusable window. openNew and openEdit both find the open window or create
 * one, then fill it through startNew or loadStored. Both of those end by recording the fields in
 * m_loaded. EditDate and aa tell m_cycle whether a save inserts a new to-do or updates the one in
 * aa. storeTask checks the fields, builds a record, saves it and refills the to-do list. The close
 * question compares the current fields with m_loaded and offers storeTask as the way to save.
 */
#include "calendar/frmThink.h"

#include "calendar/FillUsers.h"
#include "calendar/ThinksStore.h"
#include "calendar/frmThinksToDoShow.h"
#include "kit/ChildWindow.h"
#include "kit/FormKit.h"
#include "platform/Fonts.h"
#include "platform/Twips.h"
#include "platform/TypedBoxes.h"
#include "platform/UiServices.h"
#include "session/MainMod.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

using namespace FormKit;

frmThink::frmThink(QWidget *parent)
    : QWidget(parent)
    , m_cycle(ThinksStore::editing(), QStringLiteral("την εργασία"),
              {{ThinksToDo::Subject, QStringLiteral("Θέμα")},
               {ThinksToDo::Priority, QStringLiteral("Προτεραιότητα")},
               {ThinksToDo::Notes, QStringLiteral("Σημειώσεις")},
               {ThinksToDo::User, QStringLiteral("Αποδέκτης")}})
{
    setObjectName(QStringLiteral("frmThink"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Εργασία"));
    setFixedSize(Twips::toPx(6705), Twips::toPx(5190));
    setFont(Fonts::font(QStringLiteral("Tahoma"), 8.25));
    const QFont bold9 = Fonts::font(QStringLiteral("Tahoma"), 9, true);
    const QFont bold = Fonts::font(QStringLiteral("Tahoma"), 8.25, true);

    // The text is left empty here; startNew and loadStored set it to say whether this is a new
    // to-do or an edit.
    m_label5 =
        label(this, QStringLiteral("Label5"), QString(), bold9, 240, 360, 3015, 255, Fit::Keep);
    m_label5->setAutoFillBackground(true);
    m_label5->setStyleSheet(QStringLiteral("QLabel#Label5 { background: #FFFFC0; }"));

    auto *save = actionButton(this, 0, QStringLiteral("Ενημέρωση Εργασίας"), "document-save",
                              QStyle::SP_DialogSaveButton, 3880, 200, 735, 615);
    auto *cancel = actionButton(this, 1, QStringLiteral("Ακύρωση"), "edit-delete",
                                QStyle::SP_TrashIcon, 4900, 195, 735, 615);
    auto *exit = actionButton(this, 2, QStringLiteral("Έξοδος"), "application-exit",
                              QStyle::SP_DialogCloseButton, 5820, 200, 735, 615);
    connect(save, &QPushButton::clicked, this, &frmThink::SaveTask);
    connect(cancel, &QPushButton::clicked, this, &frmThink::DeleteTask);
    connect(exit, &QPushButton::clicked, this, [this] { finish(false); });

    m_label7 =
        label(this, QStringLiteral("Label7"), QStringLiteral("Αποδέκτης:"), bold, 360, 1245, 2295);
    // The recipient caption and list start hidden; each load or start hands both to
    // FillUsers::fillOnce.
    m_label7->setVisible(false);
    m_users = place(new QComboBox(this), QStringLiteral("Combo2"), 1800, 1200, 2895, 330);
    m_users->setFont(bold9);
    FillUsers::paint(m_users);
    m_users->setVisible(false);

    label(this, QStringLiteral("Label1"), QStringLiteral("Θέμα :"), bold, 360, 1560, 975);
    m_subject = textBox(this, QStringLiteral("txtSubject"), 0, 1800, 1560, 4215);
    // Only as wide as the room left of the list, so the caption shrinks to show whole.
    label(this, QStringLiteral("Label2"), QStringLiteral("Προτεραιότητα :"), bold, 360, 1920, 1440);
    m_priority = place(new QComboBox(this), QStringLiteral("Combo1"), 1800, 1920, 1335, 315);
    // The values run from 5 down to 1, and index -1 leaves none chosen until a load or a start
    // picks one.
    m_priority->addItems({QStringLiteral("5"), QStringLiteral("4"), QStringLiteral("3"),
                          QStringLiteral("2"), QStringLiteral("1")});
    m_priority->setCurrentIndex(-1);
    auto *notesCaption =
        label(this, QStringLiteral("Label3"), QStringLiteral("Σημειώσεις"), bold9, 360, 2280, 1575);
    notesCaption->setStyleSheet(QStringLiteral("QLabel#Label3 { color: palette(highlight); }"));
    m_notes = place(new QPlainTextEdit(this), QStringLiteral("txtNotes"), 360, 2520, 6015, 2175);
    TypedBoxes::ctrlTabLeaves(m_notes);
    m_notes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_notes->setTabChangesFocus(true);

    // Tab moves from the subject to the priority, then to the notes, then to the recipient.
    setTabOrder(m_subject, m_priority);
    setTabOrder(m_priority, m_notes);
    setTabOrder(m_notes, m_users);
    // Enter moves on from the subject and the priority; in the notes it starts a new line.
    for (QWidget *w : QList<QWidget *>{m_subject, m_priority})
        w->installEventFilter(this);
    // The notes go through the filter too, but it lets their keys pass unchanged.
    m_notes->installEventFilter(this);
    for (QWidget *w : QList<QWidget *>{m_subject, m_priority, m_notes})
        TypedBoxes::selectOnEntry(w);

    ChildWindow::keepPlace(this, {QStringLiteral("ThinkLeft"), QStringLiteral("ThinkTop")});
    // The question comes only when the fields differ from the snapshot taken at load or save;
    // answering that it should save runs storeTask.
    ChildWindow::askBeforeClosing(
        this, [this] { return snapshot() != m_loaded; }, [this] { return storeTask(); });
}

frmThink *frmThink::instance()
{
    return ChildWindow::find<frmThink>();
}

void frmThink::openNew()
{
    // Whatever the window showed before, startNew resets it to a blank to-do.
    frmThink *w = ChildWindow::open<frmThink>([] { return new frmThink; });
    w->startNew();
    w->m_subject->setFocus();
}

bool frmThink::openEdit(qint64 key)
{
    frmThink *open = instance();
    frmThink *w = open ? open : new frmThink;
    w->EditDate = true;
    w->aa = key;
    // The arguments are evaluated before the call, so the record is already loaded, or has failed
    // to load, when showFilled gets the window, whether it was open before, and the load's result.
    if (!ChildWindow::showFilled(w, open != nullptr, w->loadStored()))
        return false;
    w->m_subject->setFocus();
    return true;
}

bool frmThink::loadStored()
{
    FillUsers::fillOnce(m_users, m_label7);
    m_label5->setText(QStringLiteral(" Διόρθωση Συνάντησης !"));
    // When m_cycle cannot load the to-do, the fields stay as they were and the caller gets false.
    if (!m_cycle.load(aa))
        return false;
    const ThinksToDo::Record &r = m_cycle.shown();
    m_subject->setText(r.subject);
    // A priority outside "1".."5" leaves the list unchosen: the save asks for one.
    m_priority->setCurrentIndex(m_priority->findText(r.priority));
    // The recipient is chosen only with log-in and only when the record names one.
    if (MainMod::gUsersOn && !r.user.isEmpty())
        FillUsers::choose(m_users, r.user);
    m_notes->setPlainText(r.notes);
    // m_cycle receives the notes as the box holds them after being set, not as they were read.
    m_cycle.notesShown(m_notes->toPlainText());
    // The snapshot is taken last, so a window nobody has touched compares equal and closes without
    // a question.
    m_loaded = snapshot();
    return true;
}

void frmThink::startNew()
{
    EditDate = false;
    aa = 0;
    m_cycle.startNew();
    FillUsers::fillOnce(m_users, m_label7);
    m_label5->setText(QStringLiteral(" Καταχώρηση Νέας εργασίας !"));
    m_subject->clear();
    m_notes->clear();
    // A new to-do starts at priority 5; with log-in its recipient starts as the logged-in user.
    m_priority->setCurrentIndex(m_priority->findText(QStringLiteral("5")));
    if (MainMod::gUsersOn)
        FillUsers::choose(m_users, MainMod::gUserName);
    m_loaded = snapshot();
}

bool frmThink::refusedAt(const QString &message, QWidget *focus)
{
    Ui::msg(message, MsgButtons::Ok, MsgIcon::Critical);
    TypedBoxes::focusBack(focus);
    return false;
}

QStringList frmThink::snapshot() const
{
    // Four fields in a fixed order, compared as one list against m_loaded.
    return {m_subject->text(), m_priority->currentText(), m_notes->toPlainText(),
            m_users->currentText()};
}

void frmThink::SaveTask()
{
    if (storeTask())
        ChildWindow::close(this);
}

bool frmThink::storeTask()
{
    // Only an empty subject is refused; a subject of spaces passes.
    if (m_subject->text().isEmpty())
        return refusedAt(QStringLiteral("Δεν έχετε συμπληρώσει το θέμα της εργασίας!"), m_subject);
    if (m_priority->currentText().isEmpty())
        return refusedAt(QStringLiteral("Δεν έχετε επιλέξει την προτεραιότητα!"), m_priority);

    ThinksToDo::Record r;
    r.aa = aa;
    r.subject = m_subject->text();
    r.priority = m_priority->currentText();
    r.notes = m_notes->toPlainText();
    // A restricted user's to-dos are always the user's own; without log-in an edit keeps the
    // recipient it had.
    if (MainMod::restrictedUser())
        r.user = MainMod::gUserName;
    else if (MainMod::gUsersOn)
        r.user = m_users->currentText();
    else
        r.user = EditDate ? m_cycle.shown().user : QString();
    // The one who gives the order is always the logged-in user, on an edit as well as on a new
    // to-do.
    r.entoleas = MainMod::gUserName;

    // A to-do deleted meanwhile was said; the list shows it gone.
    if (m_cycle.save(EditDate, aa, r) == EditCycle<ThinksToDo::Record>::Saved::Failed)
        return false;
    // Taking a new snapshot after the save means a later close does not ask again.
    m_loaded = snapshot();
    if (auto *list = ChildWindow::find<frmThinksToDoShow>()) {
        list->setEnabled(true);
        list->FillList();
    }
    return true;
}

void frmThink::DeleteTask()
{
    // A new to-do has nothing stored, so Cancel just drops it; for an edit, remove asks first, and
    // a refusal or a failure leaves the window open.
    if (EditDate && !m_cycle.remove(aa, QStringLiteral("Να συνεχίσω με διαγραφή της Εργασίας;")))
        return;
    // Deleted, or a new one dropped by its own Cancel: nothing to ask about.
    m_loaded = snapshot();
    finish(true);
}

void frmThink::finish(bool refill)
{
    if (refill) {
        if (auto *list = ChildWindow::find<frmThinksToDoShow>()) {
            list->setEnabled(true);
            list->FillList();
        }
    }
    ChildWindow::close(this);
}

bool frmThink::eventFilter(QObject *watched, QEvent *event)
{
    // Only the key release of Return or Enter in the subject or the priority moves focus on; it is
    // eaten so nothing else acts on it.
    if (watched != m_notes && event->type() == QEvent::KeyRelease) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmThink::closeEvent(QCloseEvent *event)
{
    // However the window closes, it leaves the new-to-do state behind and enables the list again.
    EditDate = false;
    if (auto *list = ChildWindow::find<frmThinksToDoShow>())
        list->setEnabled(true);
    QWidget::closeEvent(event);
}
