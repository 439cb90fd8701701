/*
 * Runs a child window that copies the records of a table reached through an ODBC source into a
 * chosen destination table, with the fields paired by drag and drop. The user double-clicks a
 * source table, then a destination table: Frame1 gives way to Frame3, and then to the source field
 * grid shown beside the target grid, whose hidden third column names each destination column.
 * Dragging a field out of the source grid writes it into the second column of the target row it
 * lands on, and a popup menu clears a pairing. Command2 builds an ImportRun::Plan from the two
 * labels, the category and the paired rows, and runs it on a worker thread over connections of its
 * own. The thread shares only the m_stop flag and a Run record with the end handler, and m_running
 * greys the controls meanwhile; a close asked for during the run waits for its end.
 */
#include "transfer/frmImportDBF.h"

#include "data/Cards.h"
#include "data/CustomFields.h"
#include "data/Database.h"
#include "fields/ListStore.h"
#include "kit/ChildWindow.h"
#include "kit/FormKit.h"
#include "kit/MenuKeys.h"
#include "kit/OffThread.h"
#include "kit/ThreadedFill.h"
#include "platform/Fonts.h"
#include "platform/SystemMessage.h"
#include "platform/Twips.h"
#include "platform/UiServices.h"
#include "session/ErrorBox.h"
#include "session/MDIMain.h"
#include "session/MainMod.h"
#include "transfer/DeleteAllCards.h"
#include "transfer/ImportMapping.h"
#include "transfer/ImportRun.h"
#include "transfer/ImportSource.h"
#include "transfer/ImportStore.h"

#include <QApplication>
#include <QComboBox>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <memory>

// The MIME format of a field dragged out of the source grid. The window and the filtered widgets
// accept a drag, and the target grid takes a drop, only when the data carries this format, so
// other drags pass by.
const QString frmImportDBF::DragFormat = QStringLiteral("application/x-kordalin-import-field");

namespace {

// Row height in pixels, from the twips height ImportMapping uses for its row arithmetic; the
// integer division drops any remainder.
constexpr int kRowPx = ImportMapping::RowTwips / Twips::perPixel;

// Caption for the table lists, with the count in brackets.
QString tablesCount(int n)
{
    return QStringLiteral("Σύνολο Πινάκων (") + QString::number(n) + QStringLiteral(")");
}

QString fieldsCount(int n)
{
    return QStringLiteral("Σύνολο Πεδίων (") + QString::number(n) + QStringLiteral(")");
}

// One-column table list at a fixed place inside its frame; both the source and the destination
// lists are built here so that they look alike.
QTreeWidget *tableList(QWidget *parent, const QString &name)
{
    auto *list = FormKit::list(parent, name, 120, 240, 3615, 3975, {.points = 8, .bold = true});
    list->setHeaderLabels({QStringLiteral("ΠΙΝΑΚΕΣ")});
    list->setColumnWidth(0, Twips::toPx(2000));
    return list;
}

// Not a FormKit::list: a headerless grid of cells whose rows the drop arithmetic counts.
QTableWidget *grid(QWidget *parent, const QString &name, int width, int columns)
{
    // Starts with a single row; the fill functions grow it one row at a time.
    auto *g = FormKit::place(new QTableWidget(1, columns, parent), name, 120, 240, width, 3855);
    g->horizontalHeader()->hide();
    g->verticalHeader()->hide();
    // Fixed mode stops the rows from being resized, so every row keeps kRowPx.
    g->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows exactly as tall as the drop arithmetic counts them, whatever the font asks for.
    g->verticalHeader()->setMinimumSectionSize(kRowPx);
    g->verticalHeader()->setDefaultSectionSize(kRowPx);
    // No editing: cells change only through a drop or the cancel menu.
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    // Per-item scrolling makes a scroll bar value count rows and columns, which is the unit
    // AutoScrollDrag adds to it.
    g->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    g->setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    return g;
}

// Back to a single empty row.
void cutBack(QTableWidget *g)
{
    // clearContents deletes the items but keeps the row count, so the rows are then cut back to
    // one.
    g->clearContents();
    g->setRowCount(1);
}

// A cell that never had an item reads as empty, the same as a cleared one, so callers test
// emptiness alone.
QString cell(const QTableWidget *g, int row, int column)
{
    const QTableWidgetItem *it = g->item(row, column);
    return it ? it->text() : QString();
}

// Reuses the cell's item when there is one; otherwise the table takes ownership of a new item.
void setCell(QTableWidget *g, int row, int column, const QString &text)
{
    if (QTableWidgetItem *it = g->item(row, column))
        it->setText(text);
    else
        g->setItem(row, column, new QTableWidgetItem(text));
}

// A widget's place in its parent, in twips, plus a point inside it.
QPointF twipsIn(const QWidget *w, const QPoint &inside)
{
    // mapToParent puts the point in the parent's coordinates; multiplying by Twips::perPixel turns
    // them into twips. For instance, a widget at (10, 20) in its parent with a point (5, 5) inside
    // it gives (15, 25) pixels before the scaling.
    const QPoint p = w->mapToParent(inside);
    return {static_cast<double>(p.x() * Twips::perPixel),
            static_cast<double>(p.y() * Twips::perPixel)};
}

// Finds the cancel item by object name, so it works both on the main window's menu and on the
// window's own; null when neither has it.
QAction *cancelItem(QMenu *menu)
{
    for (QAction *a : menu->actions())
        if (a->objectName() == QLatin1String("mnuCancelField"))
            return a;
    return nullptr;
}

} // namespace

