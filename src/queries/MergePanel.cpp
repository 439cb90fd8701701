/*
 * A group box laid over a query's result list that merges one typed or loaded body with each card
 * of the list. It either prints a letter per card through MergeLetters or sends an e-mail per card
 * through MergeMail. The card codes come through m_codes, which may answer later, so each run
 * checks its inputs first, then goes through withCodes. It continues in printLettersTo or
 * sendMailsTo only if the panel still exists. showMode picks the visible controls; cover,
 * eventFilter and resizeEvent keep the panel over the covered widget. The show and hide events
 * take that widget out of focus while it is covered, and a finished run hides the panel and emits
 * runFinished.
 */
#include "queries/MergePanel.h"

#include "accessories/DocumentFile.h"
#include "kit/FormKit.h"
#include "platform/SmtpMail.h"
#include "platform/SystemMessage.h"
#include "platform/TypedBoxes.h"
#include "platform/UiServices.h"
#include "queries/MergeLetters.h"
#include "queries/MergeMail.h"
#include "queries/MergeMailSettings.h"
#include "session/ErrorBox.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <algorithm>

namespace {

// The one message both runs give when the body box holds no text.
QString emptyBody()
{
    return QStringLiteral("Η επιστολή δεν μπορεί να είναι κενή!");
}

// Every confirmation goes through this; only Yes lets a run go on, so No and Cancel both stop it.
MsgAnswer ask(const QString &text)
{
    return Ui::msg(text, MsgButtons::YesNoCancel);
}

} // namespace

// Wraps a function that knows the codes at once into the deferred form: the callback is called
// straight away, and an empty function gives an empty list.
MergePanel::MergePanel(const std::function<QList<qint64>()> &codes, QWidget *parent)
    : MergePanel(
          [codes](const std::function<void(QList<qint64>)> &then) {
              then(codes ? codes() : QList<qint64>());
          },
          parent)
{
}

MergePanel::MergePanel(CardCodes codes, QWidget *parent)
    : QGroupBox(QStringLiteral("Συγχώνευση Αλληλογραφίας"), parent)
    , m_codes(std::move(codes))
{
    setObjectName(QStringLiteral("frmMerge"));
    // Opaque: when shown, nothing of the list beneath shows through.
    setAutoFillBackground(true);
    // Starting size only; once a widget is covered, cover and resizeEvent set the geometry.
    setGeometry(Twips::rect(0, 0, 10500, 6900));

    m_lblSubject = FormKit::label(this, QStringLiteral("lblSubject"),
                                  QStringLiteral("Θέμα Αλληλογραφίας"), 180, 330, 2000);
    m_subject = FormKit::textBox(this, QStringLiteral("txtSubject"), 0, 2280, 300, 8040);
    m_lblAttach = FormKit::label(this, QStringLiteral("Label1"), QStringLiteral("Συνημμένο Αρχείο"),
                                 180, 750, 2000);
    // Read-only, so the attachment changes only through chooseAttachment and holds either a path
    // the file dialog returned or nothing.
    m_attach = FormKit::textBox(this, QStringLiteral("txtAttach"), 0, 2280, 720, 6540);
    m_attach->setReadOnly(true);
    m_findAttach = FormKit::button(this, QStringLiteral("Command3"), QStringLiteral("Αναζήτηση"),
                                   8940, 690, 1380, 345);
    FormKit::label(this, QStringLiteral("Label2"), QStringLiteral("Κείμενο Επιστολής"), 180, 1200,
                   2000);
    m_open = FormKit::button(this, QStringLiteral("cmdOpen"), QStringLiteral("Από Αρχείο"), 8940,
                             1140, 1380, 345);
    m_body =
        FormKit::place(new QTextEdit(this), QStringLiteral("RichTextBox1"), 180, 1560, 10140, 4560);
    // Pasting brings in plain text only; both runs read the box through toPlainText anyway.
    m_body->setAcceptRichText(false);
    TypedBoxes::ctrlTabLeaves(m_body);
    m_print = FormKit::button(this, QStringLiteral("Command2"), QStringLiteral("Εκτύπωση"), 8940,
                              6240, 1380, 405);
    // Same place as m_print; showMode makes exactly one of the two visible.
    m_send = FormKit::button(this, QStringLiteral("Command1"), QStringLiteral("Αποστολή"), 8940,
                             6240, 1380, 405);
    m_settings = FormKit::button(this, QStringLiteral("cmdMailSettings"),
                                 QStringLiteral("Ρυθμίσεις"), 7440, 6240, 1380, 405);
    m_settings->setToolTip(QStringLiteral("Ο λογαριασμός αλληλογραφίας"));

    connect(m_open, &QPushButton::clicked, this, &MergePanel::loadBody);
    connect(m_findAttach, &QPushButton::clicked, this, &MergePanel::chooseAttachment);
    connect(m_print, &QPushButton::clicked, this, &MergePanel::printLetters);
    connect(m_send, &QPushButton::clicked, this, &MergePanel::sendMails);
    connect(m_settings, &QPushButton::clicked, this, &MergePanel::editMailSettings);

    // The window was shown before the panel came: Ctrl+Tab moves as Tab among the panel's own
    // controls too, rather than switching windows.
    TypedBoxes::ctrlTabMoves(this);
    // The panel starts in letter mode and hidden; the host brings it up with showMode.
    showMode(Mode::Letters);
    hide();
}

