// The card window's editing cycle: adding, editing, saving, deleting and cancelling a card,
// and how its fields behave while typing.
#include "cards/CardEditor.h"
#include "cards/CommandBar.h"
#include "cards/frmAddress.h"
#include "cards/frmFind.h"
#include "core/FieldBehaviour.h"
#include "core/MainMod.h"
#include "platform/DateBox.h"
#include "platform/UiServices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>

namespace {

const QString kTint = QStringLiteral("background-color: #FFFFC0;");
const QString kWhite = QStringLiteral("background-color: #FFFFFF;");
const QString kDigits = QStringLiteral("0123456789");
const QString kDecimal = QStringLiteral("0123456789,");

// The card window's own field reactions beside the common ones: many-line texts tint and
// select on entry but keep Enter as a line break; F3 opens the search picker; an emptied
// number box becomes "0" when left.
class CardKeys : public QObject
{
public:
    enum Kind { TextArea, FindKey, ZeroWhenEmpty };
    CardKeys(QWidget *field, Kind kind, std::function<bool()> editing, std::function<void()> find)
        : QObject(field)
        , m_kind(kind)
        , m_editing(std::move(editing))
        , m_find(std::move(find))
    {
        field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *field = static_cast<QWidget *>(watched);
        switch (m_kind) {
        case TextArea:
            if (event->type() == QEvent::FocusIn) {
                if (m_editing())
                    field->setStyleSheet(kTint);
                if (auto *t = qobject_cast<QPlainTextEdit *>(field))
                    QTimer::singleShot(0, t, [t] {
                        if (t->hasFocus())
                            t->selectAll();
                    });
            } else if (event->type() == QEvent::FocusOut) {
                field->setStyleSheet(kWhite);
            }
            break;
        case FindKey:
            if (event->type() == QEvent::KeyRelease &&
                static_cast<QKeyEvent *>(event)->key() == Qt::Key_F3 &&
                !static_cast<QKeyEvent *>(event)->isAutoRepeat())
                m_find();
            break;
        case ZeroWhenEmpty:
            if (event->type() == QEvent::FocusOut) {
                auto *box = static_cast<QLineEdit *>(field);
                if (box->text().isEmpty())
                    box->setText(QStringLiteral("0"));
            }
            break;
        }
        return false;
    }

private:
    Kind m_kind;
    std::function<bool()> m_editing;
    std::function<void()> m_find;
};

} // namespace

// ---- field behaviour ----------------------------------------------------------------------

void frmAddress::buildFieldBehaviour()
{
    const auto editing = [this] { return m_onAdd || m_onEdit; };
    const auto find = [this] { CardFind(); };
    for (size_t i = 0; i < m_text7.size(); ++i) {
        if (!m_text7[i])
            continue;
        FieldBehaviour::install(m_text7[i], editing);
    }
    for (int i : {0, 1, 9, 13})
        new CardKeys(m_text7[static_cast<size_t>(i)], CardKeys::FindKey, editing, find);
    new CardKeys(m_notes, CardKeys::TextArea, editing, find);
    for (QPlainTextEdit *t : m_txtMemo)
        new CardKeys(t, CardKeys::TextArea, editing, find);
    for (size_t i = 0; i < m_text8.size(); ++i) {
        FieldBehaviour::install(m_text8[i], editing);
        if (i >= 10)
            FieldBehaviour::acceptOnly(m_text8[i], kDecimal);
    }
    FieldBehaviour::install(m_combo1, editing);
    FieldBehaviour::install(m_combo2, editing);
    FieldBehaviour::install(m_txtAmount, editing);
    FieldBehaviour::acceptOnly(m_txtAmount, kDecimal);
    FieldBehaviour::install(m_txtFrequency, editing);
    FieldBehaviour::acceptOnly(m_txtFrequency, kDigits);
    for (QLineEdit *box : {m_txtAmount, m_txtFrequency})
        new CardKeys(box, CardKeys::ZeroWhenEmpty, editing, find);
    FieldBehaviour::install(m_txtDate, editing);
    for (DateBox *box : m_txtCustDate)
        FieldBehaviour::install(box, editing);
    FieldBehaviour::install(m_txtLast, editing);
    // The history period belongs to the ledger, not to the card: never tinted.
    FieldBehaviour::install(m_txtFrom, false);
    FieldBehaviour::install(m_txtTo, false);
    FieldBehaviour::install(m_dtPicker1, false);

    auto *f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    f5->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f5, &QShortcut::activated, this, [this] {
        if (m_onAdd || m_onEdit)
            CardSave();
    });
}

