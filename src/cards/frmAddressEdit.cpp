// The card window's editing cycle: adding, editing, saving, deleting and cancelling a card,
// and how its fields behave while typing.
#include "cards/CardEditor.h"
#include "cards/CardPage.h"
#include "cards/CommandBar.h"
#include "cards/frmAddress.h"
#include "cards/frmFind.h"
#include "data/CardFields.h"
#include "kit/FieldBehaviour.h"
#include "kit/SaveConflict.h"
#include "platform/DateBox.h"
#include "platform/TypedBoxes.h"
#include "platform/UiServices.h"
#include "session/ErrorBox.h"
#include "session/MainMod.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>

namespace {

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
        if (kind == TextArea)
            TypedBoxes::selectOnEntry(field);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *field = static_cast<QWidget *>(watched);
        switch (m_kind) {
        case TextArea:
            if (event->type() == QEvent::FocusIn) {
                if (m_editing())
                    FieldBehaviour::tint(field, true);
            } else if (event->type() == QEvent::FocusOut) {
                FieldBehaviour::tint(field, false);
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
    for (CardPage *p : m_pages) {
        for (QWidget *w : p->textControls()) {
            if (auto *area = qobject_cast<QPlainTextEdit *>(w)) {
                new CardKeys(area, CardKeys::TextArea, editing, find);
                continue;
            }
            auto *box = static_cast<QLineEdit *>(w);
            FieldBehaviour::install(box, editing);
            const CardFields::Field *f = CardFields::byControl(box->objectName());
            if (f->kind == CardFields::Kind::Number || f->kind == CardFields::Kind::Amount)
                FieldBehaviour::acceptOnly(box, f->column == Cards::Frequency ? kDigits : kDecimal);
        }
    }
    for (const QString &c : {Cards::Surname, Cards::FirstName, Cards::Phone1, Cards::Email})
        new CardKeys(field(c), CardKeys::FindKey, editing, find);
    for (const QString &c : {Cards::MovementAmount, Cards::Frequency})
        new CardKeys(field(c), CardKeys::ZeroWhenEmpty, editing, find);
    FieldBehaviour::install(static_cast<QComboBox *>(field(Cards::Category)), editing);
    FieldBehaviour::install(static_cast<QComboBox *>(field(Cards::IsMan)), editing);
    FieldBehaviour::install(static_cast<DateBox *>(field(Cards::BirthDate))->picker(), false);

    // F5 saves wherever the focus is in the window (the tab bar, a page, the command bar, the
    // window's frame, or nowhere after a page with the focus was hidden), but only while the
    // card window is the active child of the main window. The key belongs to the top-level
    // window it lives in, so it also works with no focus at all.
    QWidget *top = window();
    auto *f5 = new QShortcut(QKeySequence(Qt::Key_F5), top);
    f5->setContext(Qt::WindowShortcut);
    if (top != this)
        connect(this, &QObject::destroyed, f5, &QObject::deleteLater);
    connect(f5, &QShortcut::activated, this, [this] {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
            sub && sub->mdiArea() && sub->mdiArea()->activeSubWindow() != sub)
            return;
        if (m_onAdd || m_onEdit)
            CardSave();
    });
}

void frmAddress::whitenFields()
{
    std::vector<QWidget *> fields{field(Cards::Category), field(Cards::IsMan)};
    for (CardPage *p : m_pages) {
        for (QWidget *w : p->textControls())
            fields.push_back(w);
    }
    for (QWidget *w : fields)
        FieldBehaviour::tint(w, false);
}

void frmAddress::focusField(QWidget *field)
{
    FieldBehaviour::tint(field, true);
    field->setFocus(Qt::OtherFocusReason);
}

// ---- modes --------------------------------------------------------------------------------

void frmAddress::lockFields(bool locked)
{
    // View mode: texts read-only (still selectable), the rest disabled; the movement and
    // link commands work only then.
    for (CardPage *p : m_pages)
        p->setLocked(locked);
    m_label31->setVisible(!locked);
}

void frmAddress::viewToolbar()
{
    // Each command is set once to its state, so one already there is not repainted.
    const bool restricted = MainMod::restrictedUser() || !MainMod::gReadOnly.isEmpty();
    for (int k = 1; k <= 11; ++k) {
        const bool off = k == 9 || k == 10 || (restricted && (k == 5 || k == 6 || k == 7));
        m_commandBar->setEnabled(k, !off);
    }
}

bool frmAddress::refused()
{
    // Rights are checked here, not only by greying the commands: other windows call in too.
    if (!MainMod::restrictedUser())
        return MainMod::refusedReadOnly();
    ui().beep();
    return true;
}

void frmAddress::leaveEditing()
{
    m_onAdd = false;
    m_onEdit = false;
    m_before.clear();
    m_editCode = 0;
    lockFields(true);
    viewToolbar();
}

CardEditor::Form frmAddress::typedForm() const
{
    CardEditor::Form f;
    for (CardPage *p : m_pages)
        p->save(f);
    return f;
}

bool frmAddress::typedChanges() const
{
    return (m_onAdd || m_onEdit) &&
           !CardEditor::changedColumns(m_enteredForm, typedForm(), true).isEmpty();
}

void frmAddress::showNoCard()
{
    ClearCard();
    leaveEditing();
    showHeader();
    m_label4->setText(QStringLiteral("Καρτέλα (0/%1)").arg(rsCards.count()));
}

void frmAddress::CardAddNew()
{
    if (refused() || m_onAdd || m_onEdit)
        return;
    selectTab(0);
    m_onAdd = true;
    ClearCard();
    lockFields(false);
    m_commandBar->editState();
    m_enteredForm = typedForm();
    if (m_pages[0]->isVisibleTo(this))
        focusField(field(Cards::Surname));
    m_label4->setText(QStringLiteral("Προσθήκη νέας καρτέλας"));
}

void frmAddress::CardEdit()
{
    if (refused() || m_onAdd || m_onEdit || rsCards.isEmpty())
        return;
    const qint64 code = NowCode;
    const auto before = CardEditor::snapshot(MainMod::gConn(), code);
    if (!before.ok()) {
        ErrorBox::show(ErrorBox::Situation::Read, before.error);
        return;
    }
    if (!before.value) {
        // Deleted by another user since it was shown: the card after it shows instead.
        ui().beep();
        showInPlaceOfGone(code);
        return;
    }
    // The fields hold the card as shown: a change made since then must not be saved over.
    m_before = m_shown.isEmpty() ? *before.value : m_shown;
    m_editCode = code;
    m_onEdit = true;
    lockFields(false);
    m_commandBar->editState();
    m_enteredForm = typedForm();
    if (m_pages[0]->isVisibleTo(this))
        focusField(field(Cards::Surname));
    m_label4->setText(QStringLiteral("Διόρθωση της καρτέλας"));
}

// ---- save ---------------------------------------------------------------------------------

void frmAddress::reportSaveError(const QString &error)
{
    ErrorBox::show(ErrorBox::situationText(ErrorBox::Situation::Save) +
                       QStringLiteral("\nΕλέγχετε τα αριθμητικά πεδία οτι είναι αριθμοι! "),
                   error);
}

void frmAddress::CardSave()
{
    if (!m_onAdd && !m_onEdit)
        return;
    if (refused())
        return;

    // Each page puts its fields into the form, as the field table binds them.
    const CardEditor::Form f = typedForm();

    const CardEditor::Missing missing = CardEditor::validate(f);
    if (missing != CardEditor::Missing::Nothing) {
        Ui::msg(CardEditor::message(missing), MsgButtons::Ok, MsgIcon::Critical, QString());
        selectTab(0);
        focusField(field(missing == CardEditor::Missing::Category  ? Cards::Category
                         : missing == CardEditor::Missing::Surname ? Cards::Surname
                                                                   : Cards::FirstName));
        return;
    }

    CardEditor::Converted card = CardEditor::convert(f, ui().today());
    if (!card.ok()) {
        reportSaveError(card.error);
        return;
    }
    const auto category = CardEditor::categoryCode(MainMod::gConn(), f.category);
    if (!category.ok() || !category.value) {
        ErrorBox::show(ErrorBox::Situation::Save,
                       category.ok()
                           ? QStringLiteral("Δεν υπάρχει η κατηγορία «%1»").arg(f.category)
                           : category.error);
        return;
    }
    card.card.category = *category.value;

    const CardEditor::Written written =
        m_onAdd ? CardEditor::insertCard(MainMod::gConn(), card.card, card.nameDayChosen)
                : writeEdit(f, card);
    if (!written.ok()) {
        // The window stays in its mode with the typed values; a save again writes only the
        // changed fields and checks them against the card as stored then.
        ErrorBox::show(ErrorBox::Situation::Save, written.error);
        return;
    }
    if (!written.value) {
        keepTypedOfGone(f, card);
        return;
    }

    m_onAdd = false;
    m_onEdit = false;
    m_before.clear();
    m_editCode = 0;
    NowCode = *written.value;
    ClearCard();
    selectTab(0);
    placeInList(*written.value);
    ShowCard(true);
}

CardEditor::Written frmAddress::writeEdit(const CardEditor::Form &form,
                                          const CardEditor::Converted &card)
{
    const QStringList changedNames =
        CardEditor::changedColumns(m_shownForm, form, card.nameDayChosen);
    const QStringList columns = CardFields::savedColumns(true);
    QList<bool> changed;
    for (const QString &c : columns)
        changed << changedNames.contains(c);
    return SaveConflict::save(
        QStringLiteral("την καρτέλα"), [this](const QString &c) { return fieldCaption(c); },
        columns, m_before, changed,
        [&](const QVariantList &shown, const QList<bool> &toWrite) {
            QStringList names;
            for (qsizetype i = 0; i < columns.size(); ++i)
                if (toWrite[i])
                    names << columns[i];
            return CardEditor::updateCard(MainMod::gConn(), m_editCode, card.card, names, shown);
        });
}

void frmAddress::keepTypedOfGone(const CardEditor::Form &form, const CardEditor::Converted &card)
{
    // Another copy deleted the card being edited: what the user typed becomes a new card, or
    // goes to the clipboard; either way the edit ends and the card leaves the browse list.
    const qint64 gone = m_editCode;
    const bool asNew =
        Ui::msg(QStringLiteral("Η καρτέλα δεν υπάρχει πια (διαγράφηκε από άλλο χρήστη).\n"
                               "Να αποθηκευτούν όσα γράψατε ως νέα καρτέλα;\n"
                               "(Όχι: αντιγράφονται στο πρόχειρο, για να τα επικολλήσετε "
                               "όπου θέλετε)"),
                MsgButtons::YesNo, MsgIcon::Exclamation) == MsgAnswer::Yes;
    if (asNew) {
        const CardEditor::Written added =
            CardEditor::insertCard(MainMod::gConn(), card.card, card.nameDayChosen);
        if (!added.ok()) {
            // Still in edit mode with the typed values: a save again asks again.
            ErrorBox::show(ErrorBox::Situation::Save, added.error);
            return;
        }
        leaveEditing();
        rsCards.remove(gone);
        NowCode = *added.value;
        ClearCard();
        selectTab(0);
        placeInList(*added.value);
        ShowCard(true);
        return;
    }
    QApplication::clipboard()->setText(typedText(form));
    leaveEditing();
    if (showInPlaceOfGone(gone))
        return;
    if (rsCards.isEmpty()) {
        showNoCard();
        return;
    }
    if (!rsCards.hasCurrent())
        rsCards.moveFirst();
    NowCode = rsCards.currentCode();
    ShowCard(true);
}

QString frmAddress::typedText(const CardEditor::Form &form) const
{
    // One line a filled field, under the caption the user reads beside it.
    CardEditor::Form typed = form;
    QStringList lines;
    for (const CardFields::Field &f : CardFields::all()) {
        if (!f.savedWith(true) || f.kind == CardFields::Kind::Photo)
            continue;
        QString text;
        if (const QString *t = typed.typed(f.column))
            text = *t;
        else if (f.kind == CardFields::Kind::YesNo)
            text = f.value(typed.card).toBool() ? QStringLiteral("Ναι") : QString();
        else
            text = f.value(typed.card).toString();
        if (!text.trimmed().isEmpty())
            lines << fieldCaption(f.column) + QStringLiteral(": ") + text;
    }
    return lines.join(u'\n');
}

QString frmAddress::fieldCaption(const QString &column) const
{
    // The caption the user reads beside the field; the user-defined fields are named by theirs.
    if (QWidget *w = field(column); w && !w->accessibleName().isEmpty())
        return w->accessibleName();
    const CardFields::Field *f = CardFields::byColumn(column);
    if (f && !f->caption.isEmpty())
        return f->caption;
    return column;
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
        ErrorBox::show(QStringLiteral("Πρόβλημα κατά την διαγραφή της καρτέλας! "), deleted.error);
        m_commandBar->hidePressed(7);
        return;
    }
    rsCards.removeCurrent();
    if (rsCards.isEmpty()) {
        showNoCard();
    } else {
        rsCards.moveFirst();
        NowCode = rsCards.currentCode();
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
        NowCode = rsCards.currentCode();
    }
    // An edit is undone by showing the stored card again.
    ShowCard(true);
}

bool frmAddress::mayLeaveTypedCard()
{
    if (!m_onAdd && !m_onEdit)
        return true;
    const QString text = m_onAdd
                             ? QStringLiteral("Η νέα καρτέλα που γράφετε δεν έχει αποθηκευτεί.\n"
                                              "Να αφεθεί χωρίς αποθήκευση;")
                             : QStringLiteral("Οι αλλαγές της καρτέλας δεν έχουν αποθηκευτεί.\n"
                                              "Να αφεθούν χωρίς αποθήκευση;");
    if (Ui::msg(text, MsgButtons::YesNo, MsgIcon::Question) != MsgAnswer::Yes)
        return false;
    leaveEditing();
    return true;
}

void frmAddress::CardFind()
{
    frmFind::Show({.window = this,
                   .offset = {480, 2880},
                   .modal = true,
                   .picked = [](const frmFind::Pick &p) { showPicked(p.code, false); }});
}
