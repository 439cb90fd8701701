/*
 * Modal dialog for entering a new movement for the card in NowCode, or correcting the existing
 * movement numbered aa when EditDate is set. exec() runs Load first, which clears the boxes and
 * places the window; for a correction it reads the stored row, fills the boxes and keeps what was
 * stored (m_before) and what the boxes show (m_shown). m_asLoaded, taken in both modes, lets
 * reject ask before typed work is dropped. SaveMovement validates with checkFields, builds a
 * record with fromFields, then inserts it, or for a correction writes only the changed columns
 * through SaveConflict. done() clears EditDate, so the next opening starts as a new movement.
 */
#include "history/frmHistory.h"

#include "data/CustomFields.h"
#include "data/History.h"
#include "history/HistoryStore.h"
#include "kit/ChildWindow.h"
#include "kit/FieldBehaviour.h"
#include "kit/FitText.h"
#include "kit/FormKit.h"
#include "kit/SaveConflict.h"
#include "platform/DateBox.h"
#include "platform/DatePicker.h"
#include "platform/Fonts.h"
#include "platform/GreekLocale.h"
#include "platform/OutsideFile.h"
#include "platform/Twips.h"
#include "platform/TypedBoxes.h"
#include "platform/UiServices.h"
#include "session/ErrorBox.h"
#include "session/Hooks.h"
#include "session/MDIMain.h"
#include "session/MainMod.h"

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>

namespace {

// The only characters the two amount boxes and the four number boxes accept.
const QString kAllowedNumber = QStringLiteral("0123456789,");
// The custom numbers n1..n4 are stored as numbers; their boxes take this many characters.
constexpr int kNumberTyped = 30;
// Used when a box is cleared and when the notes lose the focus.
const QString kWhite = QStringLiteral("background-color: #FFFFFF;");

// The notes keep Enter as a line break; they only turn light yellow while they have the focus.
class Highlight : public QObject
{
public:
    using QObject::QObject;

protected:
    // Installed only on the notes box, so the watched object is always a widget and the cast
    // holds.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *w = static_cast<QWidget *>(watched);
        if (event->type() == QEvent::FocusIn)
            w->setStyleSheet(QStringLiteral("background-color: #FFFFC0;"));
        else if (event->type() == QEvent::FocusOut)
            w->setStyleSheet(kWhite);
        // Passes the event on, so the notes still get their focus change.
        return QObject::eventFilter(watched, event);
    }
};

// A number as the movement window shows it: no grouping, decimal comma, "0.00" for amounts.
QString amountText(double v)
{
    // A copy of the locale, so dropping the group separator touches only this text. Example:
    // 1234.5 gives "1234,50" rather than "1234,50" with a thousands separator.
    QLocale l = GreekLocale::locale();
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    // Rounded to two decimals before formatting.
    return l.toString(GreekLocale::round2(v), 'f', 2);
}

// The round buttons at the right end of the header: a tick, a cross and an arrow.
QIcon actionIcon(int k)
{
    // k picks both the colour and the glyph, so it must be 0, 1 or 2, one for each header button.
    static const QColor colours[3] = {QColor(40, 150, 60), QColor(200, 40, 40),
                                      QColor(40, 90, 200)};
    static const char *glyphs[3] = {"\u2713", "\u2715", "\u21E5"};
    // Drawn at 64 pixels and shrunk to each button's icon size.
    QPixmap pm(64, 64);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient g(QPointF(24, 20), 40);
    g.setColorAt(0, colours[k].lighter(170));
    g.setColorAt(1, colours[k].darker(120));
    p.setBrush(g);
    p.setPen(QPen(colours[k].darker(160), 2));
    p.drawEllipse(QRectF(3, 3, 58, 58));
    p.setPen(Qt::white);
    p.setFont(Fonts::font(QStringLiteral("Tahoma"), 24, true));
    p.drawText(QRectF(3, 3, 58, 58), Qt::AlignCenter, QString::fromUtf8(glyphs[k]));
    return QIcon(pm);
}

QFrame *etchedLine(QWidget *parent, bool vertical, int left, int top, int length)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(vertical ? QFrame::VLine : QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(vertical ? Twips::rect(left - 15, top, 30, length)
                               : Twips::rect(left, top - 15, length, 30));
    return line;
}

} // namespace