void frmAddress::whitenFields()
{
    std::vector<QWidget *> fields{m_notes,   m_txtDate,   m_combo1,      m_combo2,
                                  m_txtLast, m_txtAmount, m_txtFrequency};
    for (QLineEdit *t : m_text7) {
        if (t)
            fields.push_back(t);
    }
    fields.insert(fields.end(), m_text8.begin(), m_text8.end());
    fields.insert(fields.end(), m_txtMemo.begin(), m_txtMemo.end());
    fields.insert(fields.end(), m_txtCustDate.begin(), m_txtCustDate.end());
    for (QWidget *w : fields)
        w->setStyleSheet(kWhite);
}

void frmAddress::focusField(QWidget *field)
{
    field->setStyleSheet(kTint);
    field->setFocus(Qt::OtherFocusReason);
}

// ---- modes --------------------------------------------------------------------------------

void frmAddress::UnlockCard()
{
    lockFields(false);
}

void frmAddress::lockFields(bool locked)
{
    // View mode: texts read-only (still selectable), the rest disabled; the movement and
    // link commands work only then.
    for (QLineEdit *t : m_text7) {
        if (t)
            t->setReadOnly(locked);
    }
    m_notes->setReadOnly(locked);
    for (QLineEdit *t : m_text8)
        t->setReadOnly(locked);
    for (QPlainTextEdit *t : m_txtMemo)
        t->setReadOnly(locked);
    m_txtAmount->setReadOnly(locked);
    m_txtFrequency->setReadOnly(locked);
    for (QWidget *w :
         std::initializer_list<QWidget *>{m_combo1, m_combo2, m_combo3, m_txtDate, m_dtPicker1,
                                          m_txtLast, m_dtpLast, m_cmdToday, m_command1, m_command3})
        w->setEnabled(!locked);
    for (QComboBox *c : m_combo4)
        c->setEnabled(!locked);
    for (QCheckBox *c : m_check1)
        c->setEnabled(!locked);
    for (size_t i = 0; i < m_txtCustDate.size(); ++i) {
        m_txtCustDate[i]->setEnabled(!locked);
        m_dtpCustDate[i]->setEnabled(!locked);
    }
    for (QPushButton *b : m_historyButtons)
        b->setEnabled(locked);
    m_pages[5]->setEnabled(locked);
    m_label31->setVisible(!locked);
}

void frmAddress::viewToolbar()
{
    for (int k = 1; k <= 11; ++k)
        setCommandEnabled(k, true);
    setCommandEnabled(9, false);
    setCommandEnabled(10, false);
    if (restrictedUser()) {
        for (int k : {5, 6, 7})
            setCommandEnabled(k, false);
    }
}

bool frmAddress::refused()
{
    // Rights are checked here, not only by greying the commands: other windows call in too.
    if (!restrictedUser())
        return false;
    ui().beep();
    return true;
}

void frmAddress::leaveEditing()
{
    m_onAdd = false;
    m_onEdit = false;
    m_before.clear();
    m_editCode = 0;
    LockCard();
    viewToolbar();
}

void frmAddress::showNoCard()
{
    ClearCard();
    leaveEditing();
    m_label1[1]->setText(m_text7[1]->text());
    m_label1[0]->setText(m_text7[0]->text());
    m_label1[2]->setText(m_text7[9]->text());
    m_label4->setText(QStringLiteral("Καρτέλα (0/%1)").arg(rsCards.count()));
}

