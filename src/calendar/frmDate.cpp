/*
 * Builds and runs the editor for one appointment: a date label, save, delete and exit buttons, a
 * frame with contact, subject, location and three half-hour time lists, and a notes box. The
 * static openEdit and openNew reuse the single open editor found by instance(), asking first when
 * it holds unsaved work, then fill it through loadStored or startNew. Both end by storing
 * snapshot() in m_loaded, so hasChanges compares the boxes' texts with what was last loaded or
 * saved. storeAppointment checks the boxes in order, warns about overlaps, builds a Dates::Record
 * and saves it through m_cycle; a completed save tells the calendar and the card's list.
 */
#include "calendar/frmDate.h"

#include "calendar/AppointmentInput.h"
#include "calendar/AppointmentPrintout.h"
#include "calendar/DateActions.h"
#include "calendar/DatesStore.h"
#include "calendar/FillUsers.h"
#include "calendar/frmCalend.h"
#include "cards/frmFind.h"
#include "data/Dates.h"
#include "kit/ChildWindow.h"
#include "kit/FormKit.h"
#include "platform/Fonts.h"
#include "platform/GreekLocale.h"
#include "platform/Twips.h"
#include "platform/TypedBoxes.h"
#include "platform/UiServices.h"
#include "printing/PrintGrid.h"
#include "session/ErrorBox.h"
#include "session/Hooks.h"
#include "session/MainMod.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>

using namespace FormKit;