frmHistory::frmHistory(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmHistory"));
    ChildWindow::closesOnCtrlW(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    // Widgets are built before mnemonics are assigned, which needs their captions.
    build();
    FormKit::mnemonics(this);
}

frmHistory::~frmHistory() = default;

void frmHistory::build()
{
    const QSize client = Twips::rect(0, 0, 10875, 5205).size();
    setFixedSize(client);
    const QFont font = Fonts::font(QStringLiteral("Tahoma"), 9.75);
    const QFont small = Fonts::font(QStringLiteral("Tahoma"), 8.25);

    auto *header = new QLabel(this);
    header->setObjectName(QStringLiteral("Picture1"));
    // The header band is sized in pixels, not twips, and spans the whole client width.
    header->setGeometry(0, 0, client.width(), 49);
    header->setStyleSheet(QStringLiteral(
        "background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #e8eef8, stop:1 #b8c6dc);"
        "border-bottom: 1px solid #8090a8;"));
    // The third button, which closes the window, has no tooltip.
    static const char *tips[3] = {"Αποθήκευση κίνησης", "Ακύρωση κίνησης", ""};
    for (int k = 0; k < 3; ++k) {
        // The three buttons sit 760 twips apart: at 8680, 9440 and 10200.
        auto *b = FormKit::place(new QToolButton(this), FormKit::arrayName("lblClick", k),
                                 8680 + 760 * k, 120, 495, 495);
        b->setAutoRaise(true);
        b->setIcon(actionIcon(k));
        b->setIconSize(b->size() - QSize(4, 4));
        b->setToolTip(QString::fromUtf8(tips[k]));
        FormKit::reachedByKeys(b);
        m_lblClick[static_cast<size_t>(k)] = b;
    }
    connect(m_lblClick[0], &QToolButton::clicked, this, &frmHistory::SaveMovement);
    // Cancelling clears the typed movement and returns focus to the date, without closing the
    // window.
    connect(m_lblClick[1], &QToolButton::clicked, this, [this] {
        ClearMovement();
        m_txtDate->setFocus();
    });
    // Goes through reject, so unsaved typing is asked about first.
    connect(m_lblClick[2], &QToolButton::clicked, this, &frmHistory::reject);

    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setGeometry(Twips::rect(0, 840, 10875, 5205 - 840));

    // Captions sit a little lower than their boxes; the custom ones get their text later.
    auto label = [&](const QString &name, const QString &caption, int left, int top, int width) {
        return FormKit::label(frame, name, caption, font, left, top + 30, width, 255,
                              FormKit::Fit::Keep);
    };
    // right aligns the amount and number boxes to the right edge.
    auto box = [&](const QString &name, int left, int top, int width, int maxLength, bool right) {
        auto *b = FormKit::textBox(frame, name, maxLength, left, top, width);
        b->setFont(font);
        if (right)
            b->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        FieldBehaviour::install(b);
        return b;
    };

    label(QStringLiteral("Label5"), QStringLiteral("Ημ. Κίνησης"), 120, 240, 1600);
    m_txtDate = FormKit::dateBox(frame, QStringLiteral("txtDate"), GreekLocale::DateKind::Past,
                                 1800, 240, 1710);
    m_txtDate->setFont(font);
    FieldBehaviour::install(m_txtDate);
    m_dtPicker1 =
        FormKit::place(new DatePicker(frame), QStringLiteral("DTPicker1"), 3480, 240, 315, 300);
    m_txtDate->setPicker(m_dtPicker1);
    FieldBehaviour::install(m_dtPicker1, false);

    m_label1[0] =
        label(FormKit::arrayName("Label1", 0), QStringLiteral("Αιτιολογία"), 120, 600, 1600);
    m_text7[0] = box(FormKit::arrayName("Text7", 0), 1800, 600, 5055, History::ReasonLength, false);
    m_label1[7] = label(FormKit::arrayName("Label1", 7), QStringLiteral("ΧΡΕΩΣΗ"), 120, 960, 1600);
    m_txtXreosh = box(QStringLiteral("txtXreosh"), 1800, 960, 1215, 0, true);
    m_label1[8] =
        label(FormKit::arrayName("Label1", 8), QStringLiteral("ΠΙΣΤΩΣΗ"), 3960, 960, 1600);
    m_txtPistosi = box(QStringLiteral("txtPistosi"), 5640, 960, 1215, 0, true);
    // Rows 1 and 2 are the two custom text fields, at 1440 and 1800.
    for (int k = 1; k <= 2; ++k) {
        const int top = 1440 + 360 * (k - 1);
        m_label1[static_cast<size_t>(k)] =
            label(FormKit::arrayName("Label1", k), QString(), 120, top, 1600);
        m_text7[static_cast<size_t>(k)] =
            box(FormKit::arrayName("Text7", k), 1800, top, 5055, History::SLength, false);
    }
    // Boxes 3..6 are the custom numbers n1..n4, two per row: 3 left and 4 right at 2160, 5 left
    // and 6 right at 2520.
    for (int k = 3; k <= 6; ++k) {
        const bool second = k % 2 == 0;
        const int top = k <= 4 ? 2160 : 2520;
        m_label1[static_cast<size_t>(k)] =
            label(FormKit::arrayName("Label1", k), QString(), second ? 3960 : 120, top, 1600);
        m_text7[static_cast<size_t>(k)] = box(FormKit::arrayName("Text7", k), second ? 5640 : 1800,
                                              top, 1215, kNumberTyped, true);
    }
    for (QLineEdit *b : {m_txtXreosh, m_txtPistosi, m_text7[3], m_text7[4], m_text7[5], m_text7[6]})
        FieldBehaviour::acceptOnly(b, kAllowedNumber);

    label(QStringLiteral("Label2"), QStringLiteral("Σημείωσεις"), 75, 2950, 1600);
    m_text1 =
        FormKit::place(new QPlainTextEdit(frame), QStringLiteral("Text1"), 75, 3240, 6855, 975);
    m_text1->setFont(font);
    m_text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Parented to the notes box, so the filter is deleted along with it.
    m_text1->installEventFilter(new Highlight(m_text1));
    TypedBoxes::ctrlTabLeaves(m_text1);

    m_image1 = FormKit::place(new QLabel(frame), QStringLiteral("Image1"), 7200, 240, 3495, 3135);
    m_image1->setAlignment(Qt::AlignCenter);
    m_image1->setFrameShape(QFrame::Box);
    m_command1 = FormKit::button(frame, QStringLiteral("Command1"),
                                 QStringLiteral("Εισαγωγή Φωτογραφίας"), 7200, 3600, 1695, 495);
    m_command1->setToolTip(QStringLiteral("Είσοδος νέας φωτογραφίας"));
    m_command3 = FormKit::button(frame, QStringLiteral("Command3"),
                                 QStringLiteral("Διαγραφή Φωτογραφίας"), 9000, 3600, 1695, 495);
    m_command3->setToolTip(QStringLiteral("Διαγραφή της εικόνας"));
    // autoDefault off, so Enter in a box does not press one of these buttons.
    for (QPushButton *b : {m_command1, m_command3}) {
        b->setFont(small);
        FitText::shrinkToWidth(b, b->text());
        b->setAutoDefault(false);
    }
    connect(m_command1, &QPushButton::clicked, this, &frmHistory::Command1_Click);
    connect(m_command3, &QPushButton::clicked, this, &frmHistory::Command3_Click);

    etchedLine(frame, true, 7080, 120, 4200);
    etchedLine(frame, false, 120, 1320, 6840);
    etchedLine(frame, false, 120, 2850, 6840);

    // Tab follows the layout top to bottom and ends on the date picker.
    const QList<QWidget *> order = {m_txtDate,  m_text7[0], m_txtXreosh, m_txtPistosi, m_text7[1],
                                    m_text7[2], m_text7[3], m_text7[4],  m_text7[5],   m_text7[6],
                                    m_text1,    m_command1, m_command3,  m_dtPicker1};
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);

    // F5 saves from anywhere in the window.
    auto *f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    // Works while any widget in this window has the focus.
    f5->setContext(Qt::WindowShortcut);
    connect(f5, &QShortcut::activated, this, &frmHistory::SaveMovement);
}

