/*
 * Lets the user compose a card query from ticked display fields and a list of criterion rows, turn
 * it into SQL, keep it under a name, and run it in the result list. The constructor lays out the
 * widgets and ends with FillList, which reads the field catalogue and the saved names. Choosing a
 * criterion field calls setUpFor, which fills the relation box and sets up the value editor.
 * Choosing a connective appends a row, and the End connective builds the statement. run either
 * builds, reuses the last built query, or checks a typed statement, then closes this window and
 * opens frmList2; m_catalogue, m_fieldKind, m_built, m_builtText and m_sqlEdited carry state
 * between these steps.
 */
#include "queries/frmQuerysNew.h"

#include "cards/CardStore.h"
#include "kit/ChildWindow.h"
#include "kit/FormKit.h"
#include "kit/MenuKeys.h"
#include "platform/Fonts.h"
#include "platform/Twips.h"
#include "platform/TypedBoxes.h"
#include "platform/UiServices.h"
#include "printing/ContactsStore.h"
#include "queries/HandSql.h"
#include "queries/QueryBuild.h"
#include "queries/QueryOperators.h"
#include "queries/QueryStore.h"
#include "queries/frmList2.h"
#include "session/ErrorBox.h"
#include "session/MDIMain.h"
#include "session/MainMod.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Role under which each display-field item keeps its catalogue column; FillList writes it and
// tickedColumns reads it back.
constexpr int TagRole = Qt::UserRole + 1;

// Criterion row columns: caption, column, relation, value, connective, kind.
enum RowColumn { Caption, Column, Relation, Value, Connective, Kind };

// Object name that marks the delete action in whichever popup menu is used, so showRowMenu can
// find it in the main window's menu as well as in this window's own.
const QString DeleteItem = QStringLiteral("mnuDeleteQuery");

// Shared look of both lists here: headerless grid, 8 point bold, with mouse tracking on.
QTreeWidget *reportList(QWidget *parent, const QString &name, int left, int top, int width,
                        int height)
{
    auto *list = FormKit::list(
        parent, name, left, top, width, height,
        {.points = 8, .bold = true, .lines = FormKit::ListLook::Lines::Grid, .box = true});
    list->setHeaderHidden(true);
    list->setMouseTracking(true);
    return list;
}

} // namespace

