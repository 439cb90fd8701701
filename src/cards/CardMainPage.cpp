/*
 * Builds the card's main page: two columns of text fields placed row by row, the name-day, sex and
 * category drop-downs, the birth date with its picker, and buttons that dial a telephone, write an
 * e-mail, open the web page or bring up the category editor. Each field's control name, caption
 * and length come from CardFields by column, and the page finds its controls by those columns.
 * fillLists refills the category and name-day lists; clear picks the first category, so it selects
 * the blank entry when the list holds nothing else. findUnlock and the two tab-order lists serve
 * the window that holds the page.
 */
#include "cards/CardMainPage.h"

#include "cards/CardLists.h"
#include "data/CardFields.h"
#include "fields/frmCategory.h"
#include "kit/FormKit.h"
#include "platform/DateBox.h"
#include "platform/DatePicker.h"
#include "platform/SafeUrl.h"
#include "platform/UiServices.h"
#include "session/ErrorBox.h"
#include "session/Hooks.h"
#include "session/MainMod.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace FormKit;

namespace {

// Rows of the page: one every 360 twips.
constexpr int rowTop(int row)
{
    // Row 0 is at 240 twips; row 9, for example, at 240 + 3240 = 3480.
    return 240 + 360 * row;
}

// A caption and its box for a text column, both named and sized by the field table.
QLineEdit *textField(QWidget *p, const QString &column, int labelLeft, int labelWidth, int boxLeft,
                     int boxWidth, int top)
{
    // Precondition: the column is in the field table, since byColumn's result is dereferenced
    // without a check.
    const CardFields::Field &f = *CardFields::byColumn(column);
    // The caption is placed 30 twips lower than its box.
    label(p, QStringLiteral("lbl") + f.control, f.caption, labelLeft, top + 30, labelWidth);
    return textBox(p, f.control, f.maxLength, boxLeft, top, boxWidth);
}

QString controlOf(const QString &column)
{
    return CardFields::byColumn(column)->control;
}

} // namespace