namespace {

// One format for filling the lists and for showing stored times, so a loaded 9:30 reads "09:30",
// the same text as its list entry.
const QString hhmm = QStringLiteral("HH:mm");

QPushButton *pictureButton(QWidget *parent, const QString &name, const QString &tip,
                           const char *theme, QStyle::StandardPixmap fallback, int left, int top,
                           int size)
{
    // A button with no caption, square at size by size, whose face is the icon set below.
    auto *b = button(parent, name, QString(), left, top, size, size);
    const QString n = QString::fromLatin1(theme);
    // The named theme icon where the platform theme has one, else the style's own pixmap.
    b->setIcon(QIcon::hasThemeIcon(n) ? QIcon::fromTheme(n) : b->style()->standardIcon(fallback));
    b->setToolTip(tip);
    return b;
}

QComboBox *timeList(QWidget *parent, const QString &name, int left, int top)
{
    // Editable so a time outside the half-hour steps, such as 09:45, can be typed; NoInsert keeps
    // typed text from being added to the list as a new entry.
    auto *c = place(new QComboBox(parent), name, left, top, 1095, 315);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

} // namespace

// The edit cycle is given the editing store, the noun its messages use, and each record field
// paired with the caption of its box.
frmDate::frmDate(QWidget *parent)
    : QWidget(parent)
    , m_cycle(DatesStore::editing(), QStringLiteral("τη συνάντηση"),
              {{Dates::Contact, QStringLiteral("Επαφή")},
               {Dates::CodeCard, QStringLiteral("Καρτέλα")},
               {Dates::Subject, QStringLiteral("Θέμα")},
               {Dates::Location, QStringLiteral("Τόπος")},
               {Dates::Day, QStringLiteral("Ημερομηνία")},
               {Dates::Start, QStringLiteral("Έναρξη")},
               {Dates::End, QStringLiteral("Τέλος")},
               {Dates::Remind, QStringLiteral("Ωρα Υπενθύμισης")},
               {Dates::Notes, QStringLiteral("Σημειώσεις")},
               {Dates::User, QStringLiteral("Αποδέκτης")}})
{
    setObjectName(QStringLiteral("frmDate"));
    // Closing destroys the window, so the window and its state do not outlive one editing session.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Συνάντηση"));
    // The size is given in twips and converted to pixels, as are the positions passed to the
    // layout helpers.
    setFixedSize(Twips::toPx(6435), Twips::toPx(5745));
    setFont(Fonts::font(QStringLiteral("Tahoma"), 8.25));
    const QFont bold9 = Fonts::font(QStringLiteral("Tahoma"), 9, true);

    m_lblDate =
        label(this, QStringLiteral("lblDate"), QString(), bold9, 480, 240, 1935, 255, Fit::Keep);
    m_lblDate->setToolTip(QStringLiteral("Διπλό κλικ: αλλαγή ημερομηνίας"));
    // The filter turns a double-click on the date label into changeDay.
    m_lblDate->installEventFilter(this);

    auto *save =
        pictureButton(this, arrayName("lblClick", 0), QStringLiteral("Αποθήκευση συνάντησης"),
                      "document-save", QStyle::SP_DialogSaveButton, 4230, 120, 495);
    auto *cancel =
        pictureButton(this, arrayName("lblClick", 1), QStringLiteral("Ακύρωση συνάντησης"),
                      "edit-delete", QStyle::SP_TrashIcon, 5000, 120, 495);
    auto *exit = pictureButton(this, arrayName("lblClick", 2),
                               QStringLiteral("Έξοδος από την καταχώρηση συνάντησης"),
                               "application-exit", QStyle::SP_DialogCloseButton, 5760, 120, 495);
    for (QPushButton *b : {save, cancel, exit})
        reachedByKeys(b);
    connect(save, &QPushButton::clicked, this, &frmDate::SaveAppointment);
    connect(cancel, &QPushButton::clicked, this, &frmDate::DeleteAppointment);
    // Exit only closes; any unsaved work is handled by the closing check set up at the end of the
    // constructor.
    connect(exit, &QPushButton::clicked, this, [this] { finish(); });

    m_frame1 = place(new QGroupBox(this), QStringLiteral("Frame1"), 0, 720, 6430, 2595);
    m_frame1->setFont(bold9);
    m_frame1->setStyleSheet(QStringLiteral("QGroupBox#Frame1 { color: palette(highlight); }"));
    QWidget *f = m_frame1;
    m_label7 = label(f, QStringLiteral("Label7"), QStringLiteral("Αποδέκτης:"), 120, 240, 2175);
    // The recipient label and selector start hidden; both are handed to FillUsers::fillOnce on
    // each load.
    m_label7->setVisible(false);
    m_users = place(new QComboBox(f), QStringLiteral("Combo1"), 1080, 200, 2775, 330);
    m_users->setFont(bold9);
    FillUsers::paint(m_users);
    m_users->setVisible(false);
    label(f, QStringLiteral("Label6"), QStringLiteral("Επαφή :"), 120, 600, 2295);
    m_contact = textBox(f, QStringLiteral("txtContact"), Dates::ContactLength, 1080, 600, 4215);
    auto *search = pictureButton(f, QStringLiteral("CmdSearch"), QStringLiteral("Αναζήτηση επαφής"),
                                 "edit-find", QStyle::SP_FileDialogContentsView, 5400, 540, 375);
    auto *card =
        pictureButton(f, QStringLiteral("cmdCard"), QStringLiteral("Εμφάνιση καρτέλας επαφής"),
                      "x-office-address-book", QStyle::SP_FileDialogDetailedView, 5880, 540, 375);
    label(f, QStringLiteral("Label1"), QStringLiteral("Θέμα :"), 120, 960, 2295);
    m_subject = textBox(f, QStringLiteral("txtSubject"), Dates::SubjectLength, 1080, 960, 5175);
    label(f, QStringLiteral("Label2"), QStringLiteral("Τόπος :"), 120, 1320, 2295);
    m_location = textBox(f, QStringLiteral("txtLocation"), Dates::LocationLength, 1080, 1320, 5175);
    label(f, QStringLiteral("Label3"), QStringLiteral("Έναρξη :"), 120, 1710, 2295);
    m_start = timeList(f, QStringLiteral("txtStart"), 1080, 1680);
    label(f, QStringLiteral("Label4"), QStringLiteral("Τέλος :"), 120, 2070, 2415, 375);
    m_end = timeList(f, QStringLiteral("txtEnd"), 1080, 2040);
    label(f, QStringLiteral("Label5"), QStringLiteral("Ωρα Υπενθύμισης:"), 3360, 2070, 1695);
    m_remind = timeList(f, QStringLiteral("txtRemind"), 4680, 2040);
    auto *print =
        pictureButton(f, QStringLiteral("cmdPrint"), QStringLiteral("Εκτύπωση συνάντησης"),
                      "document-print", QStyle::SP_FileDialogDetailedView, 5880, 2000, 375);
    for (QPushButton *b : {search, card, print})
        reachedByKeys(b);
    // The labels keep the window's face; the frame's bold caption is its own.
    for (QLabel *l : f->findChildren<QLabel *>())
        l->setFont(font());
    // The boxes sit inside the frame, whose font is bold; they are set back to the window's plain
    // font.
    for (QWidget *w : QList<QWidget *>{m_contact, m_subject, m_location, m_start, m_end, m_remind})
        w->setFont(font());

    auto *frame2 = place(new QGroupBox(QStringLiteral("Σημειώσεις"), this),
                         QStringLiteral("Frame2"), 0, 3360, 6430, 2295);
    frame2->setFont(bold9);
    frame2->setStyleSheet(QStringLiteral("QGroupBox#Frame2 { color: palette(highlight); }"));
    m_notes = place(new QPlainTextEdit(frame2), QStringLiteral("txtNotes"), 120, 240, 6135, 1935);
    TypedBoxes::ctrlTabLeaves(m_notes);
    m_notes->setFont(font());
    m_notes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Enter starts a new line in the notes; Tab goes on to the end time, as the tab order says.
    m_notes->setTabChangesFocus(true);

    connect(search, &QPushButton::clicked, this, &frmDate::CmdSearch_Click);
    connect(card, &QPushButton::clicked, this, &frmDate::cmdCard_Click);
    connect(print, &QPushButton::clicked, this, &frmDate::cmdPrint_Click);

    const QList<QWidget *> order{m_contact, search, card,     m_subject, m_location, m_start,
                                 m_notes,   m_end,  m_remind, print,     m_users};
    // Links each widget to the one after it, so the eleven widgets give ten links, from the
    // contact box to the user selector.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    // Enter moves on, and a box entered shows its text selected.
    for (QWidget *w : QList<QWidget *>{m_subject, m_location, m_start, m_end, m_remind}) {
        w->installEventFilter(this);
        TypedBoxes::selectOnEntry(w);
    }

    // The window's position is kept under the DateLeft and DateTop keys.
    ChildWindow::keepPlace(this, {QStringLiteral("DateLeft"), QStringLiteral("DateTop")});
    // Closing is checked with hasChanges, and storeAppointment is what saves when that check leads
    // to a save.
    ChildWindow::askBeforeClosing(
        this, [this] { return hasChanges(); }, [this] { return storeAppointment(); });
}

frmDate *frmDate::instance()
{
    return ChildWindow::find<frmDate>();
}

// Three cases: an open editor with changes on another appointment asks, and a No leaves it raised
// and returns false; an open editor already on this appointment is only raised, keeping whatever
// was typed; otherwise the open editor or a new one is loaded. For example, an editor on aa 12
// with changes and openEdit(12) skips the question and returns true.
bool frmDate::openEdit(qint64 aa)
{
    frmDate *open = instance();
    if (open && open->hasChanges() && !(open->EditDate && open->aa == aa) &&
        Ui::msg(QStringLiteral("Η συνάντηση που διορθώνετε έχει αλλαγές που δεν αποθηκεύτηκαν. "
                               "Να χαθούν οι αλλαγές;"),
                MsgButtons::YesNo, MsgIcon::Question) != MsgAnswer::Yes) {
        ChildWindow::raise(open);
        return false;
    }
    if (open && open->EditDate && open->aa == aa) {
        ChildWindow::raise(open);
        return true;
    }
    frmDate *w = open ? open : new frmDate;
    // EditDate and aa are set before loadStored, which reads aa from the window.
    w->EditDate = true;
    w->aa = aa;
    return ChildWindow::showFilled(w, open != nullptr, w->loadStored());
}

// Unlike openEdit there is no same-appointment shortcut: any unsaved work asks first, and a No
// leaves it raised and returns false.
bool frmDate::openNew(qint64 code, const QString &contact, const QDate &day, const QTime &slot)
{
    frmDate *open = instance();
    if (open && open->hasChanges() &&
        Ui::msg(QStringLiteral("Η συνάντηση που διορθώνετε έχει αλλαγές που δεν αποθηκεύτηκαν. "
                               "Να χαθούν οι αλλαγές;"),
                MsgButtons::YesNo, MsgIcon::Question) != MsgAnswer::Yes) {
        ChildWindow::raise(open);
        return false;
    }
    frmDate *w = open ? open : new frmDate;
    // startNew clears every box, so a reused window keeps nothing from its last appointment.
    w->startNew(code, contact, day, slot);
    if (open)
        ChildWindow::raise(w);
    else
        ChildWindow::show(w);
    return true;
}

// Each list gets 48 entries, entry i being hour i/2 and minute 30 when i is odd: i = 19 gives
// 09:30, i = 47 gives 23:30. Clearing first stops repeated loads from doubling the lists.
void frmDate::FillCombo()
{
    for (QComboBox *c : {m_start, m_end, m_remind}) {
        c->clear();
        for (int i = 0; i < 48; ++i)
            c->addItem(QTime(i / 2, i % 2 ? 30 : 0).toString(hhmm));
    }
}

// The lists are filled before the stored times are set. When the record cannot be loaded it
// returns false with the boxes untouched, although the title already reads as an edit.
bool frmDate::loadStored()
{
    FillUsers::fillOnce(m_users, m_label7);
    FillCombo();
    m_frame1->setTitle(QStringLiteral(" Διόρθωση Συνάντησης !"));
    if (!m_cycle.load(aa))
        return false;
    const Dates::Record &r = m_cycle.shown();
    m_day = r.day;
    m_lblDate->setText(GreekLocale::date(r.day));
    code = r.codeCard;
    m_contact->setText(r.contact);
    m_subject->setText(r.subject);
    m_location->setText(r.location);
    m_start->setEditText(r.start.toString(hhmm));
    m_end->setEditText(r.end.toString(hhmm));
    m_remind->setEditText(r.remind.toString(hhmm));
    m_notes->setPlainText(r.notes);
    // The cycle is given the notes as read back from the box, not as they came from the record.
    m_cycle.notesShown(m_notes->toPlainText());
    // The stored user is picked only when the selector is in use.
    if (MainMod::gUsersOn)
        FillUsers::choose(m_users, r.user);
    // Taken after every box is set, so a freshly loaded appointment counts as unchanged.
    m_loaded = snapshot();
    return true;
}

// Resets the window to a new appointment: no stored key, the card and contact handed in, empty
// texts, and times derived from the slot.
void frmDate::startNew(qint64 cardCode, const QString &contact, const QDate &day, const QTime &slot)
{
    EditDate = false;
    aa = 0;
    m_cycle.startNew();
    FillUsers::fillOnce(m_users, m_label7);
    FillCombo();
    m_frame1->setTitle(QStringLiteral(" Καταχώρηση Νέας Συνάντησης !"));
    code = cardCode;
    m_contact->setText(contact);
    m_subject->clear();
    m_location->clear();
    m_notes->clear();
    m_day = day;
    m_lblDate->setText(GreekLocale::date(day));
    // The slot, the reminder half an hour before it, the end half an hour after.
    const int slotIndex = qBound(0, (slot.hour() * 60 + slot.minute()) / 30, 47);
    m_start->setCurrentIndex(slotIndex);
    m_remind->setCurrentIndex(qMax(0, slotIndex - 1));
    if (slotIndex == 47)
        m_end->setEditText(QStringLiteral("23:59"));
    else
        m_end->setCurrentIndex(slotIndex + 1);
    if (MainMod::gUsersOn)
        FillUsers::choose(m_users, MainMod::gUserName);
    // hasChanges is false until something is typed or picked.
    m_loaded = snapshot();
    // A new appointment starts with whom it is with.
    m_contact->setFocus(Qt::OtherFocusReason);
}

// Ten texts in a fixed order, including the card code, the chosen user and the day; a difference
// in any of them makes hasChanges true. Editable lists give their typed text.
QStringList frmDate::snapshot() const
{
    return {QString::number(code),      m_contact->text(),      m_subject->text(),
            m_location->text(),         m_start->currentText(), m_end->currentText(),
            m_remind->currentText(),    m_notes->toPlainText(), m_users->currentText(),
            m_day.toString(Qt::ISODate)};
}

bool frmDate::hasChanges() const
{
    return snapshot() != m_loaded;
}

// Shows the message as an error, puts focus back in the box it concerns, and returns false so
// callers can return it directly.
bool frmDate::refusedAt(const QString &message, QWidget *focus)
{
    Ui::msg(message, MsgButtons::Ok, MsgIcon::Critical);
    TypedBoxes::focusBack(focus);
    return false;
}

// Checks run in order and stop at the first failure: contact, subject, then each of the three
// times parsed by AppointmentInput::time. Nothing is stored unless all pass and the end is not
// before the start.
bool frmDate::storeAppointment()
{
    if (m_contact->text().isEmpty())
        return refusedAt(QStringLiteral("Δεν έχετε συμπληρώσει την επαφή της συνάντησης!"),
                         m_contact);
    if (m_subject->text().isEmpty())
        return refusedAt(QStringLiteral("Δεν έχετε συμπληρώσει το θέμα της συνάντησης!"),
                         m_subject);
    const auto start = AppointmentInput::time(m_start->currentText());
    if (!start)
        return refusedAt(QStringLiteral("Δεν έχετε συμπληρώσει σωστά την ώρα έναρξης συνάντησης!"),
                         m_start);
    const auto end = AppointmentInput::time(m_end->currentText());
    if (!end)
        return refusedAt(QStringLiteral("Δεν έχετε συμπληρώσει σωστά την ώρα τέλους συνάντησης!"),
                         m_end);
    const auto remind = AppointmentInput::time(m_remind->currentText());
    if (!remind)
        return refusedAt(
            QStringLiteral("Δεν έχετε συμπληρώσει σωστά την ώρα υπενθύμησης συνάντησης!"),
            m_remind);
    // Stored to the minute, so compared to the minute.
    const QTime s(start->hour(), start->minute());
    const QTime e(end->hour(), end->minute());
    // Equal times pass, so a zero-length appointment is allowed; start 14:00 with end 13:30 is
    // refused.
    if (e < s)
        return refusedAt(QStringLiteral("Η ώρα τέλους συνάντησης δεν πρέπει να είναι πριν την ώρα "
                                        "έναρξης συνάντησης!"),
                         m_end);

    // When editing, the appointment's own key is passed so it is not counted against itself; a new
    // one passes 0. A failed query shows a read error and stores nothing.
    const auto overlap = DatesStore::overlaps(MainMod::gConn(), m_day, s, e, EditDate ? aa : 0);
    if (!overlap.ok()) {
        ErrorBox::show(ErrorBox::Situation::Read, overlap.error);
        return false;
    }
    // An overlap only warns; Yes goes on and stores.
    if (*overlap.value &&
        Ui::msg(QStringLiteral("Υπάρχει και άλλη συνάντηση στο συγκεκριμένο διάστημα, να "
                               "συνεχίση η καταχώρηση;"),
                MsgButtons::YesNo) != MsgAnswer::Yes) {
        // Back to the entry as typed, to pick another time.
        TypedBoxes::focusBack(m_start);
        return false;
    }

    Dates::Record r;
    r.aa = aa;
    r.contact = m_contact->text();
    r.codeCard = code;
    r.subject = m_subject->text();
    r.location = m_location->text();
    r.day = m_day;
    r.start = s;
    r.end = e;
    r.remind = QTime(remind->hour(), remind->minute());
    r.notes = m_notes->toPlainText();
    // A restricted user's appointments are always the user's own; without a selector an edit
    // keeps the stored user.
    if (MainMod::restrictedUser())
        r.user = MainMod::gUserName;
    else if (MainMod::gUsersOn)
        r.user = m_users->currentText();
    else
        r.user = EditDate ? m_cycle.shown().user : QString();
    // The one who entered the appointment is always the logged-in user, whoever it is for.
    r.entoleas = MainMod::gUserName;

    // Only Failed stops here; any other outcome refreshes m_loaded, and only Done notifies the
    // calendar and the card's appointments.
    const auto saved = m_cycle.save(EditDate, aa, r);
    if (saved == EditCycle<Dates::Record>::Saved::Failed)
        return false;
    // After the save the boxes match m_loaded, so hasChanges is false and closing does not ask
    // again.
    m_loaded = snapshot();
    if (saved == EditCycle<Dates::Record>::Saved::Done) {
        frmCalend::appointmentSaved();
        Hooks::refillCardAppointments();
    }
    return true;
}

void frmDate::SaveAppointment()
{
    // On a refusal or failure the window stays open with focus on the box concerned.
    if (storeAppointment())
        finish();
}

// A new appointment has nothing stored, so delete just discards it and closes. A stored one is
// removed after confirmation; a refusal or failure leaves the window open.
void frmDate::DeleteAppointment()
{
    if (EditDate) {
        if (!m_cycle.remove(aa, QStringLiteral("Να συνεχίσω με διαγραφή της Συνάντησης;")))
            return;
        // The card's list drops the row at once rather than show it until the next card.
        Hooks::refillCardAppointments();
    }
    // Matching m_loaded to the boxes keeps the closing check from asking about the discarded work.
    m_loaded = snapshot();
    finish();
}

void frmDate::cmdCard_Click()
{
    // Code 0 means no card, and the button then does nothing.
    if (code > 0)
        Hooks::showCardInWindow(code, false);
}

void frmDate::CmdSearch_Click()
{
    // The card search opens modal and calls back with the pick. The QPointer guards against the
    // editor being destroyed before the pick arrives.
    frmFind::Show({.window = this,
                   .offset = {0, 2000},
                   .modal = true,
                   .picked = [window = QPointer<frmDate>(this)](const frmFind::Pick &p) {
                       if (!window)
                           return;
                       // Taking a card changes code and the contact text, so hasChanges becomes
                       // true.
                       window->code = p.code;
                       window->m_contact->setText(p.surname + QLatin1Char(' ') + p.firstName);
                   }});
}

// Prints from the boxes as they stand, unsaved edits included; phones are looked up only when a
// card is set.
void frmDate::cmdPrint_Click()
{
    AppointmentPrintout::Sheet sheet;
    sheet.contact = m_contact->text();
    sheet.phones = code > 0 ? MainMod::CardPhones(code) : QString();
    sheet.date = m_lblDate->text();
    sheet.subject = m_subject->text();
    sheet.location = m_location->text();
    sheet.start = m_start->currentText();
    sheet.end = m_end->currentText();
    sheet.notes = m_notes->toPlainText();
    if (AppointmentPrintout::print(sheet))
        PrintGrid::tellDone(QStringLiteral("Η εκτύπωση ολοκληρώθηκε"));
}

void frmDate::changeDay()
{
    // An empty answer, as from a cancelled question, keeps the day. A new day changes only m_day
    // and the label; it is stored with the next save and already counts as a change in snapshot.
    const auto day = DateActions::askDay(m_day);
    if (!day)
        return;
    m_day = *day;
    m_lblDate->setText(GreekLocale::date(m_day));
}

void frmDate::finish()
{
    ChildWindow::close(this);
}

bool frmDate::eventFilter(QObject *watched, QEvent *event)
{
    // A double-click on the date label is consumed here and never reaches the label.
    if (watched == m_lblDate && event->type() == QEvent::MouseButtonDblClick) {
        changeDay();
        return true;
    }
    // The release of Return or Enter in any watched box moves focus to the next child in tab order
    // and is consumed.
    if (event->type() == QEvent::KeyRelease) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