// FillList runs last because it fills m_fields, m_cmbFields, m_saved and m_sql, which must all
// exist by then.
frmQuerysNew::frmQuerysNew()
{
    setObjectName(QStringLiteral("frmQuerysNew"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Δημιουργία Επιλογών..."));
    setFixedSize(Twips::rect(0, 0, 10305, 6945).size());
    ChildWindow::keepPlace(this, {QStringLiteral("QueryNewLeft"), QStringLiteral("QueryNewTop")});

    // The entries keep the order that action(k) switches on: clear fields, clear criteria, delete,
    // edit SQL, save, exit, run.
    static const char *tips[7] = {"Καθαρισμός των επιλεγμένων για εμφάνιση πεδίων",
                                  "Καθαρισμός των κριτηρίων της επιλογής",
                                  "Διαγραφή της συγκεκριμένης αποθηκευμένης επιλογής",
                                  "Διόρθωση ερωτήματος σε γλώσσα SQL",
                                  "Αποθήκευση της επιλογής",
                                  "Έξοδος από την δημιουργία επιλογών...",
                                  "Εμφάνιση της επιλογής"};
    static const QStyle::StandardPixmap icons[7] = {
        QStyle::SP_DialogResetButton, QStyle::SP_DialogDiscardButton,
        QStyle::SP_TrashIcon,         QStyle::SP_FileDialogContentsView,
        QStyle::SP_DialogSaveButton,  QStyle::SP_DialogCloseButton,
        QStyle::SP_MediaPlay};
    for (int k = 0; k < 7; ++k) {
        // Buttons step 720 twips from 240, so k = 6 (run) sits at 240 + 6 * 720 = 4560.
        auto *b = FormKit::place(new QToolButton(this), FormKit::arrayName("lblClick", k),
                                 240 + 720 * k, 120, 615, 615);
        b->setAutoRaise(true);
        b->setIcon(style()->standardIcon(icons[k]));
        b->setIconSize(b->size() - QSize(8, 8));
        b->setToolTip(QString::fromUtf8(tips[k]));
        FormKit::reachedByKeys(b);
        connect(b, &QToolButton::clicked, this, [this, k] { action(k); });
        // Deleting and saving a stored query write to the data.
        if (k == 2 || k == 4)
            MainMod::keepWritesOff({static_cast<QWidget *>(b)});
    }

    // Checkable display fields; the hidden second column is unused, as the column code travels
    // under TagRole.
    m_fields = reportList(this, QStringLiteral("ListView1"), 240, 900, 3000, 3300);
    m_fields->setHeaderLabels({QStringLiteral("Description"), QStringLiteral("Code")});
    m_fields->setColumnWidth(0, Twips::toPx(2500));
    m_fields->setColumnHidden(1, true);
    // Both signals refresh the summary; ticks set under a QSignalBlocker (FillList, untickAll,
    // loadQuery) bypass this, so those paths clear or refresh the summary themselves.
    connect(m_fields, &QTreeWidget::itemChanged, this, [this] { refreshSelFields(); });
    connect(m_fields, &QTreeWidget::itemClicked, this, [this] { refreshSelFields(); });

    auto *step1 =
        FormKit::place(new QToolButton(this), QStringLiteral("lblStep1"), 3300, 900, 375, 375);
    step1->setAutoRaise(true);
    step1->setArrowType(Qt::DownArrow);
    step1->setToolTip(QStringLiteral("Ενημέρωση των επιλεγμένων πεδίων"));
    FormKit::reachedByKeys(step1);
    connect(step1, &QToolButton::clicked, this, [this] { refreshSelFields(); });

    m_selFields = FormKit::place(new QPlainTextEdit(this), QStringLiteral("txtSelFields"), 240,
                                 4320, 3435, 900);
    m_selFields->setReadOnly(true);
    m_selFields->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    const QFont bold = Fonts::font(QStringLiteral("Tahoma"), 8.25, true);
    const QFont fixed = Fonts::font(QStringLiteral("Courier New"), 9);
    FormKit::label(this, QStringLiteral("Label1"), QStringLiteral("Όνομα πεδίου"), bold, 3840, 900,
                   3000);
    FormKit::label(this, QStringLiteral("Label2"), QStringLiteral("Τελεστής"), bold, 6960, 900,
                   3105);
    FormKit::label(this, QStringLiteral("Label3"), QStringLiteral("Κείμενο"), bold, 3840, 1560,
                   3000);
    FormKit::label(this, QStringLiteral("Label4"), QStringLiteral("Σύνδεσμος"), bold, 6960, 1560,
                   1500);
    m_cmbFields =
        FormKit::place(new QComboBox(this), QStringLiteral("cmbFields"), 3840, 1140, 3000, 315);
    m_operators =
        FormKit::place(new QComboBox(this), QStringLiteral("Combo1"), 6960, 1140, 3105, 315);
    m_what = FormKit::textBox(this, QStringLiteral("txtWhat"), 0, 3840, 1800, 3000, 315);
    m_connective =
        FormKit::place(new QComboBox(this), QStringLiteral("Combo2"), 6960, 1800, 1500, 315);
    for (QWidget *w : {static_cast<QWidget *>(m_cmbFields), static_cast<QWidget *>(m_operators),
                       static_cast<QWidget *>(m_what), static_cast<QWidget *>(m_connective)})
        w->setFont(fixed);
    // No connective starts chosen, so picking any entry, even And, fires activated and adds a row.
    m_connective->addItems({QueryOperators::And, QueryOperators::Or, QueryOperators::End});
    m_connective->setCurrentIndex(-1);
    connect(m_cmbFields, &QComboBox::activated, this,
            [this] { setUpFor(m_cmbFields->currentText()); });
    // addRow gets the activated index and reads that entry's text itself.
    connect(m_connective, &QComboBox::activated, this, &frmQuerysNew::addRow);
    // Both validators are parented to the value editor so they live as long as it does; the
    // FillCombo* set-ups swap between them and none.
    m_digits =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,10}")), m_what);
    // In a number only digits and the decimal comma can be typed.
    m_number =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,]*")), m_what);
    // The design set-up of the value editor: digits only.
    m_what->setValidator(m_digits);
    // The value editor takes the focus with its whole text selected.
    TypedBoxes::selectOnEntry(m_what);

    m_rows = reportList(this, QStringLiteral("ListView2"), 3840, 2280, 6225, 2160);
    m_rows->setHeaderLabels({QStringLiteral("Πεδιο"), QStringLiteral("Code"),
                             QStringLiteral("Σχέση"), QStringLiteral("Κριτήριο"),
                             QStringLiteral("Επιπλέον"), QStringLiteral("type")});
    // Widths are in twips; the zero entries hide the Column and Kind columns, which rows() still
    // reads back.
    static const int widths[6] = {2500, 0, 2300, 2500, 1000, 0};
    // The zero-width columns carry data the user never sees.
    for (int c = 0; c < 6; ++c) {
        m_rows->setColumnWidth(c, Twips::toPx(widths[c]));
        m_rows->setColumnHidden(c, widths[c] == 0);
    }
    // Mouse and keyboard both open the row menu through showRowMenu with a position in the list.
    m_rows->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_rows, &QWidget::customContextMenuRequested, this, &frmQuerysNew::showRowMenu);
    MenuKeys::install(m_rows, [this](const QPoint &pos) { showRowMenu(pos); });

    FormKit::label(this, QStringLiteral("Label5"), QStringLiteral("Αποθηκευμένες Επιλογές"), bold,
                   3840, 4560, 3000);
    m_saved = FormKit::place(new QComboBox(this), QStringLiteral("Combo3"), 3840, 4800, 4200, 315);
    // loadQuery gets the activated index; index 0 is the blank entry FillCombo puts first.
    connect(m_saved, &QComboBox::activated, this, &frmQuerysNew::loadQuery);

    m_sql =
        FormKit::place(new QPlainTextEdit(this), QStringLiteral("txtSql"), 240, 5400, 9825, 1380);
    m_sql->setReadOnly(true);
    // Opened for typing, the statement keeps Tab: Ctrl+Tab leaves it.
    TypedBoxes::ctrlTabLeaves(m_sql);
    // setSqlText raises m_writingSql around its own writes, so only typing marks the statement as
    // edited, which run then checks.
    connect(m_sql, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_writingSql)
            m_sqlEdited = true;
    });

    FillList();
}