void MergePanel::showMode(Mode mode)
{
    m_mode = mode;
    const bool mail = mode == Mode::Mail;
    // Every mail-only control follows the mode; the body box and the "Από Αρχείο" button stay
    // visible in both modes.
    for (QWidget *w : {static_cast<QWidget *>(m_lblSubject), static_cast<QWidget *>(m_subject),
                       static_cast<QWidget *>(m_lblAttach), static_cast<QWidget *>(m_attach),
                       static_cast<QWidget *>(m_findAttach), static_cast<QWidget *>(m_send),
                       static_cast<QWidget *>(m_settings)})
        w->setVisible(mail);
    m_print->setVisible(!mail);
    // raise keeps the panel above its siblings, including the widget it covers.
    show();
    raise();
}

QString MergePanel::body() const
{
    return m_body->toPlainText();
}

void MergePanel::loadBody()
{
    FileDialogOptions opts;
    opts.filter = DocumentFile::Filter;
    const QString path = ui().openFile(opts);
    if (path.isEmpty())
        return;
    // The body, m_bodyFile and the signal change only inside the callback, so they stay as they
    // were until DocumentFile::read hands over a document.
    DocumentFile::read(this, path, DocumentFile::Rich::ByContent, m_body->document()->defaultFont(),
                       [this, path](DocumentFile::Opened opened) {
                           takeBody(*opened.document);
                           m_bodyFile = path;
                           emit bodyFileOpened(path);
                       });
}

void MergePanel::takeBody(QTextDocument &read)
{
    // A letter is its text: pictures would only stand as empty boxes in it.
    const QString picture(QChar::ObjectReplacementCharacter);
    // Each search starts from the cursor left by the previous removal, so the loop reaches the
    // pictures in turn and ends when find returns a null cursor.
    for (QTextCursor c = read.find(picture); !c.isNull(); c = read.find(picture, c))
        c.removeSelectedText();
    m_body->clear();
    // A fragment keeps the read document's formatting on screen; the runs still use only its plain
    // text.
    QTextCursor(m_body->document()).insertFragment(QTextDocumentFragment(&read));
    // Back to the start, so the top of the letter shows after loading.
    m_body->moveCursor(QTextCursor::Start);
}

void MergePanel::chooseAttachment()
{
    FileDialogOptions opts;
    opts.filter = QStringLiteral("All Files (*)");
    // Cancelling takes the attachment away, so a run can go without one.
    m_attach->setText(ui().openFile(opts));
}

void MergePanel::printLetters()
{
    const QString text = body();
    if (text.isEmpty()) {
        Ui::msg(emptyBody());
        return;
    }
    // The codes may arrive later; the QPointer lets the callback see that the panel was destroyed
    // meanwhile and do nothing then.
    const QPointer<MergePanel> self = this;
    withCodes([self, text](const QList<qint64> &codes) {
        if (self)
            self->printLettersTo(codes, text);
    });
}

void MergePanel::withCodes(const std::function<void(QList<qint64>)> &then)
{
    // Without a codes function, `then` is told of an empty list at once.
    if (m_codes)
        m_codes(then);
    else
        then({});
}

void MergePanel::printLettersTo(const QList<qint64> &codes, const QString &text)
{
    // The count asked about is the number of codes given, before any card is read.
    if (ask(QStringLiteral("Το πρόγραμμα θα εκτυπώσει %1 φορές την επιστολή !!\nΘέλετε να "
                           "συνεχίσετε την εκτύπωση;")
                .arg(codes.size())) != MsgAnswer::Yes)
        return;
    // The panel hides through finish whatever the outcome; only the icon tells a failure, stop or
    // cancel from a clean run.
    MergeLetters::run(this, codes, text, [this](const MergeLetters::Outcome &outcome) {
        Ui::msg(MergeLetters::closingText(outcome), MsgButtons::Ok,
                outcome.failed > 0 || outcome.stopped || outcome.cancelled ? MsgIcon::Exclamation
                                                                           : MsgIcon::Information);
        finish();
    });
}