CardMainPage::CardMainPage(QWidget *parent)
    : CardPage(parent, QStringLiteral("Frame3"), 4815)
{
    // Left column, then right column, row by row.
    const QStringList left{Cards::Surname,  Cards::FirstName, Cards::FatherName,
                           Cards::Address,  Cards::Area,      Cards::City,
                           Cards::PostCode, Cards::Phone1,    Cards::Phone3};
    const QStringList right{Cards::Profession, Cards::Company, Cards::WorkAddress,
                            Cards::Phone2,     Cards::Phone4,  Cards::Fax,
                            Cards::Mobile,     Cards::Email,   Cards::Url};
    // Both columns have nine rows; first name gets a 1200 twip box so the name-day drop-down at
    // left 3045 fits on the same row 1.
    for (int row = 0; row < left.size(); ++row)
        textField(this, left[row], 120, 1650, 1800, left[row] == Cards::FirstName ? 1200 : 2715,
                  rowTop(row));
    for (int row = 0; row < right.size(); ++row)
        textField(this, right[row], 5040, 1815, 6900, 3375, rowTop(row));

    // Starts empty; fillLists gives it its entries.
    place(new QComboBox(this), controlOf(Cards::NameDayEntry), 3045, rowTop(1), 1890, 300);

    const CardFields::Field &sex = *CardFields::byColumn(Cards::IsMan);
    label(this, QStringLiteral("lbl") + sex.control, sex.caption, 120, rowTop(9) + 30, 1650);
    auto *combo2 = place(new QComboBox(this), sex.control, 1800, rowTop(9), 1425, 300);
    // Only these two entries; clear selects the man() one.
    combo2->addItems({man(), woman()});

    const CardFields::Field &birth = *CardFields::byColumn(Cards::BirthDate);
    label(this, QStringLiteral("lblDate"), birth.caption, 120, rowTop(10) + 30, 1650);
    // Accepts past dates; DTPicker1 is tied to this same box.
    DateBox *txtDate =
        dateBox(this, birth.control, GreekLocale::DateKind::Past, 1800, rowTop(10), 1425);
    picker(this, QStringLiteral("DTPicker1"), txtDate);

    textField(this, Cards::BirthPlace, 120, 1650, 1800, 2715, rowTop(11));

    const CardFields::Field &category = *CardFields::byColumn(Cards::Category);
    label(this, QStringLiteral("lbl") + category.control, category.caption, 5040, rowTop(9) + 30,
          1815);
    place(new QComboBox(this), category.control, 6900, rowTop(9), 3195, 300);
    // As wide as the category list, so that the category-editor button beside both stays clear.
    textField(this, Cards::RecommendedBy, 5040, 1815, 6900, 3195, rowTop(10));
    textField(this, Cards::Comment, 5040, 1815, 6900, 3795, rowTop(11));

    // Dial buttons beside the telephones they dial.
    static constexpr int telPlace[5][2] = {
        {10320, 2400}, {10320, 1680}, {10320, 1320}, {4560, 3120}, {4560, 2760}};
    const QString telColumn[5] = {Cards::Mobile, Cards::Phone4, Cards::Phone2, Cards::Phone3,
                                  Cards::Phone1};
    for (int i = 0; i < 5; ++i) {
        auto *b = button(this, arrayName("cmdTel", i), QStringLiteral("\u260E"), telPlace[i][0],
                         telPlace[i][1], 375, 280);
        b->setStyleSheet(QStringLiteral("background: #ffc080;"));
        // Without the modem dialler there is nothing to dial with.
        b->setEnabled(Hooks::dialNumber.isSet());
        m_cmdTel[static_cast<size_t>(i)] = b;
        // The number is read from the box at the click, not at build time; an empty box dials
        // nothing.
        connect(b, &QPushButton::clicked, this, [this, column = telColumn[i]] {
            const QString number = shownText(column);
            if (!number.isEmpty())
                Hooks::dialNumber(number);
        });
    }
    // Command5 and Command6 sit at rowTop(7) and rowTop(8), the rows of Email and Url.
    m_command5 =
        button(this, QStringLiteral("Command5"), QStringLiteral("\u2709"), 10320, 2760, 375, 280);
    m_command5->setToolTip(QStringLiteral("Συνταξή και αποστολή e-mail"));
    m_command5->setStyleSheet(QStringLiteral("background: #c0c0ff;"));
    m_command6 =
        button(this, QStringLiteral("Command6"), QStringLiteral("\u2302"), 10320, 3120, 375, 280);
    m_command6->setToolTip(QStringLiteral("Μετάβαση στη σελίδα"));
    m_command6->setStyleSheet(QStringLiteral("background: #c0ffc0;"));
    m_command2 =
        button(this, QStringLiteral("Command2"), QStringLiteral("\u2026"), 10160, 3600, 540, 370);
    m_command2->setStyleSheet(QStringLiteral("background: #c0c0c0;"));
    // Enabled only for a user who is not restricted, and the click checks again before opening the
    // editor.
    m_command2->setEnabled(!MainMod::restrictedUser());
    MainMod::keepWritesOff({m_command2});

    connect(m_command5, &QPushButton::clicked, this, [this] {
        const QString address = shownText(Cards::Email);
        // An address of four characters or fewer does nothing, not even a beep.
        if (address.size() > 4)
            sendMail(address);
    });
    connect(m_command6, &QPushButton::clicked, this, [this] { openWebPage(); });
    connect(m_command2, &QPushButton::clicked, this, [] {
        if (!MainMod::restrictedUser())
            frmCategory::bringForward();
    });
    bindControls();
}

void CardMainPage::sendMail(const QString &address)
{
    // Only a plain address becomes a mailto: URL; anything else is refused here.
    const QUrl url = SafeUrl::mail(address);
    if (url.isValid())
        ui().openUrl(url);
    else
        ui().beep();
}

void CardMainPage::openWebPage()
{
    const QString address = shownText(Cards::Url);
    // Three characters or fewer do nothing; a longer address that SafeUrl rejects beeps.
    if (address.size() <= 3)
        return;
    // http(s) only; a bare host gets "http://", an address that has its scheme keeps it.
    const QUrl url = SafeUrl::web(address);
    if (url.isValid())
        ui().openUrl(url);
    else
        ui().beep();
}