frmQuerysNew *frmQuerysNew::bringForward()
{
    return ChildWindow::open<frmQuerysNew>([] { return new frmQuerysNew; });
}

// Reads the catalogue; on a read failure it returns with the field list empty and the saved names
// unread.
void frmQuerysNew::FillList()
{
    m_sql->setReadOnly(true);
    m_fields->clear();
    const auto catalogue = QueryCatalogue::read(MainMod::gConn());
    if (!catalogue.ok()) {
        ErrorBox::show(ErrorBox::Situation::Read, catalogue.error);
        return;
    }
    m_catalogue = *catalogue.value;
    // Adding checkable items would otherwise emit itemChanged and refresh the summary for each
    // one.
    const QSignalBlocker block(m_fields);
    for (const QueryCatalogue::Field &f : m_catalogue.displayFields()) {
        auto *item = new QTreeWidgetItem(m_fields, {f.caption});
        item->setData(0, TagRole, f.column);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
    }
    m_cmbFields->addItems(m_catalogue.criterionCaptions());
    m_cmbFields->setCurrentIndex(-1);
    FillCombo();
}

// The leading blank entry makes index 0 mean no saved query: saveQuery overwrites only when index
// > 0, while loadQuery and deleteQuery ignore 0 and below. On a read failure only the blank entry
// remains.
void frmQuerysNew::FillCombo()
{
    m_saved->clear();
    m_saved->addItem(QString());
    const auto names = QueryStore::names(MainMod::gConn());
    if (!names.ok())
        ErrorBox::show(ErrorBox::Situation::Read, names.error);
    else
        m_saved->addItems(*names.value);
    m_saved->setCurrentIndex(-1);
    m_sql->setReadOnly(true);
}

// Selects the first relation when there is one, and records the kind that addRow validates against
// and stores in the row's Kind column.
void frmQuerysNew::fillOperators(const QStringList &entries, const QString &kind)
{
    m_operators->clear();
    m_operators->addItems(entries);
    m_operators->setCurrentIndex(entries.isEmpty() ? -1 : 0);
    m_fieldKind = kind;
}