void MergePanel::sendMails()
{
    const QString text = body();
    if (text.isEmpty()) {
        Ui::msg(emptyBody());
        return;
    }
    const QString subject = m_subject->text();
    // A line break in the subject would split the message header, so it is refused before anything
    // is read.
    if (SmtpMail::hasLineBreak(subject)) {
        Ui::msg(QStringLiteral("Το θέμα δεν μπορεί να έχει αλλαγή γραμμής!"));
        m_subject->setFocus();
        return;
    }
    // An empty subject only needs confirming; a non-empty one passes without a question.
    if (subject.isEmpty() &&
        ask(QStringLiteral("Το θέμα το e-mail είναι κένο!!!\nΠαρα πολλά προγράμματα αγνοούν τα "
                           "emails με κενό θέμα!\nΘέλετε να συνεχίσετε να στείλετε τα emails "
                           "χώρις θέμα;")) != MsgAnswer::Yes)
        return;
    // The saved account is checked before the codes are asked for, so a missing server or sender
    // costs no database read.
    SmtpMail::Account account = SmtpMail::savedAccount();
    if (!SmtpMail::isServerUrl(account.server)) {
        Ui::msg(QStringLiteral("Δεν έχει οριστεί ο διακομιστής αλληλογραφίας!\nΟρίστε τον με το "
                               "κουμπί «Ρυθμίσεις»."));
        return;
    }
    if (!SmtpMail::isPlainAddress(account.fromAddress)) {
        Ui::msg(QStringLiteral("Δεν έχει οριστεί η διεύθυνση του αποστολέα!\nΟρίστε την με το "
                               "κουμπί «Ρυθμίσεις»."));
        return;
    }
    const QPointer<MergePanel> self = this;
    // The account is captured by value, so a settings edit made while the codes are still coming
    // does not reach this run.
    withCodes([self, text, subject, account](const QList<qint64> &codes) {
        if (self)
            self->sendMailsTo(codes, text, subject, account);
    });
}

void MergePanel::sendMailsTo(const QList<qint64> &codes, const QString &text,
                             const QString &subject, SmtpMail::Account account)
{
    // Reads every card once and splits them into recipients and skipped cards; a read error stops
    // the run before any question.
    const auto cards = MergeMail::recipients(codes);
    if (!cards.ok()) {
        ErrorBox::show(ErrorBox::Situation::Read, cards.error);
        return;
    }
    // The question gives how many messages go and how many cards are passed over; anything but Yes
    // ends the run with nothing sent.
    if (ask(MergeMail::question(*cards.value)) != MsgAnswer::Yes)
        return;
    // A password is asked for only when a user is saved. Cancelling the prompt ends the run; with
    // no user the account goes without a password.
    if (!account.user.isEmpty()) {
        std::optional<QString> password =
            ui().password(QStringLiteral("Κωδικός του χρήστη %1 στον διακομιστή αλληλογραφίας:")
                              .arg(account.user),
                          QStringLiteral("Αποστολή e-mail"));
        if (!password)
            return;
        account.password = *password;
        password->fill(u'\0');
    }
    // The run is a job: the job window shows how far it has come, and its Cancel breaks off
    // even a server that does not answer. The panel waits greyed meanwhile.
    const QList<MergeMail::Skipped> skipped = cards.value->skipped;
    // The callback captures this rather than a QPointer; run does not call it once the owner has
    // gone, so this is still the panel when it runs.
    MergeMail::run(this, std::move(account), cards.value->cards, subject, text, m_attach->text(),
                   [this, skipped](const MergeMail::Outcome &outcome) {
                       if (!outcome.signOn.isEmpty()) {
                           // Nothing has gone: the run ends here and the panel stays for
                           // another try. The server's reason in Greek; the data folder has
                           // nothing to do with it.
                           Ui::msg(
                               QStringLiteral("Πρόβλημα κατά την σύνδεση με τον διακομιστή "
                                              "αλληλογραφίας! \n") +
                                   SystemMessage::greek(outcome.signOn, SystemMessage::Area::Mail),
                               MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("Μήνυμα λάθους"));
                           return;
                       }
                       // Taken before the message box, so the check after it tells whether the
                       // panel still exists once the box is closed.
                       const QPointer<MergePanel> self = this;
                       Ui::msg(MergeMail::closingText(outcome, skipped), MsgButtons::Ok,
                               outcome.failed > 0 || outcome.stopped ? MsgIcon::Exclamation
                                                                     : MsgIcon::Information);
                       // Stopped before any message went: the panel stays, as after a failed
                       // connection.
                       if (self && !(outcome.stopped && outcome.sent + outcome.failed == 0))
                           finish();
                   });
    account.password.fill(u'\0');
}