int frmHistory::exec()
{
    Load();
    // Load sets UnloadNow when the movement cannot be read; done() then clears EditDate and the
    // window is never shown.
    if (UnloadNow) {
        done(Rejected);
        return Rejected;
    }
    return QDialog::exec();
}

void frmHistory::Load()
{
    // A new movement starts blank; a correction overwrites these cleared values below.
    ClearMovement();

    // Beside the card window, as the card window stands in the main window.
    QPoint at;
    // Falls back to the main window's position when there is no card window, and to the screen
    // origin when there is no main window.
    if (MDIMain *main = MDIMain::instance()) {
        at = main->pos();
        if (QWidget *card = main->childWindow(QStringLiteral("frmAddress"))) {
            at = ChildWindow::frame(card)->mapToGlobal(QPoint(0, 0));
        }
    }
    move(at + QPoint(Twips::toPx(450), Twips::toPx(2450)));
    // Reset before the read, so only a failure in this load keeps the window from showing.
    UnloadNow = false;

    if (EditDate) {
        setWindowTitle(QStringLiteral(" Διόρθωση Κίνησης!"));
        const Store::Result<History::Record> read =
            HistoryStore::movement(MainMod::gConn(), static_cast<qint64>(aa));
        const std::optional<History::Record> &m = read.value;
        // No record with a successful read means the row no longer exists; a failed read shows its
        // error instead.
        if (!m) {
            if (read.ok())
                Ui::msg(QStringLiteral("Η συγκεκριμένη κίνηση έχει ακυρωθεί !"), MsgButtons::Ok,
                        MsgIcon::Critical);
            else
                ErrorBox::showInline(read.error);
            UnloadNow = true;
            return;
        }
        m_txtDate->setDate(m->date);
        m_text7[0]->setText(m->reason);
        m_text7[1]->setText(m->s1);
        m_text7[2]->setText(m->s2);
        for (int k = 0; k < 4; ++k)
            m_text7[static_cast<size_t>(3 + k)]->setText(
                GreekLocale::plainNumber(m->n[static_cast<size_t>(k)]));
        m_text1->setPlainText(m->notes);
        m_picture = m->photo;
        showPicture();
        NowCode = m->codeCards;
        m_txtXreosh->setText(amountText(m->debit));
        m_txtPistosi->setText(amountText(m->credit));
        // m_before holds the stored values; m_shown holds them as re-read from the boxes, which
        // can differ, since amountText rounds amounts to two decimals.
        m_before = HistoryStore::savedValues(*m);
        m_shown = HistoryStore::savedValues(fromFields());
    } else {
        setWindowTitle(QStringLiteral(" Καταχώρηση Νέας Κίνησης !"));
    }
    // Taken after the boxes are filled or cleared, so reject compares against what the window
    // first showed.
    m_asLoaded = HistoryStore::savedValues(fromFields());

    // A missing row of captions shows none of the movement's own fields; an unreadable one
    // says why.
    const auto stored = CustomFields::stored(MainMod::gConn());
    if (!stored.ok())
        ErrorBox::showInline(stored.error);
    const CustomFields::Record defs = stored.value.value_or(CustomFields::Record{});
    // Boxes 1 and 2 take the char captions 0 and 1, boxes 3..6 the number captions 0..3; hidden
    // boxes keep their values.
    for (int k = 1; k <= 6; ++k) {
        const size_t i = static_cast<size_t>(k - 1);
        const bool text = k <= 2;
        const QString caption =
            text ? defs.historyCharCaption[i] : defs.historyNumCaption[static_cast<size_t>(k - 3)];
        const bool shown =
            text ? defs.historyCharShown[i] : defs.historyNumShown[static_cast<size_t>(k - 3)];
        FormKit::userCaption(m_label1[static_cast<size_t>(k)], caption);
        m_label1[static_cast<size_t>(k)]->setVisible(shown);
        m_text7[static_cast<size_t>(k)]->setVisible(shown);
    }
}