// Text accepts anything: no validator, no mask, and the old value is cleared.
void frmQuerysNew::FillComboText()
{
    fillOperators(QueryOperators::labels(QueryOperators::Text), QueryOperators::Text);
    m_what->setValidator(nullptr);
    m_what->setInputMask(QString());
    m_what->setEnabled(true);
    m_what->clear();
}

// The mask is set between saving and restoring the text, so a date already typed survives; addRow
// still checks it with QueryBuild::validDate.
void frmQuerysNew::FillComboDate()
{
    fillOperators(QueryOperators::labels(QueryOperators::Date), QueryOperators::Date);
    m_what->setValidator(nullptr);
    const QString kept = m_what->text();
    m_what->setInputMask(QStringLiteral("99/99/9999;_"));
    m_what->setText(kept);
    m_what->setEnabled(true);
}

// Digits and commas only; addRow turns the text into a normalised number and refuses what cannot
// be read.
void frmQuerysNew::FillComboNumber()
{
    fillOperators(QueryOperators::labels(QueryOperators::Number), QueryOperators::Number);
    m_what->setInputMask(QString());
    m_what->setValidator(m_number);
    m_what->setEnabled(true);
    m_what->clear();
}

// A yes/no criterion takes its meaning from the relation alone, so the editor is disabled, though
// its text is left as it was.
void frmQuerysNew::FillComboBoolean()
{
    fillOperators(QueryOperators::labels(QueryOperators::Boolean), QueryOperators::Boolean);
    m_what->setValidator(nullptr);
    m_what->setInputMask(QString());
    m_what->setEnabled(false);
}

// For these fields the relation box lists the stored values of combo n instead of operators, and
// the editor is disabled and emptied; on a read failure the editors stay as they were.
void frmQuerysNew::FillComboCombo(int n)
{
    const auto values = CardStore::comboValues(MainMod::gConn(), n);
    if (!values.ok()) {
        ErrorBox::show(ErrorBox::Situation::Read, values.error);
        return;
    }
    fillOperators(*values.value, QueryOperators::Combos);
    m_what->setValidator(nullptr);
    m_what->setInputMask(QString());
    m_what->setEnabled(false);
    m_what->clear();
}

// Same as FillComboCombo, with the category descriptions as the choices; BuildSql later maps a
// description to its code.
void frmQuerysNew::FillComboCategories()
{
    const auto values = CardStore::categoryDescriptions(MainMod::gConn());
    if (!values.ok()) {
        ErrorBox::show(ErrorBox::Situation::Read, values.error);
        return;
    }
    fillOperators(*values.value, QueryOperators::Categories);
    m_what->setValidator(nullptr);
    m_what->setInputMask(QString());
    m_what->setEnabled(false);
    m_what->clear();
}

// The order of checks decides the set-up: a caption equal to one of combo captions 1 to 4 wins
// over its catalogue kind, then the category caption, then the catalogue kind. For example, a
// caption matching comboCaptions[2] always lists combo 2's values.
void frmQuerysNew::setUpFor(const QString &caption)
{
    if (caption.isEmpty())
        return;
    for (int n = 1; n <= 4; ++n)
        if (!m_catalogue.comboCaptions[n].isEmpty() && caption == m_catalogue.comboCaptions[n]) {
            FillComboCombo(n);
            return;
        }
    if (caption == QueryOperators::CategoryCaption) {
        FillComboCategories();
        return;
    }
    const QueryCatalogue::Field *f = m_catalogue.byColumn(m_catalogue.columnOfCaption(caption));
    const QString kind = f ? f->kind : QString();
    if (kind == QueryOperators::Number)
        FillComboNumber();
    else if (kind == QueryOperators::Date)
        FillComboDate();
    else if (kind == QueryOperators::Boolean)
        FillComboBoolean();
    else if (kind == QueryOperators::Text)
        FillComboText();
    // Any other kind (a picture) leaves the editors as they were.
}

// Called once a statement is built, so no row can be added after the End row; clearing criteria,
// deleting a query or removing the End row re-enables the editors.
void frmQuerysNew::DisableComp()
{
    for (QWidget *w : {static_cast<QWidget *>(m_cmbFields), static_cast<QWidget *>(m_operators),
                       static_cast<QWidget *>(m_connective), static_cast<QWidget *>(m_what)})
        w->setEnabled(false);
}