frmImportDBF::frmImportDBF(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmImportDBF"));
    // The window is freed on close, which is why the worker's progress posts go through a
    // QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    // Position saved and restored under these two settings keys.
    ChildWindow::keepPlace(this, {QStringLiteral("ImportDBFLeft"), QStringLiteral("ImportDBFTop")});
    setWindowTitle(QStringLiteral("Εισαγωγή Αρχείων από άλλες βάσεις"));
    // Fixed size, from the form's twips measures.
    setFixedSize(Twips::toPx(7365), Twips::toPx(6660));
    // Lets the window surface take drags too, so a drag crossing the gaps between controls keeps
    // scrolling the target grid.
    setAcceptDrops(true);

    auto *label4 =
        FormKit::label(this, QStringLiteral("Label4"), QStringLiteral("ΜΕΤΑΦΟΡΑ ΑΡΧΕΙΩΝ"),
                       Fonts::font(QStringLiteral("Arial"), 9.75, true), 600, 0, 6015);
    label4->setAlignment(Qt::AlignCenter);
    FormKit::label(this, QStringLiteral("Label5"), QStringLiteral("ΑΠΟ:"), 120, 300, 600);
    m_lblfrom = FormKit::label(this, QStringLiteral("lblfrom"), QString(), font(), 720, 300, 2880,
                               255, FormKit::Fit::Keep);
    auto *label6 =
        FormKit::label(this, QStringLiteral("Label6"), QStringLiteral("ΣΕ:  "), 3720, 300, 600);
    label6->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_lblto = FormKit::label(this, QStringLiteral("lblto"), QString(), font(), 4320, 300, 2895, 255,
                             FormKit::Fit::Keep);
    // Table names are shown literally, not as rich text, on a yellow background.
    for (QLabel *l : {m_lblfrom, m_lblto}) {
        l->setTextFormat(Qt::PlainText);
        l->setAutoFillBackground(true);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0x00));
        l->setPalette(p);
    }

    // Frame1 and Frame3 occupy the same place; only one is visible at a time, Frame1 first, Frame3
    // after a source table is picked.
    m_frame1 =
        FormKit::place(new QGroupBox(QStringLiteral("Επιλογή του πίνακα πηγής των εγγραφών"), this),
                       QStringLiteral("Frame1"), 120, 600, 3855, 4695);
    m_listView2 = tableList(m_frame1, QStringLiteral("ListView2"));
    m_lblCountOne =
        FormKit::label(m_frame1, QStringLiteral("lblCountOne"), tablesCount(0), 120, 4260, 3615);
    m_frame3 = FormKit::place(
        new QGroupBox(QStringLiteral("Επιλογή του πίνακα προορισμού των εγγραφών"), this),
        QStringLiteral("Frame3"), 120, 600, 3855, 4695);
    m_lvPinakes = tableList(m_frame3, QStringLiteral("lvPinakes"));
    m_label3 = FormKit::label(m_frame3, QStringLiteral("Label3"), tablesCount(0), 120, 4260, 3615);
    m_frame3->hide();

    m_frame2 = FormKit::place(new QGroupBox(QStringLiteral("Επιλογή του πεδίου της πηγής"), this),
                              QStringLiteral("Frame2"), 120, 600, 2775, 4575);
    m_source = grid(m_frame2, QStringLiteral("MSFlexGrid2"), 2175, 1);
    m_source->setColumnWidth(0, Twips::toPx(1800));
    m_label2 = FormKit::label(m_frame2, QStringLiteral("Label2"), fieldsCount(0), 120, 4140, 2175);
    // A disabled, frameless box that serves as the drag ghost: PlaceDragGhost lays it over the
    // dragged cell, and its image is the drag's pixmap.
    m_text1 = FormKit::textBox(m_frame2, QStringLiteral("Text1"), 0, 120, 240, 1800, 300);
    m_text1->setFrame(false);
    m_text1->setEnabled(false);
    m_text1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    {
        QPalette p = m_text1->palette();
        p.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0x80));
        p.setColor(QPalette::Disabled, QPalette::Base, QColor(0xFF, 0xFF, 0x80));
        // Disabled text keeps the normal text colour so the ghost does not look greyed.
        p.setColor(QPalette::Disabled, QPalette::Text, palette().color(QPalette::Text));
        m_text1->setPalette(p);
    }
    m_text1->hide();
    m_frame2->hide();

    m_frame4 =
        FormKit::place(new QGroupBox(QStringLiteral("Αντιστοίχηση στα πεδία προορισμού"), this),
                       QStringLiteral("Frame4"), 3240, 600, 3975, 4575);
    // Column 0 is the destination caption, column 1 the paired source field, and column 2 (hidden)
    // the destination column that the plan writes to.
    m_target = grid(m_frame4, QStringLiteral("MSFlexGrid1"), 3735, 3);
    m_target->setColumnWidth(0, Twips::toPx(1800));
    m_target->setColumnWidth(1, Twips::toPx(1800));
    m_target->setColumnHidden(2, true);
    // Both the grid and its viewport must accept drops; the drop itself is handled in eventFilter
    // on the viewport.
    m_target->setAcceptDrops(true);
    m_target->viewport()->setAcceptDrops(true);
    m_label1 = FormKit::label(m_frame4, QStringLiteral("Label1"), fieldsCount(0), 120, 4140, 3735);
    m_frame4->hide();

    FormKit::label(this, QStringLiteral("Label22"), QStringLiteral("Εισαγωγη σε Κατηγορία:"), 120,
                   5400, 2055);
    m_combo1 = FormKit::place(new QComboBox(this), QStringLiteral("Combo1"), 2280, 5355, 4935, 315);

    m_command1 = FormKit::button(this, QStringLiteral("Command1"),
                                 QStringLiteral("Διαγραφή όλων των επαφών"), 120, 5820, 2535, 375);
    m_command2 = FormKit::button(this, QStringLiteral("Command2"), QStringLiteral("Έναρξη"), 2880,
                                 5820, 2055, 375);
    m_command3 = FormKit::button(this, QStringLiteral("Command3"), QStringLiteral("Έξοδος"), 5160,
                                 5820, 2055, 375);
    // Restricted users cannot delete all cards; setRunning applies this rule again whenever it
    // re-enables the buttons.
    m_command1->setEnabled(!MainMod::restrictedUser());
    connect(m_command1, &QPushButton::clicked, this, &frmImportDBF::Command1_Click);
    connect(m_command2, &QPushButton::clicked, this, &frmImportDBF::Command2_Click);
    // The close goes through closeEvent, which holds it back while a run is going.
    connect(m_command3, &QPushButton::clicked, this, [this] { ChildWindow::close(this); });

    m_statusBar1 =
        FormKit::place(new QStatusBar(this), QStringLiteral("StatusBar1"), 0, 6360, 7365, 300);
    m_statusBar1->setSizeGripEnabled(false);
    m_panel1 = new QLabel(QStringLiteral("Ποσοστό:"), m_statusBar1);
    m_panel1->setObjectName(QStringLiteral("Panel1"));
    m_panel2 = new QLabel(QStringLiteral("0%"), m_statusBar1);
    m_panel2->setObjectName(QStringLiteral("Panel2"));
    m_statusBar1->addWidget(m_panel1);
    m_statusBar1->addWidget(m_panel2);
    m_progressBar1 = FormKit::place(new QProgressBar(this), QStringLiteral("ProgressBar1"), 2880,
                                    6390, 4335, 240);
    // The bar counts percent; ShowProgress only ever sets it through ImportMapping::progressValue.
    m_progressBar1->setRange(0, 100);
    m_progressBar1->setValue(0);
    m_progressBar1->setTextVisible(false);

    connect(m_listView2, &QTreeWidget::itemDoubleClicked, this, &frmImportDBF::ListView2_DblClick);
    connect(m_lvPinakes, &QTreeWidget::itemDoubleClicked, this, &frmImportDBF::lvPinakes_DblClick);
    // The target grid's menu key also opens the cancel popup, at the point MenuKeys passes.
    MenuKeys::install(m_target, [this](const QPoint &pos) { showCancelPopup(pos); });
    // Mouse and drag events arrive on the grids' viewports, not on the tables, so those are
    // filtered; the two count labels are filtered as well, so a drag over them still scrolls.
    for (QWidget *w : {static_cast<QWidget *>(m_source->viewport()), m_target->viewport(),
                       static_cast<QWidget *>(m_label1), static_cast<QWidget *>(m_label2)}) {
        w->installEventFilter(this);
        w->setAcceptDrops(true);
    }

    // FillTables may set m_closeOnActivate when the source cannot be reached; showEvent acts on
    // it.
    FillCombo();
    FillTables();
}