void frmHistory::reject()
{
    // Escape, the frame's close button and the exit ask before typed work goes.
    if (isVisible() && HistoryStore::savedValues(fromFields()) != m_asLoaded &&
        !ChildWindow::dialogMayGo(windowTitle(), [this] { SaveMovement(); }))
        return;
    QDialog::reject();
}

void frmHistory::done(int result)
{
    // Every way out (accept, reject, or the early close in exec) passes here, so EditDate never
    // lasts into the next opening.
    EditDate = false;
    QDialog::done(result);
}

void frmHistory::ClearMovement()
{
    for (int k = 0; k <= 2; ++k)
        m_text7[static_cast<size_t>(k)]->clear();
    m_text1->clear();
    // The numbers and amounts start at 0 rather than empty.
    for (QLineEdit *b : {m_text7[3], m_text7[4], m_text7[5], m_text7[6], m_txtXreosh, m_txtPistosi})
        b->setText(QStringLiteral("0"));
    m_txtDate->setDate(ui().today());
    for (QLineEdit *b : m_text7)
        b->setStyleSheet(kWhite);
    m_txtDate->setStyleSheet(kWhite);
    m_picture.clear();
    m_image1->clear();
}

void frmHistory::refuse(const QString &message, QWidget *focus)
{
    Ui::msg(message, MsgButtons::Ok, MsgIcon::Critical);
    TypedBoxes::focusBack(focus);
}