void frmQuerysNew::EnableComp()
{
    for (QWidget *w : {static_cast<QWidget *>(m_cmbFields), static_cast<QWidget *>(m_operators),
                       static_cast<QWidget *>(m_connective), static_cast<QWidget *>(m_what)})
        w->setEnabled(true);
}

void frmQuerysNew::refreshSelFields()
{
    m_selFields->setPlainText(tickedCaptions().join(QStringLiteral(", ")));
}

void frmQuerysNew::setSqlText(const QString &text)
{
    m_writingSql = true;
    m_sql->setPlainText(text);
    m_writingSql = false;
}

// Catalogue columns of the ticked fields in list order, as QueryBuild::build needs them;
// tickedCaptions gives the captions, which saveQuery stores and loadQuery matches.
QStringList frmQuerysNew::tickedColumns() const
{
    QStringList out;
    for (int i = 0; i < m_fields->topLevelItemCount(); ++i)
        if (m_fields->topLevelItem(i)->checkState(0) == Qt::Checked)
            out << m_fields->topLevelItem(i)->data(0, TagRole).toString();
    return out;
}

QStringList frmQuerysNew::tickedCaptions() const
{
    QStringList out;
    for (int i = 0; i < m_fields->topLevelItemCount(); ++i)
        if (m_fields->topLevelItem(i)->checkState(0) == Qt::Checked)
            out << m_fields->topLevelItem(i)->text(0);
    return out;
}

void frmQuerysNew::untickAll()
{
    const QSignalBlocker block(m_fields);
    for (int i = 0; i < m_fields->topLevelItemCount(); ++i)
        m_fields->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
}

// Rebuilds each criterion from its row's cells, including the hidden column and kind.
QList<QueryRow> frmQuerysNew::rows() const
{
    QList<QueryRow> out;
    for (int i = 0; i < m_rows->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *it = m_rows->topLevelItem(i);
        out << QueryRow{it->text(Caption), it->text(Column),     it->text(Relation),
                        it->text(Value),   it->text(Connective), it->text(Kind)};
    }
    return out;
}

void frmQuerysNew::appendRow(const QueryRow &row)
{
    new QTreeWidgetItem(
        m_rows, {row.caption, row.column, row.relation, row.value, row.connective, row.kind});
}

// Checks run in order: field, relation, date, number, and the first failure puts the focus back on
// the editor concerned. A valid number is written back in its normalised form before the row is
// stored. Afterwards the field box moves to its first entry and the editors are set up for it; an
// End connective then builds the statement.
void frmQuerysNew::addRow(int connective)
{
    const QString chosen = m_connective->itemText(connective);
    if (m_cmbFields->currentText().isEmpty() && m_cmbFields->currentIndex() < 0) {
        Ui::msg(QStringLiteral("Δεν έχετε επιλέξει το πεδίο!"), MsgButtons::Ok, MsgIcon::Critical);
        m_cmbFields->setFocus();
        return;
    }
    if (m_operators->currentText().isEmpty()) {
        Ui::msg(QStringLiteral("Δεν έχετε επιλέξει τη σχέση!"), MsgButtons::Ok, MsgIcon::Critical);
        m_operators->setFocus();
        return;
    }
    QString value = m_what->text();
    if (m_fieldKind == QueryOperators::Date && !QueryBuild::validDate(value)) {
        Ui::msg(QStringLiteral("Δεν έχετε συμπληρώσει σωστά την ημερομηνία!"), MsgButtons::Ok,
                MsgIcon::Critical);
        TypedBoxes::focusBack(m_what);
        return;
    }
    if (m_fieldKind == QueryOperators::Number) {
        bool ok = false;
        value = QueryBuild::normalisedNumber(value, &ok);
        if (!ok) {
            Ui::msg(QStringLiteral("Δεν έχετε συμπληρώσει σωστά τον αριθμό!"), MsgButtons::Ok,
                    MsgIcon::Critical);
            TypedBoxes::focusBack(m_what);
            return;
        }
        m_what->setText(value);
    }
    const QString caption = m_cmbFields->currentText();
    appendRow({caption, m_catalogue.columnOfCaption(caption), m_operators->currentText(), value,
               chosen, m_fieldKind});
    m_cmbFields->setCurrentIndex(m_cmbFields->count() > 0 ? 0 : -1);
    setUpFor(m_cmbFields->currentText());
    if (chosen == QueryOperators::End)
        BuildSql();
}

