/*
 * The label window builds its form in twips from fixed tables, loads the sheet's layout and font
 * from the "Labels" settings section, and draws a grid preview of the sheet. Its two paths are
 * Command1 → checked → DrawLabelPreview, and cmdPrint → checked → a card read on its own thread →
 * printCards → LabelSheets::print → close. The bringForward functions set the mode and the list
 * filter or query condition after the window exists. In Setup mode the print button only closes
 * the window, and each close writes the layout back to the settings.
 */
#include "printing/frmLabels.h"

#include "data/Database.h"
#include "kit/ChildWindow.h"
#include "kit/FormKit.h"
#include "kit/ListKit.h"
#include "kit/OffThread.h"
#include "platform/Fonts.h"
#include "platform/Settings.h"
#include "platform/Twips.h"
#include "platform/TypedBoxes.h"
#include "platform/UiServices.h"
#include "printing/LabelSheets.h"
#include "printing/LabelsStore.h"
#include "printing/PrintGrid.h"
#include "session/ErrorBox.h"
#include "session/MainMod.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <memory>

namespace {

const QString Section = QStringLiteral("Labels");
// The sheet's measures live in the settings; each box takes this many characters.
constexpr int kTyped = 30;

// One layout box: `name` is the text box's object name and the name a refusal focuses, `key` its
// settings key, and `def` the value used when the key is missing or the stored layout is refused.
struct Box
{
    const char *name;
    const char *key;
    int def;
};
// The order is fixed: index i goes with captions[i] and frame i/2, and layout() reads indices 0 to
// 7 as col, row, colSt, rowSt, feedX, feedY, paperWidth and paperHeight.
constexpr Box kBoxes[8] = {{"txtCol", "Col", 3},
                           {"txtRow", "Row", 8},
                           {"txtColSt", "ColSt", 1},
                           {"txtRowSt", "RowSt", 1},
                           {"txtFeedX", "FeedX", 150},
                           {"txtFeedY", "FeedY", 150},
                           {"txtPaperWidth", "PaperWidth", 11500},
                           {"txtPaperHeight", "PaperHeight", 16600}};

// Only "True", in any case, reads as true; a missing key falls back to `def` written as "True" or
// "False", and any other stored text reads as false.
bool stored(const QString &key, bool def)
{
    return Settings::get(Section, key, def ? QStringLiteral("True") : QStringLiteral("False"))
               .compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

} // namespace

frmLabels::frmLabels()
{
    setObjectName(QStringLiteral("frmLabels"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Εκτύπωση Ετικετών"));
    setFixedSize(Twips::rect(0, 0, 7395, 6780).size());
    ChildWindow::keepPlace(this, {QStringLiteral("LabelsLeft"), QStringLiteral("LabelsTop")});

    static const char *frames[6] = {"Ετικέτες ανα σελίδα",   "Αρχή Εκτύπωσης",
                                    "Προώθηση στην Ετικέτα", "Διαστάσεις Χαρτιού",
                                    "Γραμματοσειρά",         "Να εκτυπώνεται"};
    static const char *captions[8] = {" Στήλες",    " Γραμμές", " Στήλη",  " Γραμμή",
                                      " Οριζόντια", " Κάθετη",  " Πλάτος", " Ύψος"};
    // The font's frame is taller than the others, so the last one starts below it.
    static const int frameTop[6] = {0, 960, 1920, 2880, 3840, 5160};
    QGroupBox *groups[6] = {};
    // The four box frames are 975 twips high, the font frame 1335 and the check frame 1455.
    for (int g = 0; g < 6; ++g)
        groups[g] = FormKit::place(new QGroupBox(QString::fromUtf8(frames[g]), this),
                                   FormKit::arrayName("Frame", g), 120, frameTop[g], 2655,
                                   g == 4   ? 1335
                                   : g == 5 ? 1455
                                            : 975);
    const auto *digits =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    // Each of the first four frames holds two boxes: i/2 picks the frame and i%2 the upper (240)
    // or lower (600) row, with the box 30 twips above its caption. For example, i=5 (FeedY) lands
    // in frame 2 on the lower row.
    for (int i = 0; i < 8; ++i) {
        QGroupBox *g = groups[i / 2];
        const int top = i % 2 == 0 ? 240 : 600;
        FormKit::label(g, FormKit::arrayName("Label", i), QString::fromUtf8(captions[i]), 120, top,
                       1095);
        m_boxes[i] =
            FormKit::textBox(g, QString::fromLatin1(kBoxes[i].name), kTyped, 1320, top - 30, 1215);
        // All eight boxes share one validator that lets through digits only, so signs and
        // separators can never be typed.
        m_boxes[i]->setValidator(digits);
    }
    FormKit::label(groups[4], QStringLiteral("Label_8"), QStringLiteral(" Όνομα"), 120, 240, 1095);
    FormKit::label(groups[4], QStringLiteral("Label_9"), QStringLiteral(" Μέγεθος"), 120, 600,
                   1095);
    m_fontName =
        FormKit::textBox(groups[4], QStringLiteral("txtFontName"), kTyped, 1320, 210, 1215);
    m_fontSize =
        FormKit::textBox(groups[4], QStringLiteral("txtFontSize"), kTyped, 1320, 570, 1215);
    // The user can't type into the font boxes: only the font dialog and loadLayout fill them.
    // m_fontName's own font also carries bold and italic, which saveLayout and printCards read
    // back.
    m_fontName->setEnabled(false);
    m_fontSize->setEnabled(false);
    auto *command2 = FormKit::button(groups[4], QStringLiteral("Command2"),
                                     QStringLiteral("Επιλογή"), 1320, 930, 1215, 315);
    connect(command2, &QPushButton::clicked, this, &frmLabels::Command2_Click);

    // The last caption is longer than the frame is wide: it takes two lines, inside the frame.
    static const char *checks[4] = {"η εταιρία", "το επάγγελμα", "το τηλέφωνο",
                                    "η τελευταία Γραμμή\nετικετών της σελίδας"};
    // Maps check k to its m_check slot: the two-line last-row check (k=3) goes to m_check[1],
    // which layout() and the "LastLine" key use, and the other three go to slots 2 to 4.
    static const int order[4] = {2, 3, 4, 1};
    for (int k = 0; k < 4; ++k) {
        auto *c = FormKit::place(new QCheckBox(QString::fromUtf8(checks[k]), groups[5]),
                                 FormKit::arrayName("Check", order[k]).remove(u'_'), 120,
                                 240 + 255 * k, 2415, k == 3 ? 420 : 255);
        m_check[order[k]] = c;
    }

    auto *command1 = FormKit::button(this, QStringLiteral("Command1"),
                                     QStringLiteral("Απεικόνιση Ρυθμίσεων"), 2880, 6240, 2175, 375);
    connect(command1, &QPushButton::clicked, this, &frmLabels::Command1_Click);
    m_cmdPrint = FormKit::button(this, QStringLiteral("cmdPrint"),
                                 QStringLiteral("Εκτύπωση Ετικετών"), 5160, 6240, 2175, 375);
    connect(m_cmdPrint, &QPushButton::clicked, this, &frmLabels::cmdPrint_Click);
    m_picture = FormKit::place(new QLabel(this), QStringLiteral("Picture1"), 3000, 120, 4095, 5835);

    // loadLayout must run first, since the preview reads the boxes.
    loadLayout();
    DrawLabelPreview();
}

frmLabels *frmLabels::bringForward(Mode mode)
{
    frmLabels *w = ChildWindow::open<frmLabels>([] { return new frmLabels; });
    // An empty filter is passed, so a Setup or Query opening never keeps the filter of an earlier
    // list opening.
    w->takeOver(mode, {});
    return w;
}

frmLabels *frmLabels::bringForwardForList(const ContactsStore::Filter &filter)
{
    frmLabels *w = ChildWindow::open<frmLabels>([] { return new frmLabels; });
    w->takeOver(Mode::ContactsList, filter);
    return w;
}

frmLabels *frmLabels::bringForwardForQuery(const LabelsStore::Condition &condition)
{
    frmLabels *w = bringForward(Mode::Query);
    // Set after takeOver. In Query mode cmdPrint_Click reads m_query and ignores m_handOver.
    w->m_query = condition;
    return w;
}

void frmLabels::takeOver(Mode mode, const ContactsStore::Filter &filter)
{
    // Each opening takes the mode and the filter anew: never the labels of an older filter.
    m_mode = mode;
    m_cmdPrint->setText(mode == Mode::Setup ? QStringLiteral("Ενημέρωση")
                                            : QStringLiteral("Εκτύπωση Ετικετών"));
    // Run after the button's caption has changed.
    FormKit::mnemonics(this);
    m_handOver = filter;
    m_handOver.category = ContactsStore::checkedCategory(filter.category);
}

void frmLabels::loadLayout()
{
    for (int i = 0; i < 8; ++i)
        m_boxes[i]->setText(Settings::get(Section, QString::fromLatin1(kBoxes[i].key),
                                          QString::number(kBoxes[i].def)));
    m_fontName->setText(
        Settings::get(Section, QStringLiteral("FontName"), QStringLiteral("Arial Greek")));
    m_fontSize->setText(Settings::get(Section, QStringLiteral("FontSize"), QStringLiteral("8")));
    // The name box always shows the font at size 8; the chosen size lives only in m_fontSize.
    QFont f = Fonts::font(m_fontName->text(), 8);
    f.setBold(stored(QStringLiteral("FontBold"), false));
    f.setItalic(stored(QStringLiteral("FontItalic"), false));
    m_fontName->setFont(f);
    static const char *keys[5] = {"", "LastLine", "Check2", "Check3", "Check4"};
    for (int k = 1; k <= 4; ++k)
        m_check[k]->setChecked(Settings::getInt(Section, QString::fromLatin1(keys[k]), 1) != 0);
    // A stored layout that cannot be laid out (nothing across, beyond a box's range) gives
    // way to the defaults.
    bool fits = !LabelLayout::check(layout()).has_value();
    // If any box fails, all eight go back to their defaults, not just the failing one.
    for (int i = 0; i < 8; ++i)
        fits = fits && LabelLayout::boxNumber(m_boxes[i]->text()).has_value();
    if (!fits)
        for (int i = 0; i < 8; ++i)
            m_boxes[i]->setText(QString::number(kBoxes[i].def));
}

void frmLabels::saveLayout()
{
    // The whole layout in one write of the settings file, which waits for the disk.
    QList<std::pair<QString, QString>> values;
    for (int i = 0; i < 8; ++i)
        values.append({QString::fromLatin1(kBoxes[i].key), m_boxes[i]->text()});
    const auto word = [](bool on) { return on ? QStringLiteral("True") : QStringLiteral("False"); };
    values.append({QStringLiteral("FontName"), m_fontName->text()});
    values.append({QStringLiteral("FontSize"), m_fontSize->text()});
    values.append({QStringLiteral("FontBold"), word(m_fontName->font().bold())});
    values.append({QStringLiteral("FontItalic"), word(m_fontName->font().italic())});
    static const char *keys[5] = {"", "LastLine", "Check2", "Check3", "Check4"};
    for (int k = 1; k <= 4; ++k)
        values.append(
            {QString::fromLatin1(keys[k]), QString::number(m_check[k]->isChecked() ? 1 : 0)});
    Settings::set(Section, values);
}

LabelLayout::Layout frmLabels::layout() const
{
    // A number beyond a box's range counts as 0, which the checks refuse.
    const auto n = [this](int i) { return LabelLayout::boxNumber(m_boxes[i]->text()).value_or(0); };
    LabelLayout::Layout l;
    l.col = n(0);
    l.row = n(1);
    l.colSt = n(2);
    l.rowSt = n(3);
    l.feedX = n(4);
    l.feedY = n(5);
    l.paperWidth = n(6);
    l.paperHeight = n(7);
    l.lastLine = m_check[1]->isChecked();
    return l;
}

void frmLabels::refuse(const LabelLayout::Failure &failure)
{
    ui().message(failure.message, MsgButtons::Ok, MsgIcon::Critical, QString());
    // failure.box is an object name. If no box has that name, only the message is shown.
    if (auto *box = findChild<QLineEdit *>(failure.box))
        TypedBoxes::focusBack(box);
}

bool frmLabels::checked()
{
    // A number the layout cannot hold is refused with its limits, before it reads as 0.
    for (int i = 0; i < 8; ++i) {
        const QString typed = m_boxes[i]->text();
        if (LabelLayout::boxNumber(typed))
            continue;
        const auto *caption = findChild<QLabel *>(FormKit::arrayName("Label", i));
        refuse({QString::fromLatin1(kBoxes[i].name),
                QStringLiteral("Το «%1» στο «%2» είναι πολύ μεγάλο: γράψτε αριθμό από 1 έως "
                               "%3!")
                    .arg(typed, caption ? caption->text().trimmed() : QString())
                    .arg(LabelLayout::kLargest)});
        return false;
    }
    // Only once every box holds a number is the layout as a whole checked.
    if (const auto failure = LabelLayout::check(layout())) {
        refuse(*failure);
        return false;
    }
    // A missing font name is reported before a missing size, and either case opens the font dialog
    // at once.
    if (m_fontName->text().isEmpty() || m_fontSize->text().isEmpty()) {
        ui().message(m_fontName->text().isEmpty()
                         ? QStringLiteral("Πρέπει να επιλέξετε γραμματοσειρά!!")
                         : QStringLiteral("Πρέπει να επιλέξετε το μέζεθος της γραμματοσειράς!!!"),
                     MsgButtons::Ok, MsgIcon::Critical, QString());
        Command2_Click();
        return false;
    }
    return true;
}

void frmLabels::Command1_Click()
{
    if (checked())
        DrawLabelPreview();
}

void frmLabels::Command2_Click()
{
    QFont initial = m_fontName->font();
    initial.setPointSizeF(m_fontSize->text().toDouble() > 0 ? m_fontSize->text().toDouble() : 8);
    const auto chosen = ui().font(initial);
    // Cancelling the dialog leaves both font boxes as they were.
    if (!chosen)
        return;
    m_fontName->setText(chosen->family());
    m_fontSize->setText(QString::number(chosen->pointSizeF()));
    QFont f = Fonts::font(chosen->family(), 8);
    f.setBold(chosen->bold());
    f.setItalic(chosen->italic());
    m_fontName->setFont(f);
}

void frmLabels::DrawLabelPreview()
{
    const LabelLayout::Layout l = layout();
    QPixmap sheet(m_picture->size());
    sheet.fill(Qt::white);
    // Only a layout that check accepts is drawn, so the divisions by col and row run only then;
    // otherwise the picture stays blank white.
    if (!LabelLayout::check(l)) {
        QPainter p(&sheet);
        // Each cell is a whole number of pixels, one pixel per column set aside. For example, 273
        // pixels and 3 columns give (273-3)/3 = 90, so the grid spans 270 pixels.
        const int w = (sheet.width() - l.col) / l.col;
        const int h = (sheet.height() - l.row) / l.row;
        // With the last-row check off, the bottom row is filled blue.
        if (!l.lastLine)
            p.fillRect(0, (l.row - 1) * h, l.col * w, h, Qt::blue);
        // The start cell is 1-based: colSt=1, rowSt=1 fills the top-left cell yellow.
        p.fillRect((l.colSt - 1) * w, (l.rowSt - 1) * h, w, h, Qt::yellow);
        p.setPen(Qt::black);
        // The last line is clamped one pixel inside the grid so it shows. For example, row=8, h=40
        // gives 320, drawn at 319.
        for (int i = 0; i <= l.row; ++i)
            p.drawLine(0, std::min(i * h, l.row * h - 1), l.col * w - 1,
                       std::min(i * h, l.row * h - 1));
        for (int i = 0; i <= l.col; ++i)
            p.drawLine(std::min(i * w, l.col * w - 1), 0, std::min(i * w, l.col * w - 1),
                       l.row * h - 1);
    }
    m_picture->setPixmap(sheet);
}

void frmLabels::cmdPrint_Click()
{
    // In Setup mode the button only closes the window, and no check runs.
    if (m_mode == Mode::Setup) {
        ChildWindow::close(this);
        return;
    }
    // A layout that cannot be laid out is refused here too, not divided by.
    if (!checked())
        return;
    DrawLabelPreview();
    // Read on a connection of its own while the program stays live.
    auto cards = std::make_shared<Store::Result<QList<LabelsStore::LabelCard>>>();
    const bool query = m_mode == Mode::Query;
    const LabelsStore::Condition condition = m_query;
    const ContactsStore::Filter filter = m_handOver;
    // The sort and the read are one statement: the Cancel breaks it off.
    OffThread::withConnection(
        this, {QStringLiteral("Ανάγνωση καρτελών..."), true, {}},
        Database::fileOf(MainMod::gConn()),
        [cards, query, condition, filter](OffThread::Job &, const QSqlDatabase &db) {
            *cards = query ? LabelsStore::cards(db, condition) : LabelsStore::cards(db, filter);
        },
        [this, cards](const OffThread::Ended &ended) {
            // A long list takes a while to free: another thread frees it.
            const auto releaseCards = qScopeGuard([&cards] {
                if (cards->value)
                    ListKit::Model::releaseLater(std::exchange(*cards->value, {}));
            });
            // Only a read that ran to its end prints.
            if (ended.whole)
                printCards(*cards);
        });
}

void frmLabels::printCards(Store::Result<QList<LabelsStore::LabelCard>> &cards)
{
    // On a failed read the error is shown and the window stays open.
    if (!cards.ok()) {
        ErrorBox::show(ErrorBox::Situation::Read, cards.error);
        return;
    }
    // No cards to print: the window closes without a message.
    if (cards.value->isEmpty()) {
        ChildWindow::close(this);
        return;
    }
    LabelSheets::Options o;
    o.font = PrintFont{m_fontName->text(), m_fontSize->text().toDouble(), m_fontName->font().bold(),
                       m_fontName->font().italic()};
    o.company = m_check[2]->isChecked();
    o.profession = m_check[3]->isChecked();
    o.phone = m_check[4]->isChecked();
    // The cards go with the job, and are freed on its thread.
    LabelSheets::print(this, layout(), o, std::exchange(*cards.value, {}),
                       [this](const LabelSheets::Outcome &out) {
                           // A refused layout focuses its box and keeps the window open, as does a
                           // job that didn't print; only a printed job closes the window.
                           if (out.refused) {
                               refuse(*out.refused);
                               return;
                           }
                           if (!out.printed)
                               return;
                           // On paper the labels speak for themselves; a PDF in place of a
                           // printer is named.
                           PrintGrid::tellDone(QStringLiteral("Η εκτύπωση ολοκληρώθηκε"),
                                               PrintGrid::OnPaper::SpeaksForItself);
                           ChildWindow::close(this);
                       });
}

void frmLabels::closeEvent(QCloseEvent *event)
{
    // The boxes are saved as typed, even when refused; the next loadLayout puts defaults back if
    // they fail.
    saveLayout();
    QWidget::closeEvent(event);
}