bool CardMainPage::fillLists()
{
    auto *category = static_cast<QComboBox *>(control(Cards::Category));
    auto *nameDay = static_cast<QComboBox *>(control(Cards::NameDayEntry));
    // A refill asked by the category editor keeps what the card on show holds, so a card
    // being edited is never saved without its category.
    const QString categoryText = category->currentText();
    const QString nameDayText = nameDay->currentText();
    // Each list starts with a blank entry so a card may have none; after a failed read the list
    // holds only that blank entry.
    auto fill = [](QComboBox *box, const Store::Result<QStringList> &read) {
        box->clear();
        box->addItem(QString());
        if (!read.ok()) {
            ErrorBox::show(ErrorBox::Situation::Read, read.error);
            return false;
        }
        box->addItems(*read.value);
        CardLists::widenPopupToEntries(box, box->width());
        return true;
    };
    // The && stops at the first failure: when the categories fail, the name-day list is not read
    // and keeps its old entries. The remembered texts are selected again either way, and false is
    // returned if either read failed.
    const bool ok = fill(category, CardStore::categoryDescriptions(MainMod::gConn())) &&
                    fill(nameDay, CardStore::nameDayEntries(MainMod::gConn()));
    selectEntry(category, categoryText);
    selectEntry(nameDay, nameDayText);
    return ok;
}

QDate CardMainPage::clearedDate(const QString &column) const
{
    // A cleared birth date is 1 January 1900; every other date column clears as CardPage decides.
    return column == Cards::BirthDate ? QDate(1900, 1, 1) : CardPage::clearedDate(column);
}

void CardMainPage::clear()
{
    auto *category = static_cast<QComboBox *>(control(Cards::Category));
    // Index 1 is the first category after the blank entry; with no categories the blank entry
    // stays selected.
    category->setCurrentIndex(category->count() > 1 ? 1 : 0);
    static_cast<QComboBox *>(control(Cards::NameDayEntry))->setCurrentIndex(0);
    for (QWidget *w : textControls()) {
        // A DateBox is also a QLineEdit, so it is skipped here and set to its cleared date below.
        if (auto *box = qobject_cast<QLineEdit *>(w); box && !qobject_cast<DateBox *>(w))
            box->clear();
    }
    static_cast<DateBox *>(control(Cards::BirthDate))->setDate(clearedDate(Cards::BirthDate));
    auto *sex = static_cast<QComboBox *>(control(Cards::IsMan));
    sex->setCurrentIndex(sex->findText(man()));
}

void CardMainPage::findUnlock()
{
    // Every field is made visible; surname, first name and the first two telephones become
    // read-only, and the last three are also enabled.
    for (QWidget *w : textControls())
        w->setVisible(true);
    for (const QString &c : {Cards::Category, Cards::IsMan})
        control(c)->setVisible(true);
    findChild<QWidget *>(QStringLiteral("DTPicker1"))->setVisible(true);
    static_cast<QLineEdit *>(control(Cards::Surname))->setReadOnly(true);
    for (const QString &c : {Cards::FirstName, Cards::Phone1, Cards::Phone2}) {
        control(c)->setEnabled(true);
        static_cast<QLineEdit *>(control(c))->setReadOnly(true);
    }
}

QList<QWidget *> CardMainPage::tabOrderFields() const
{
    QList<QWidget *> order;
    // Tab goes down the left column, then sex, the birth date and its picker, birth place, down
    // the right column, then category, recommended-by and comment.
    for (const QString &c : {Cards::Surname, Cards::FirstName, Cards::FatherName, Cards::Address,
                             Cards::Area, Cards::City, Cards::PostCode, Cards::Phone1,
                             Cards::Phone3, Cards::IsMan, Cards::BirthDate})
        order << control(c);
    order << findChild<QWidget *>(QStringLiteral("DTPicker1"));
    for (const QString &c :
         {Cards::BirthPlace, Cards::Profession, Cards::Company, Cards::WorkAddress, Cards::Phone2,
          Cards::Phone4, Cards::Fax, Cards::Mobile, Cards::Email, Cards::Url, Cards::Category,
          Cards::RecommendedBy, Cards::Comment})
        order << control(c);
    return order;
}

QList<QWidget *> CardMainPage::tabOrderButtons() const
{
    // Category editor, mail, the five dial buttons in telPlace order, web page, then the name-day
    // list.
    QList<QWidget *> order{m_command2, m_command5};
    for (QPushButton *b : m_cmdTel)
        order << b;
    order << m_command6 << control(Cards::NameDayEntry);
    return order;
}