frmImportDBF::~frmImportDBF() = default;

void frmImportDBF::bringForward()
{
    // Opens a new window, or brings forward the open one, through ChildWindow::open.
    ChildWindow::open<frmImportDBF>([] { return new frmImportDBF; });
}

void frmImportDBF::showEvent(QShowEvent *event)
{
    // FillTables showed its error during construction, before the window appeared.
    QWidget::showEvent(event);
    // An unreachable source ends the opening once the user has read why.
    if (m_closeOnActivate)
        QTimer::singleShot(0, this, [this] { ChildWindow::close(this); });
}

// A close during a run is refused; m_stop makes the worker's progress callback return false, and
// m_closeAfterRun makes the end handler close the window.
void frmImportDBF::closeEvent(QCloseEvent *event)
{
    if (m_running) {
        // The run stops at its next record and rolls back; the window closes after it.
        m_stop = true;
        m_closeAfterRun = true;
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

// The first entry is left empty, so Command2 can tell that no category was chosen; each other
// entry carries its code as item data.
void frmImportDBF::FillCombo()
{
    m_combo1->clear();
    m_combo1->addItem(QString());
    // On a read error the combo keeps only the empty entry.
    const auto entries = ListStore::entries(MainMod::gConn(), ListStore::Table::CardKategory);
    if (!entries.ok()) {
        ErrorBox::show(ErrorBox::Situation::Read, entries.error);
        return;
    }
    for (const ListStore::Entry &e : *entries.value)
        m_combo1->addItem(e.description, e.code);
}

// The destination tables are listed first, so their count shows even when the source fails.
void frmImportDBF::FillTables()
{
    m_listView2->clear();
    m_lvPinakes->clear();
    for (const QString &t : ImportStore::destinationTables())
        new QTreeWidgetItem(m_lvPinakes, {t});
    m_label3->setText(tablesCount(m_lvPinakes->topLevelItemCount()));

    const auto connected = ImportSource::connect();
    // A failed connect becomes a failed table list, so a single check covers both steps.
    auto tables = connected.ok() ? ImportSource::tables(*connected.value)
                                 : Store::failure<QStringList>(connected.error);
    if (!tables.ok()) {
        Ui::msg(QStringLiteral("Για να εισάγετε στοιχεία από άλλα αρχεία xρειάζεται σύνδεση ODBC "
                               "DSN\nDbfCn: Σύνδεση με τα αντίστοιχα αρχεία\nGetConnect  Error: ") +
                    SystemMessage::greek(tables.error, SystemMessage::Area::Data),
                MsgButtons::Ok, MsgIcon::Critical,
                MainMod::AppName + QStringLiteral(" - Μήνυμα λάθους"));
        // The list of source tables stays empty and the window closes as soon as it is shown.
        m_closeOnActivate = true;
        return;
    }
    for (const QString &t : *tables.value)
        new QTreeWidgetItem(m_listView2, {t});
    m_lblCountOne->setText(tablesCount(m_listView2->topLevelItemCount()));
}

// Lists the fields offered from the chosen source table, one per row of the source grid.
void frmImportDBF::FillSourceFields(const QString &table)
{
    cutBack(m_source);
    const auto columns = ImportSource::columns(ImportSource::connection(), table);
    if (!columns.ok()) {
        ErrorBox::show(ErrorBox::Situation::Read, columns.error);
        return;
    }
    // With no fields, the single empty row stays and the count label keeps its previous text.
    const QStringList fields = ImportSource::offered(*columns.value);
    for (int i = 0; i < fields.size(); ++i) {
        if (i > 0)
            m_source->setRowCount(i + 1);
        setCell(m_source, i, 0, fields[i]);
        m_label2->setText(fieldsCount(i + 1));
    }
}

// Lists the destination columns that can be paired, with their captions, and clears every pairing.
void frmImportDBF::FillTargetFields(const QString &table)
{
    cutBack(m_target);
    const QSqlDatabase db = MainMod::gConn();
    const auto fields = CustomFields::stored(db);
    // A read that succeeded but returned nothing is reported as a read error naming the custom
    // fields.
    if (!fields.ok() || !fields.value) {
        ErrorBox::show(ErrorBox::Situation::Read,
                       fields.ok() ? QStringLiteral("CustomFields") : fields.error);
        return;
    }
    const QList<ImportMapping::Row> rows =
        ImportMapping::rows(ImportStore::pairableColumns(table), *fields.value);
    for (int i = 0; i < rows.size(); ++i) {
        if (i > 0)
            m_target->setRowCount(i + 1);
        setCell(m_target, i, 0, rows[i].caption);
        // The pairing column starts empty, so no pairing carries over from a previous destination
        // table.
        setCell(m_target, i, 1, QString());
        setCell(m_target, i, 2, rows[i].column);
        m_label1->setText(fieldsCount(i + 1));
    }
}

// Reads the current item rather than the double-clicked one; it is the same item after a double
// click.
void frmImportDBF::ListView2_DblClick()
{
    QTreeWidgetItem *item = m_listView2->currentItem();
    if (!item)
        return;
    FillSourceFields(item->text(0));
    // This label is also where Command2 reads the source table name back from.
    m_lblfrom->setText(item->text(0));
    m_frame1->hide();
    m_frame3->show();
}

// Fills the target grid for the chosen destination table and moves on to the field pairing step.
void frmImportDBF::lvPinakes_DblClick()
{
    QTreeWidgetItem *item = m_lvPinakes->currentItem();
    if (!item)
        return;
    FillTargetFields(item->text(0));
    // Command2 reads the destination table name back from this label.
    m_lblto->setText(item->text(0));
    m_frame3->hide();
    m_frame2->show();
    m_frame4->show();
}

void frmImportDBF::Command1_Click()
{
    if (m_running)
        return;
    // A restricted user cannot reach this: the button is disabled for them.
    DeleteAllCards::Command1_Click();
}

// ImportMapping::progressValue works out the new bar value from the current one and the figure
// passed in; the percent panel then shows the bar's value as it stands.
void frmImportDBF::ShowProgress(int percent)
{
    m_progressBar1->setValue(ImportMapping::progressValue(m_progressBar1->value(), percent));
    m_panel1->setText(QStringLiteral("Ποσοστό:"));
    m_panel2->setText(QString::number(m_progressBar1->value()) + QStringLiteral("%"));
}

void frmImportDBF::setRunning(bool running)
{
    m_running = running;
    // Nothing that would start a second run, or change what this one copies, while it runs.
    for (QWidget *w : {static_cast<QWidget *>(m_command1), static_cast<QWidget *>(m_command2),
                       static_cast<QWidget *>(m_combo1), static_cast<QWidget *>(m_source),
                       static_cast<QWidget *>(m_target)})
        w->setEnabled(!running);
    // Re-enabling must not give the delete button back to a restricted user.
    if (!running)
        m_command1->setEnabled(!MainMod::restrictedUser());
}

// Checks the choices, builds the plan, and starts the import on a worker thread; what follows
// happens in the end handler.
void frmImportDBF::Command2_Click()
{
    if (m_running)
        return;
    // The empty first entry of the combo means no category was chosen.
    if (m_combo1->currentText().isEmpty()) {
        Ui::msg(QStringLiteral("Δεν έχετε επιλέξει την κατηγορία εισαγωγής!"), MsgButtons::Ok,
                MsgIcon::None, MainMod::AppName);
        m_combo1->setFocus();
        return;
    }
    const auto fail = [](const QString &error) {
        Ui::msg(QStringLiteral("Πρόβλημα κατά την επεξεργασία ή μεταφορά δεμένων! \nΕλέγχετε τους "
                               "τύπους για το αν είναι δυνατή η μεταφορά στις αντιστοιχίες των "
                               "πεδίων! \n") +
                    MainMod::AppName + QStringLiteral(" Error: ") +
                    SystemMessage::greek(error, SystemMessage::Area::Data),
                MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("Μήνυμα λάθους"));
    };
    ImportRun::Plan plan;
    plan.sourceTable = m_lblfrom->text();
    plan.destinationTable = m_lblto->text();
    // Restricted users may not import into the cards table.
    if (plan.destinationTable == Cards::Table && MainMod::restrictedUser()) {
        Ui::msg(QStringLiteral("Δεν έχετε δικαίωμα εισαγωγής επαφών!"), MsgButtons::Ok,
                MsgIcon::None, MainMod::AppName);
        return;
    }
    // The category is read afresh: it may have gone since the list was filled.
    const auto category = ListStore::find(MainMod::gConn(), ListStore::Table::CardKategory,
                                          m_combo1->currentData().toLongLong());
    if (!category.ok() || !category.value) {
        fail(category.ok() ? QStringLiteral("Η κατηγορία δεν υπάρχει πια.") : category.error);
        return;
    }
    // Only rows whose column 1 holds a source field go into the plan, each as the pair of that
    // field and the row's hidden destination column.
    plan.category = category.value->code;
    for (int r = 0; r < m_target->rowCount(); ++r) {
        const QString from = cell(m_target, r, 1);
        if (!from.isEmpty())
            plan.pairs.append({from, cell(m_target, r, 2)});
    }

    // The current year is taken on this thread and passed in the plan.
    plan.thisYear = ui().today().year();

    setRunning(true);
    // Cleared so that a stop left over from an earlier run does not end this one at its first
    // record.
    m_stop = false;
    // The run reads and writes on connections of its own, on a thread of its own: the window
    // stays live and the progress window's "Ακύρωση" stops it at the next record.
    const QString file = Database::fileOf(MainMod::gConn());
    // Shared through a shared_ptr between the worker and the end handler, which reads the result
    // and changes once the worker is finished with them.
    struct Run
    {
        Store::Result<qint64> result;
        ImportRun::Changes changes;
        ImportMapping::Bar bar;
    };
    // The bar is seeded with the current value, and next() yields a value only now and then, so
    // the worker posts to the window only when it does.
    auto run = std::make_shared<Run>(Run{{}, {}, ImportMapping::Bar(m_progressBar1->value())});
    // Progress posts reach the window only while it still exists.
    const QPointer<frmImportDBF> self(this);
    // The window waits greyed until the run's end, so its flag outlives the run.
    const std::atomic<bool> *stopped = &m_stop;
    // When the job cannot be started, the window is released again below.
    const bool started = OffThread::start(
        this, {QStringLiteral("Εισαγωγή των εγγραφών"), true, {}, true},
        [run, plan, file, self, stopped](OffThread::Job &job) {
            const ImportSource::OwnConnection source;
            const ThreadedFill::OwnConnection destination(file);
            // If either connection failed, its error becomes the run's result and no record is
            // read.
            if (const QString error =
                    !source.error().isEmpty() ? source.error() : destination.error();
                !error.isEmpty()) {
                run->result = Store::failure<qint64>(error);
                return;
            }
            run->result = ImportRun::run(
                source.db(), destination.db(), plan,
                [&](qint64 done, qint64 total) {
                    // The progress window shows the counts; at zero done, the source is still
                    // being read.
                    job.progress(done, total,
                                 done == 0
                                     ? QStringLiteral("Ανάγνωση της πηγής")
                                     : QStringLiteral("Εγγραφή %1 από %2").arg(done).arg(total));
                    if (const auto value = run->bar.next(ImportMapping::percentOf(done, total)))
                        job.toWindow([self, v = *value] {
                            if (self)
                                self->ShowProgress(v);
                        });
                    // Returning false stops the run at this record, whether the progress window's
                    // cancel or the window's own close asked for it.
                    return !job.stopAsked() && !*stopped;
                },
                &run->changes);
        },
        [this, run, fail](const OffThread::Ended &ended) {
            // Controls come back first, so that a later close is no longer held back.
            setRunning(false);
            // A close asked for during the run ends here, with no message.
            if (m_closeAfterRun) {
                ChildWindow::close(this);
                return;
            }
            const Store::Result<qint64> &result = run->result;
            if (!result.ok()) {
                // A stop that came after the last record leaves the run done.
                if (!ended.whole) {
                    Ui::msg(ImportRun::stoppedText(), MsgButtons::Ok, MsgIcon::Information,
                            MainMod::AppName);
                    return;
                }
                fail(result.error);
                return;
            }
            // What had to change is said with the rows it concerns, never passed over.
            if (run->changes.any())
                Ui::msg(QStringLiteral("Η εισαγωγή τελείωσε: καταχωρήθηκαν %1 εγγραφές.\n\n")
                                .arg(*result.value) +
                            run->changes.text(),
                        MsgButtons::Ok, MsgIcon::Exclamation, MainMod::AppName);
            else
                Ui::msg(QStringLiteral("Η εισαγωγή των εγγραφών τελείωσε επιτυχώς!!!"),
                        MsgButtons::Ok, MsgIcon::Information, MainMod::AppName);
            // After a run that succeeded, the window closes once the message is read.
            ChildWindow::close(this);
        });
    // The job never began, so nothing else will clear the running state.
    if (!started)
        setRunning(false);
}

// Starts dragging the clicked source field, as long as its cell is not empty.
void frmImportDBF::startDrag(const QPoint &viewportPos)
{
    const QModelIndex index = m_source->indexAt(viewportPos);
    if (!index.isValid() || cell(m_source, index.row(), index.column()).isEmpty())
        return;
    m_source->setCurrentCell(index.row(), index.column());
    // The dragged cell is remembered so that the ghost can follow it while the grids scroll.
    m_dragRow = index.row();
    m_dragCol = index.column();
    m_text1->setText(cell(m_source, m_dragRow, m_dragCol));
    PlaceDragGhost();

    auto *data = new QMimeData;
    data->setData(DragFormat, m_text1->text().toUtf8());
    auto *drag = new QDrag(m_text1);
    drag->setMimeData(data);
    drag->setPixmap(m_text1->grab());
    // QDrag::exec blocks until the drag is dropped or abandoned.
    drag->exec(Qt::CopyAction);
    // Wherever it ended, the ghost goes.
    m_text1->hide();
}

// Lays the ghost over the dragged cell; it is hidden when no cell is being dragged or that cell
// lies outside the visible part of the grid.
void frmImportDBF::PlaceDragGhost()
{
    const QRect r = m_source->visualRect(m_source->model()->index(m_dragRow, m_dragCol));
    if (m_dragRow < 0 || !r.isValid() || !m_source->viewport()->rect().intersects(r)) {
        m_text1->hide();
        return;
    }
    m_source->setCurrentCell(m_dragRow, m_dragCol);
    // The ghost is a child of Frame2, so the cell's rectangle is mapped from the viewport into the
    // frame.
    const QPoint topLeft = m_source->viewport()->mapTo(m_frame2, r.topLeft());
    m_text1->setGeometry(QRect(topLeft, r.size()));
    m_text1->show();
    m_text1->raise();
}

// ImportMapping::autoScroll turns the pointer position, in twips, into a number of rows and
// columns to scroll; only the target grid scrolls, and because scrolling is per item the counts
// are whole rows and columns.
void frmImportDBF::AutoScrollDrag(double xTwips, double yTwips)
{
    const ImportMapping::Scroll s = ImportMapping::autoScroll(xTwips, yTwips);
    if (s.lines != 0) {
        QScrollBar *bar = m_target->verticalScrollBar();
        bar->setValue(bar->value() + s.lines);
    }
    if (s.columns != 0) {
        QScrollBar *bar = m_target->horizontalScrollBar();
        bar->setValue(bar->value() + s.columns);
    }
    // The ghost is placed again after any scroll.
    PlaceDragGhost();
}

// Writes the dropped field into the pairing column of the target row under the pointer.
void frmImportDBF::dropField(const QString &field, const QPoint &viewportPos)
{
    // The grid's own reading of its viewport: scrolled to its end, its top row shows in part.
    const int row = m_target->rowAt(viewportPos.y());
    // Rows with no destination column, such as the single empty row left when a table has none,
    // take no pairing; a row that is already paired is overwritten.
    if (row >= 0 && !cell(m_target, row, 2).isEmpty())
        setCell(m_target, row, 1, field);
}

// Returns the main window's import popup when there is one, otherwise the window's own menu, built
// once and owned by the window.
QMenu *frmImportDBF::popupMenu()
{
    if (MDIMain *main = MDIMain::instance())
        if (QMenu *host = main->popupMenu(QStringLiteral("mnuPopUpImport")))
            return host;
    // Without the main window the window carries the same menu.
    if (!m_ownMenu) {
        m_ownMenu = new QMenu(this);
        m_ownMenu->setObjectName(QStringLiteral("mnuPopUpImport"));
        QAction *a = m_ownMenu->addAction(QStringLiteral("Ακύρωση"));
        a->setObjectName(QStringLiteral("mnuCancelField"));
        // The slot is static and finds the window itself, so the main window's copy of the menu
        // can call it the same way.
        connect(a, &QAction::triggered, this, [] { mnuCancelField_Click(); });
    }
    return m_ownMenu;
}

// Shows the cancel menu for the target row under the point; its item is enabled only for a paired
// row while no run is going.
void frmImportDBF::showCancelPopup(const QPoint &viewportPos)
{
    const int row = m_target->rowAt(viewportPos.y());
    const bool paired = row >= 0 && !cell(m_target, row, 1).isEmpty() && !m_running;
    QMenu *menu = popupMenu();
    if (paired) {
        m_target->setCurrentCell(row, 1);
        // Remembered for mnuCancelField_Click, which runs after the menu closes.
        m_nowRow = row;
    }
    if (QAction *a = cancelItem(menu))
        a->setEnabled(paired);
    // The menu also opens over an unpaired row, just with its item disabled; popup does not block.
    menu->popup(m_target->viewport()->mapToGlobal(viewportPos));
}

// Clears the pairing of the row the popup was opened on.
void frmImportDBF::mnuCancelField_Click()
{
    auto *w = ChildWindow::find<frmImportDBF>();
    // The grid may have been refilled, with fewer rows, since the menu opened, so the remembered
    // row is checked against the current count.
    if (!w || w->m_running || w->m_nowRow < 0 || w->m_nowRow >= w->m_target->rowCount())
        return;
    setCell(w->m_target, w->m_nowRow, 1, QString());
}

// The surface accepts the drag format so that move events keep coming while the pointer is between
// controls.
void frmImportDBF::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasFormat(DragFormat))
        event->acceptProposedAction();
}