void frmAddress::CardAddNew()
{
    if (refused() || m_onAdd || m_onEdit)
        return;
    selectTab(0);
    m_onAdd = true;
    ClearCard();
    UnlockCard();
    m_commandBar->editState();
    if (m_pages[0]->isVisibleTo(this))
        focusField(m_text7[0]);
    m_label4->setText(QStringLiteral("Προσθήκη νέας καρτέλας"));
}

void frmAddress::CardEdit()
{
    if (refused() || m_onAdd || m_onEdit || rsCards.isEmpty())
        return;
    const qint64 code = NowCode.trimmed().toLongLong();
    const auto before = CardEditor::snapshot(MainMod::gConn(), code);
    if (!before.ok()) {
        reportReadError(before.error);
        return;
    }
    if (!before.value) {
        // Deleted by another user since it was shown.
        ui().beep();
        return;
    }
    // The fields hold the card as shown: a change made since then must not be saved over.
    m_before = m_shown.isEmpty() ? *before.value : m_shown;
    m_editCode = code;
    m_onEdit = true;
    UnlockCard();
    m_commandBar->editState();
    if (m_pages[0]->isVisibleTo(this))
        focusField(m_text7[0]);
    m_label4->setText(QStringLiteral("Διόρθωση της καρτέλας"));
}

// ---- save ---------------------------------------------------------------------------------

void frmAddress::reportSaveError(const QString &error)
{
    Ui::msg(QStringLiteral("Πρόβλημα κατά την αποθήκευση των δεμένων! \n"
                           "Ελέγχετε τα αριθμητικά πεδία οτι είναι αριθμοι! \n") +
                MainMod::gDataPath + QStringLiteral(" Error: ") + error,
            MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("Μήνυμα λάθους"));
}

void frmAddress::CardSave()
{
    if (!m_onAdd && !m_onEdit)
        return;
    if (refused())
        return;

    CardEditor::Form f;
    f.category = m_combo1->currentText();
    Cards::Record &c = f.card;
    const auto text = [this](int i) { return m_text7[static_cast<size_t>(i)]->text(); };
    c.surname = text(0);
    c.firstName = text(1);
    c.fatherName = text(2);
    c.birthPlace = text(3);
    c.profession = text(4);
    c.address = text(5);
    c.area = text(6);
    c.postCode = text(7);
    c.city = text(8);
    c.phone1 = text(9);
    c.phone2 = text(10);
    c.mobile = text(11);
    c.fax = text(12);
    c.email = text(13);
    c.url = text(14);
    c.recommendedBy = text(15);
    c.comment = text(16);
    c.notes = m_notes->toPlainText();
    c.company = text(18);
    c.workAddress = text(19);
    c.phone3 = text(20);
    c.phone4 = text(21);
    c.isMan = m_combo2->currentText() == QStringLiteral("Άνδρας");
    for (size_t i = 0; i < c.fieldChar.size(); ++i)
        c.fieldChar[i] = m_text8[i]->text();
    for (size_t i = 0; i < c.texts.size(); ++i)
        c.texts[i] = m_txtMemo[i]->toPlainText();
    for (size_t i = 0; i < c.fieldYes.size(); ++i)
        c.fieldYes[i] = m_check1[i]->isChecked();
    for (size_t i = 0; i < c.fieldCombo.size(); ++i)
        c.fieldCombo[i] = m_combo4[i]->currentText();
    c.photo = m_picData;
    f.birthDate = m_txtDate->displayText();
    f.nameDayEntry = m_combo3->currentIndex() > 0 ? m_combo3->currentText() : QString();
    for (size_t i = 0; i < f.numbers.size(); ++i)
        f.numbers[i] = m_text8[10 + i]->text();
    for (size_t i = 0; i < f.customDates.size(); ++i)
        f.customDates[i] = m_txtCustDate[i]->displayText();
    f.lastMovement = m_txtLast->displayText();
    f.frequency = m_txtFrequency->text();
    f.amount = m_txtAmount->text();

    const CardEditor::Missing missing = CardEditor::validate(f);
    if (missing != CardEditor::Missing::Nothing) {
        Ui::msg(CardEditor::message(missing), MsgButtons::Ok, MsgIcon::Critical, QString());
        selectTab(0);
        QWidget *field = missing == CardEditor::Missing::Category ? static_cast<QWidget *>(m_combo1)
                         : missing == CardEditor::Missing::Surname ? m_text7[0]
                                                                   : m_text7[1];
        focusField(field);
        return;
    }

    CardEditor::Converted card = CardEditor::convert(f, ui().today());
    if (!card.ok()) {
        reportSaveError(card.error);
        return;
    }
    const auto category = CardEditor::categoryCode(MainMod::gConn(), f.category);
    if (!category.ok() || !category.value) {
        reportSaveError(category.ok() ? QStringLiteral("no category \"%1\"").arg(f.category)
                                      : category.error);
        return;
    }
    card.card.category = *category.value;

    const CardEditor::Written written =
        m_onAdd ? CardEditor::insertCard(MainMod::gConn(), card.card, card.nameDayChosen)
                : CardEditor::updateCard(MainMod::gConn(), m_editCode, card.card,
                                         card.nameDayChosen, m_before);
    if (!written.ok()) {
        reportSaveError(written.error);
        // The window stays in its mode with the typed values. The edit starts again from the
        // card as now stored, so a corrected save, or a second one after another user's
        // change, can be written.
        if (m_onEdit) {
            const auto now = CardEditor::snapshot(MainMod::gConn(), m_editCode);
            if (now.ok() && now.value)
                m_before = *now.value;
        }
        return;
    }

    m_onAdd = false;
    m_onEdit = false;
    m_before.clear();
    m_editCode = 0;
    NowCode = QString::number(*written.value);
    ClearCard();
    selectTab(0);
    const auto codes = CardStore::browseCodes(MainMod::gConn());
    if (codes.ok()) {
        rsCards.reset(*codes.value);
        rsCards.moveFirst();
        rsCards.find(*written.value);
    }
    ShowCard(true);
}