// Category descriptions are turned into codes at build time. An error shows the read error box and
// a message is shown as plain information; both return false so run stops. On success the text,
// the query and its text are kept, and the criterion editors are locked.
bool frmQuerysNew::BuildSql()
{
    m_sql->setReadOnly(true);
    const QueryBuild::Outcome built =
        QueryBuild::build(m_catalogue, tickedColumns(), rows(), [](const QString &description) {
            return ContactsStore::categoryCode(MainMod::gConn(), description);
        });
    if (!built.error.isEmpty()) {
        ErrorBox::show(ErrorBox::Situation::Read, built.error);
        return false;
    }
    if (!built.message.isEmpty()) {
        if (built.message == QueryBuild::NoFields)
            m_selFields->clear();
        Ui::msg(built.message);
        return false;
    }
    setSqlText(built.text);
    m_built = built.query;
    m_builtText = built.text;
    DisableComp();
    return true;
}

// index follows the order of the tool buttons' tips.
void frmQuerysNew::action(int index)
{
    switch (index) {
    case 0:
        untickAll();
        m_selFields->clear();
        setSqlText(QString());
        break;
    case 1:
        // Entry 0 is And, the first connective added.
        m_connective->setCurrentIndex(0);
        m_rows->clear();
        setSqlText(QString());
        EnableComp();
        setUpFor(m_cmbFields->currentText());
        break;
    case 2:
        deleteQuery();
        break;
    case 3:
        // Opens the statement for typing; any keystroke then sets m_sqlEdited, so run takes the
        // typed text.
        m_sql->setReadOnly(false);
        m_sql->setFocus();
        break;
    case 4:
        saveQuery();
        break;
    case 5:
        ChildWindow::close(this);
        break;
    case 6:
        run();
        break;
    default:
        break;
    }
}

// Three cases: nothing typed builds afresh; text still equal to the last build reuses that build's
// query; otherwise the typed statement runs as it stands.
void frmQuerysNew::run()
{
    CardQuery query;
    if (!m_sqlEdited) {
        // A refused build runs nothing: the previous query's result is never shown for it.
        if (!BuildSql())
            return;
        query = m_built;
    } else if (!m_builtText.isEmpty() && m_sql->toPlainText() == m_builtText) {
        // The box holds what a build wrote over the typed text; its dates are written for
        // reading, so the build's own query runs.
        query = m_built;
    } else {
        const QString text = m_sql->toPlainText();
        if (text.trimmed().isEmpty())
            return;
        // The typed statement is checked before this window closes, so a bad statement leaves the
        // builder open with the message.
        const auto columns = HandSql::columns(MainMod::gConn(), text);
        if (!columns.ok()) {
            Ui::msg(columns.error, MsgButtons::Ok, MsgIcon::Critical);
            return;
        }
        query.handEdited = text;
    }
    // The builder closes before the list opens, so the builder is gone when frmList2 shows its
    // result.
    ChildWindow::close(this);
    frmList2::showQuery(query);
}

// Stores the ticked captions and the criterion rows under a name, not the SQL text. A selected
// saved entry is overwritten; otherwise the user types a name, and cancelling or leaving it empty
// saves nothing.
void frmQuerysNew::saveQuery()
{
    const QStringList fields = tickedCaptions();
    if (fields.isEmpty()) {
        Ui::msg(QueryBuild::NoFields);
        m_selFields->clear();
        return;
    }
    QString name;
    const bool overwrite = m_saved->currentIndex() > 0;
    if (overwrite) {
        name = m_saved->currentText();
    } else {
        const auto typed =
            ui().input(QStringLiteral("Συμπληρώστε τη περιγραφή της επιλογής!"), QString(), {});
        if (!typed || typed->isEmpty())
            return;
        name = *typed;
    }
    const auto saved = QueryStore::save(MainMod::gConn(), name, overwrite, fields, rows());
    if (!saved.ok()) {
        ErrorBox::show(ErrorBox::Situation::Save, saved.error);
        return;
    }
    // The new name appears only after the names are read again.
    FillCombo();
    Ui::msg(QStringLiteral("Η αποθήκευση της επιλογής τελείωσε επιτυχώς!!!"));
}