// Checks run in order: reason, date, credit, debit, then n1..n4; the first failure shows its
// message, puts the focus back on that box and stops.
bool frmHistory::checkFields()
{
    const auto refused = [this](const QString &message, QWidget *focus) {
        refuse(message, focus);
        return false;
    };
    if (m_text7[0]->text().isEmpty())
        return refused(QStringLiteral("Δεν έχετε συμπληρώσει την Αιτιολογία!"), m_text7[0]);
    if (!m_txtDate->date().isValid())
        return refused(QStringLiteral("Δεν έχετε συμπληρώσει σωστά την Ημερομηνία!"), m_txtDate);
    if (!GreekLocale::parseAmount(m_txtPistosi->text()))
        return refused(QStringLiteral("Δεν έχετε συμπληρώσει σωστά την ΠΙΣΤΩΣΗ!"), m_txtPistosi);
    if (!GreekLocale::parseAmount(m_txtXreosh->text()))
        return refused(QStringLiteral("Δεν έχετε συμπληρώσει σωστά την ΧΡΕΩΣΗ!"), m_txtXreosh);
    for (int k = 0; k < 4; ++k) {
        QLineEdit *b = m_text7[static_cast<size_t>(3 + k)];
        if (!GreekLocale::parseAmount(b->text()))
            return refused(QStringLiteral("Δεν έχετε συμπληρώσει σωστά το αριθμιτικό πεδίο!"), b);
    }
    return true;
}

// Text that does not parse counts as 0 here; SaveMovement checks first, but reject compares this
// record unchecked.
History::Record frmHistory::fromFields() const
{
    History::Record m;
    for (int k = 0; k < 4; ++k)
        m.n[static_cast<size_t>(k)] =
            GreekLocale::parseAmount(m_text7[static_cast<size_t>(3 + k)]->text()).value_or(0);
    // A new movement carries 0; the correction's number selects the row.
    m.aa = EditDate ? static_cast<qint64>(aa) : 0;
    m.reason = m_text7[0]->text();
    m.s1 = m_text7[1]->text();
    m.s2 = m_text7[2]->text();
    m.notes = m_text1->toPlainText();
    m.date = m_txtDate->date();
    m.codeCards = NowCode;
    // Amounts are rounded to two decimals, as they are shown.
    m.debit = GreekLocale::round2(GreekLocale::parseAmount(m_txtXreosh->text()).value_or(0));
    m.credit = GreekLocale::round2(GreekLocale::parseAmount(m_txtPistosi->text()).value_or(0));
    m.photo = m_picture;
    return m;
}