void MergePanel::editMailSettings()
{
    // Modal and on the stack; new values take effect at the next sendMails, which reads the saved
    // account again.
    MergeMailSettings dialog(this);
    dialog.exec();
}

void MergePanel::cover(QWidget *widget)
{
    // Only one widget is covered at a time; the previous one stops reporting its moves and
    // resizes.
    if (m_covered)
        m_covered->removeEventFilter(this);
    m_covered = widget;
    // A null widget just ends the covering; the panel keeps its last geometry.
    if (!widget)
        return;
    widget->installEventFilter(this);
    setGeometry(widget->geometry());
}

void MergePanel::showEvent(QShowEvent *event)
{
    // Only a widget that can take focus is changed, and its policy is kept in m_coveredFocus for
    // hideEvent. If it held the focus, the focus moves on along the Tab chain so keys do not reach
    // the list beneath.
    if (m_covered && m_covered->focusPolicy() != Qt::NoFocus) {
        m_coveredFocus = m_covered->focusPolicy();
        m_covered->setFocusPolicy(Qt::NoFocus);
        if (m_covered->hasFocus())
            focusNextChild();
    }
    QGroupBox::showEvent(event);
}

void MergePanel::hideEvent(QHideEvent *event)
{
    // Gives the covered widget back the focus policy kept in m_coveredFocus.
    if (m_covered)
        m_covered->setFocusPolicy(m_coveredFocus);
    QGroupBox::hideEvent(event);
}

bool MergePanel::eventFilter(QObject *watched, QEvent *event)
{
    // Follows the covered widget's place and size; the event then goes to the base class's filter
    // rather than being consumed here.
    if (watched == m_covered && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        setGeometry(m_covered->geometry());
    return QGroupBox::eventFilter(watched, event);
}

void MergePanel::resizeEvent(QResizeEvent *event)
{
    // The base class runs first, then the children are placed from the new width and height.
    QGroupBox::resizeEvent(event);
    // Every control keeps its distance from the edge it belongs to: the rows at the top, the
    // buttons at the right and bottom edges, the body between them. The panel is as large as
    // the list it covers, whatever that is.
    constexpr int Edge = 180;
    constexpr int Gap = 120;
    constexpr int ButtonWidth = 1380;
    // Converted to twips, the units of the constants and of the constructor's layout.
    const int w = Twips::fromPx(width());
    const int h = Twips::fromPx(height());
    const int right = w - Edge;
    const int buttonsLeft = right - ButtonWidth;
    // Top of the bottom button row, which is 405 high and sits 180 above the bottom edge; a panel
    // 6900 high gives 6900 - 180 - 405 = 6315.
    const int bottomTop = h - Edge - 405;
    // Negative widths and heights become zero, so a panel too small for its controls squeezes them
    // instead of giving them invalid sizes.
    const auto put = [](QWidget *widget, int left, int top, int width, int height) {
        widget->setGeometry(Twips::rect(left, top, std::max(0, width), std::max(0, height)));
    };
    put(m_subject, 2280, 300, right - 2280, 285);
    // At 10500 wide, right = 10320 and buttonsLeft = 8940, so the attachment box is 8940 - 120 -
    // 2280 = 6540 wide, the constructor's value.
    put(m_attach, 2280, 720, buttonsLeft - Gap - 2280, 285);
    put(m_findAttach, buttonsLeft, 690, ButtonWidth, 345);
    put(m_open, buttonsLeft, 1140, ButtonWidth, 345);
    // At 6900 high, the body is 6315 - 120 - 1560 = 4635 tall.
    put(m_body, Edge, 1560, right - Edge, bottomTop - Gap - 1560);
    put(m_print, buttonsLeft, bottomTop, ButtonWidth, 405);
    put(m_send, buttonsLeft, bottomTop, ButtonWidth, 405);
    put(m_settings, buttonsLeft - Gap - ButtonWidth, bottomTop, ButtonWidth, 405);
}

void MergePanel::finish()
{
    // Hidden first, so receivers of runFinished find the panel already out of view.
    hide();
    emit runFinished();
}