// Ticks each field whose caption is among the saved ones, with signals blocked, then refreshes the
// summary once. The rows are replaced, and the statement is rebuilt.
void frmQuerysNew::loadQuery(int index)
{
    if (index <= 0)
        return;
    const auto saved = QueryStore::load(MainMod::gConn(), m_saved->itemText(index));
    if (!saved.ok()) {
        ErrorBox::show(ErrorBox::Situation::Read, saved.error);
        return;
    }
    if (!saved.value) {
        // Deleted by another copy of the program meanwhile.
        FillCombo();
        return;
    }
    {
        const QSignalBlocker block(m_fields);
        for (int i = 0; i < m_fields->topLevelItemCount(); ++i) {
            QTreeWidgetItem *it = m_fields->topLevelItem(i);
            it->setCheckState(0, saved.value->fields.contains(it->text(0)) ? Qt::Checked
                                                                           : Qt::Unchecked);
        }
    }
    refreshSelFields();
    m_rows->clear();
    for (const QueryRow &r : saved.value->rows)
        appendRow(r);
    BuildSql();
}

// After confirmation and a successful remove, every part of the builder is reset and the names are
// read again.
void frmQuerysNew::deleteQuery()
{
    if (m_saved->currentIndex() <= 0)
        return;
    if (Ui::msg(QStringLiteral("Να συνεχίσω με διαγραφή της Επιλογής;"), MsgButtons::YesNo) !=
        MsgAnswer::Yes)
        return;
    const auto removed = QueryStore::remove(MainMod::gConn(), m_saved->currentText());
    if (!removed.ok()) {
        ErrorBox::show(ErrorBox::Situation::Save, removed.error);
        return;
    }
    untickAll();
    m_selFields->clear();
    setSqlText(QString());
    m_rows->clear();
    EnableComp();
    FillCombo();
}

// Prefers the main window's query menu; otherwise this window builds its own once and keeps it as
// its child.
QMenu *frmQuerysNew::popupMenu()
{
    if (MDIMain *main = MDIMain::instance())
        if (QMenu *host = main->popupMenu(QStringLiteral("mnuPopUpQuery")))
            return host;
    // Without the main window the window carries the same menu.
    if (!m_ownMenu) {
        m_ownMenu = new QMenu(this);
        m_ownMenu->setObjectName(QStringLiteral("mnuPopUpQuery"));
        QAction *a = m_ownMenu->addAction(QStringLiteral("Διαγραφή"));
        a->setObjectName(DeleteItem);
        // The handler is static and finds the open builder through ChildWindow::find, as the host
        // menu's action is also handled there.
        connect(a, &QAction::triggered, this, [] { mnuDeleteQuery_Click(); });
    }
    return m_ownMenu;
}

// Clicking a row makes it current and enables delete; empty space clears the selection and
// disables delete.
void frmQuerysNew::showRowMenu(const QPoint &pos)
{
    QTreeWidgetItem *item = m_rows->itemAt(pos);
    if (item)
        m_rows->setCurrentItem(item);
    else
        m_rows->clearSelection();
    QMenu *menu = popupMenu();
    for (QAction *a : menu->actions())
        if (a->objectName() == DeleteItem)
            a->setEnabled(item != nullptr);
    // aa keeps the clicked row's position plus one: the third row gives 3.
    if (item)
        aa = m_rows->indexOfTopLevelItem(item) + 1;
    menu->popup(m_rows->viewport()->mapToGlobal(pos));
}

// Removes the row at aa - 1 and sets aa back to 0, so a second trigger removes nothing. Removing
// the End row re-enables the editors so the criteria can be finished again.
void frmQuerysNew::mnuDeleteQuery_Click()
{
    auto *w = ChildWindow::find<frmQuerysNew>();
    if (!w || w->aa < 1 || w->aa > w->m_rows->topLevelItemCount())
        return;
    QTreeWidgetItem *it = w->m_rows->takeTopLevelItem(w->aa - 1);
    const bool end = it->text(Connective) == QueryOperators::End;
    delete it;
    w->aa = 0;
    if (end)
        w->EnableComp();
}