void frmImportDBF::dragMoveEvent(QDragMoveEvent *event)
{
    // Over the window's own surface the position is compared as it is.
    const QPoint p = event->position().toPoint();
    // Scrolls only; the event is ignored so that no drop is offered on the bare surface.
    AutoScrollDrag(p.x() * Twips::perPixel, p.y() * Twips::perPixel);
    event->ignore();
}

// Handles the mouse and drag events of the two grid viewports and the two count labels; an event
// that is not consumed goes on to QWidget::eventFilter.
bool frmImportDBF::eventFilter(QObject *watched, QEvent *event)
{
    const bool target = watched == m_target->viewport();
    const bool source = watched == m_source->viewport();
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *me = static_cast<QMouseEvent *>(event);
        // A left press on the source grid starts a drag, unless a run is going.
        if (source && me->button() == Qt::LeftButton && !m_running) {
            startDrag(me->position().toPoint());
            return true;
        }
        if (target && me->button() == Qt::RightButton) {
            showCancelPopup(me->position().toPoint());
            return true;
        }
        // Any other press on the target grid is consumed, so clicks do not select cells there.
        if (target)
            return true;
        break;
    }
    case QEvent::DragEnter: {
        auto *de = static_cast<QDragEnterEvent *>(event);
        // Every filtered widget takes the drag so that moves over it keep scrolling; while a run
        // is going, the event is passed on.
        if (de->mimeData()->hasFormat(DragFormat) && !m_running) {
            de->acceptProposedAction();
            return true;
        }
        break;
    }
    case QEvent::DragMove: {
        auto *de = static_cast<QDragMoveEvent *>(event);
        if (!de->mimeData()->hasFormat(DragFormat))
            break;
        // The pointer as a place inside the grid's or label's frame.
        auto *w = static_cast<QWidget *>(watched);
        const bool grid = source || target;
        // For a grid the watched object is its viewport, so the position is measured in the table
        // widget's frame; for a label it is measured in the label's own frame.
        QWidget *control = grid ? w->parentWidget() : w;
        const QPoint pos = de->position().toPoint();
        // The result is in twips, in the coordinates of the control's parent group box, which is
        // what ImportMapping::autoScroll compares against.
        const QPointF t = twipsIn(control, grid ? w->mapTo(control, pos) : pos);
        AutoScrollDrag(t.x(), t.y());
        // Only the target grid offers a drop; elsewhere the move only scrolls.
        if (target)
            de->acceptProposedAction();
        else
            de->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto *de = static_cast<QDropEvent *>(event);
        // The ghost goes on any drop, including one the window does not take.
        m_text1->hide();
        // A drop pairs a field only on the target grid, with the right format, and when no run is
        // going.
        if (target && de->mimeData()->hasFormat(DragFormat) && !m_running) {
            dropField(QString::fromUtf8(de->mimeData()->data(DragFormat)),
                      de->position().toPoint());
            de->acceptProposedAction();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