// ---- delete, cancel, find -----------------------------------------------------------------

void frmAddress::CardDelete()
{
    if (refused() || m_onAdd || m_onEdit)
        return;
    if (Ui::msg(QStringLiteral("Είστε σίγουρος για διαγραφή;"), MsgButtons::YesNo) !=
        MsgAnswer::Yes) {
        m_commandBar->hidePressed(7);
        return;
    }
    if (rsCards.isEmpty() || !rsCards.hasCurrent()) {
        m_commandBar->hidePressed(7);
        ClearCard();
        return;
    }
    const CardEditor::Written deleted =
        CardEditor::deleteCard(MainMod::gConn(), rsCards.currentCode());
    if (!deleted.ok()) {
        // Nothing was deleted and nothing queued.
        Ui::msg(QStringLiteral("Πρόβλημα κατά την διαγραφή της καρτέλας! \n") + MainMod::gDataPath +
                    QStringLiteral(" Error: ") + deleted.error,
                MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("Μήνυμα λάθους"));
        m_commandBar->hidePressed(7);
        return;
    }
    rsCards.removeCurrent();
    if (rsCards.isEmpty()) {
        showNoCard();
    } else {
        rsCards.moveFirst();
        NowCode = QString::number(rsCards.currentCode());
        ShowCard(true);
    }
    m_commandBar->hidePressed(7);
}

void frmAddress::CardCancel()
{
    if (!m_onAdd && !m_onEdit)
        return;
    const bool adding = m_onAdd;
    leaveEditing();
    if (adding) {
        if (rsCards.isEmpty()) {
            showNoCard();
            return;
        }
        // A cancelled add returns to the first card in surname order.
        rsCards.moveFirst();
        NowCode = QString::number(rsCards.currentCode());
    }
    // An edit is undone by showing the stored card again.
    ShowCard(true);
}

void frmAddress::CardFind()
{
    MainMod::gFindFrom = QStringLiteral("frmCards");
    frmFind::Show();
}