void frmHistory::SaveMovement()
{
    if (!checkFields())
        return;
    const History::Record m = fromFields();
    // A correction goes through writeEdit with only the saved values; a new movement is inserted
    // whole.
    const Store::Result<qint64> saved = EditDate ? writeEdit(HistoryStore::savedValues(m))
                                                 : HistoryStore::save(MainMod::gConn(), m);
    // A missing value with no error means the movement is gone; otherwise the error text follows
    // the message.
    if (!saved.value) {
        // Nothing was written; the window stays with what was typed.
        Ui::msg(saved.ok() ? QStringLiteral("Η συγκεκριμένη κίνηση έχει ακυρωθεί !")
                           : QStringLiteral("Η κίνηση δεν αποθηκεύτηκε!\n") + saved.error,
                MsgButtons::Ok, MsgIcon::Critical);
        return;
    }
    // The card is redrawn before accept closes the window.
    Hooks::reshowCard(true);
    accept();
}

Store::Result<qint64> frmHistory::writeEdit(const QVariantList &mine)
{
    const QStringList columns = HistoryStore::savedColumns();
    // Changes are measured from m_shown, what the window first showed, so only the columns the
    // user altered count.
    QList<bool> changed = RowMerge::changedColumns(m_shown, mine);
    // The callback receives the values and column flags SaveConflict settles on, and hands them
    // with mine to HistoryStore::update for row aa.
    return SaveConflict::save(
        QStringLiteral("την κίνηση"), [this](const QString &c) { return fieldCaption(c); }, columns,
        m_before, changed,
        [&](const QVariantList &shown, const QList<bool> &toWrite) {
            return HistoryStore::update(MainMod::gConn(), static_cast<qint64>(aa), shown, mine,
                                        toWrite);
        });
}

// Custom fields take the captions their labels currently show.
QString frmHistory::fieldCaption(const QString &column) const
{
    // The movement's own fields carry the captions the user gave them.
    const QHash<QString, QString> captions{{History::Reason, QStringLiteral("Αιτιολογία")},
                                           {History::S1, FormKit::captionText(m_label1[1])},
                                           {History::S2, FormKit::captionText(m_label1[2])},
                                           {History::N1, FormKit::captionText(m_label1[3])},
                                           {History::N2, FormKit::captionText(m_label1[4])},
                                           {History::N3, FormKit::captionText(m_label1[5])},
                                           {History::N4, FormKit::captionText(m_label1[6])},
                                           {History::Notes, QStringLiteral("Σημειώσεις")},
                                           {History::Date, QStringLiteral("Ημ. Κίνησης")},
                                           {History::CodeCards, QStringLiteral("Καρτέλα")},
                                           {History::Debit, QStringLiteral("ΧΡΕΩΣΗ")},
                                           {History::Credit, QStringLiteral("ΠΙΣΤΩΣΗ")},
                                           {History::Photo, QStringLiteral("Φωτογραφία")}};
    const QString caption = captions.value(column);
    // A column with no entry, or with an empty custom caption, is named by the column itself.
    return caption.isEmpty() ? column : caption;
}

void frmHistory::Command1_Click()
{
    FileDialogOptions opts;
    opts.filter = QStringLiteral("Φωτογραφίες (*.bmp *.jpg *.gif)");
    const QString file = ui().openFile(opts);
    // A cancelled choice keeps the picture the window shows, and a save stores that one.
    if (file.isEmpty())
        return;
    // Never waited on (a FIFO) nor read past its limit; what it could not use is said.
    const OutsideFile::Bytes got = OutsideFile::picture(file);
    // A file that cannot be used leaves the current picture as it was.
    if (!got.why.isEmpty()) {
        Ui::msg(QDir::toNativeSeparators(file) + QStringLiteral(": ") + got.why, MsgButtons::Ok,
                MsgIcon::Exclamation, MainMod::AppName);
        return;
    }
    // Kept as raw bytes; these are what a save stores.
    m_picture = got.bytes;
    showPicture();
}

void frmHistory::Command3_Click()
{
    // Clears the bytes too, so a save stores no picture.
    m_picture.clear();
    m_image1->clear();
}

void frmHistory::showPicture()
{
    // Bytes that do not decode leave the image blank but stay in m_picture and are still saved.
    const QImage img = QImage::fromData(m_picture);
    if (img.isNull()) {
        m_image1->clear();
        return;
    }
    // Scaled to fit the frame's inside, keeping the picture's proportions.
    m_image1->setPixmap(QPixmap::fromImage(img).scaled(
        m_image1->contentsRect().size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}
