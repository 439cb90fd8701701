/*
 * A rich text editor window built around one QTextEdit. Its menu items and toolbar buttons are
 * kept by object name in m_actions, and the toolbar buttons trigger the menu actions by those
 * names; beside them sit a hidden find bar and a status bar with a clock. Files are read through
 * DocumentFile and written with RtfWriter or as plain UTF-8, chosen by the file name. m_changed is
 * set by the document's contentsChanged unless m_loading is on, and it drives the save prompts and
 * the enabled state of the save commands. refresh recomputes the enabled and checked states after
 * each selection, cursor, clipboard or content change. m_dropped holds what the last read left out
 * until a rich-text save is agreed to.
 */
#include "accessories/frmWordPad.h"

#include "accessories/DocumentFile.h"
#include "accessories/RichTextPrint.h"
#include "accessories/RtfReader.h"
#include "accessories/RtfWriter.h"
#include "kit/ChildWindow.h"
#include "kit/FormKit.h"
#include "platform/FileWrite.h"
#include "platform/PrintSurface.h"
#include "platform/SystemMessage.h"
#include "platform/Twips.h"
#include "platform/UiServices.h"
#include "session/MainMod.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// A leading space keeps the caption's spacing. m_docName equal to this marks a document that has
// no file yet.
const QString kUnnamed = QStringLiteral(" (Ανώνυμο)");

bool isBold(const QTextCharFormat &f)
{
    return f.fontWeight() >= QFont::DemiBold;
}
bool isItalic(const QTextCharFormat &f)
{
    return f.fontItalic();
}
bool isUnderlined(const QTextCharFormat &f)
{
    return f.fontUnderline();
}

QString errorTitle()
{
    return MainMod::AppName + QStringLiteral(" - Μήνυμα λάθους");
}

} // namespace

frmWordPad::frmWordPad(QWidget *parent)
    : QWidget(parent)
    , m_lastFont(QStringLiteral("Arial"))
    , m_lastColour(Qt::black)
{
    setObjectName(QStringLiteral("frmWordPad"));
    setAttribute(Qt::WA_DeleteOnClose);
    ChildWindow::keepPlace(this,
                           {QStringLiteral("WordLeft"), QStringLiteral("WordTop"), 1000, 1000});
    // New documents start in 9.75 pt Arial.
    m_lastFont.setPointSizeF(9.75);

    m_box = new QTextEdit(this);
    m_box->setObjectName(QStringLiteral("RichTextBox1"));
    m_box->setAcceptRichText(true);
    m_box->document()->setDefaultFont(m_lastFont);
    // The Insert key is caught in eventFilter.
    m_box->installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildMenus();
    buildToolBar();
    buildFindBar();
    buildStatusBar();
    // The menu bar is found by the name buildMenus gave it, so buildMenus has to run first.
    layout->setMenuBar(findChild<QMenuBar *>(QStringLiteral("mnuBar")));
    layout->addWidget(m_toolBar);
    layout->addWidget(m_findBar);
    layout->addWidget(m_box, 1);
    layout->addWidget(m_status);

    // Links the first document's edits to m_changed.
    watchDocument();
    connect(m_box, &QTextEdit::selectionChanged, this, &frmWordPad::refresh);
    connect(m_box, &QTextEdit::cursorPositionChanged, this, &frmWordPad::refresh);
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &frmWordPad::refresh);

    // Sets the first enabled and checked states before the window is shown.
    ChangeToolBar();
    ChangeMenus();
    // The window is sized to the printed line's width with 1440-twip margins, plus 300 twips, and
    // to 6435 twips high.
    const int width = RichTextPrint::WrapToPrinterWidth(*m_box, 1440, 1440);
    resize(Twips::toPx(width + 300), Twips::toPx(6435));
    m_docName = kUnnamed;
    setWindowTitle(MainMod::AppName + QStringLiteral(" Κειμενογράφος ") + m_docName);
    // The find buttons stay off until text is typed into the find box.
    m_cmdFind->setEnabled(false);
    m_cmdFindNext->setEnabled(false);
}

frmWordPad::~frmWordPad()
{
    // The box and the clipboard may still signal while the widget part tears the box down
    // (a focus lost with a selection), after this window's own members are gone.
    disconnect(QApplication::clipboard(), nullptr, this, nullptr);
    disconnect(m_box, nullptr, this, nullptr);
    disconnect(m_box->document(), nullptr, this, nullptr);
}

frmWordPad *frmWordPad::openNew()
{
    auto *w = new frmWordPad;
    // Resizable and minimisable, with no maximise button; set while the frame is hidden.
    if (QMdiSubWindow *sub = ChildWindow::add(w))
        sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                            Qt::WindowCloseButtonHint);
    const QSize wanted = w->size();
    ChildWindow::show(w);
    // The frame takes its size from the window's size hint; the width is the printed line's.
    if (QWidget *f = ChildWindow::frame(w); f != w && w->size() != wanted) {
        f->resize(f->size() + wanted - w->size());
        // Still whole in the main window's area.
        const QSize area = f->parentWidget()->size();
        // The frame is pulled back inside the main window's area and never past its top-left
        // corner.
        f->move(qMax(0, qMin(f->x(), area.width() - f->width())),
                qMax(0, qMin(f->y(), area.height() - f->height())));
    }
    w->m_box->setFocus();
    return w;
}

// Creates a menu action and records it in m_actions by name, where every later lookup finds it.
QAction *frmWordPad::menuItem(QMenu *menu, const char *name, const QString &caption,
                              const std::function<void()> &run, const QKeySequence &keys)
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    // Actions with keys are also added to the window itself, so their shortcuts work without
    // opening the menu, though only while the focus is inside this window.
    if (!keys.isEmpty()) {
        a->setShortcut(keys);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
    }
    connect(a, &QAction::triggered, this, [run] { run(); });
    m_actions.insert(a->objectName(), a);
    return a;
}

void frmWordPad::buildMenus()
{
    auto *bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("mnuBar"));
    // Kept inside the window rather than moved to a platform menu bar, so it sits in the window's
    // layout.
    bar->setNativeMenuBar(false);
    const auto menu = [bar](const char *name, const QString &caption) {
        QMenu *m = bar->addMenu(caption);
        m->setObjectName(QString::fromLatin1(name));
        return m;
    };

    QMenu *file = menu("mnuFile", QStringLiteral("Αρχείο"));
    menuItem(file, "mnuFileNew", QStringLiteral("Νέο"), [this] { mnuFileNew_Click(); });
    menuItem(file, "mnuFileOpen", QStringLiteral("Άνοιγμα..."), [this] { mnuFileOpen_Click(); });
    file->addSeparator();
    menuItem(file, "mnuFileSave", QStringLiteral("Αποθήκευση"), [this] { mnuFileSave_Click(); });
    menuItem(file, "mnuFileSaveAs", QStringLiteral("Αποθήκευση ως..."),
             [this] { mnuFileSaveAs_Click(); });
    file->addSeparator();
    menuItem(file, "mnuFilePrint", QStringLiteral("Εκτύπωση..."), [this] { mnuFilePrint_Click(); });
    file->addSeparator();
    menuItem(file, "mnuFileExit", QStringLiteral("Έξοδος"), [this] { ChildWindow::close(this); });

    QMenu *edit = menu("mnuEdit", QStringLiteral("Επεξεργασία"));
    menuItem(
        edit, "mnuEditDelete", QStringLiteral("Διαγραφή"),
        [this] {
            DeleteSelectedText();
            refresh();
        },
        QKeySequence(Qt::Key_Delete));
    edit->addSeparator();
    menuItem(
        edit, "mnuEditCut", QStringLiteral("Αποκοπή"),
        [this] {
            m_box->cut();
            refresh();
        },
        QKeySequence(QStringLiteral("Ctrl+X")));
    menuItem(
        edit, "mnuEditCopy", QStringLiteral("Αντιγραφή"),
        [this] {
            m_box->copy();
            refresh();
        },
        QKeySequence(QStringLiteral("Ctrl+C")));
    menuItem(
        edit, "mnuEditPaste", QStringLiteral("Επικόλληση"), [this] { mnuEditPaste_Click(); },
        QKeySequence(QStringLiteral("Ctrl+V")));
    edit->addSeparator();
    menuItem(
        edit, "mnuEditFind", QStringLiteral("Εύρεση"), [this] { mnuEditFind_Click(); },
        QKeySequence(QStringLiteral("Ctrl+F")));
    menuItem(
        edit, "mnuEditFindNext", QStringLiteral("Εύρεση Επομένου"),
        [this] { mnuEditFindNext_Click(); }, QKeySequence(Qt::Key_F3));
    edit->addSeparator();
    menuItem(
        edit, "mnuEditSelectAll", QStringLiteral("Επιλογή Όλων"),
        [this] {
            m_box->selectAll();
            refresh();
        },
        QKeySequence(QStringLiteral("Ctrl+A")));
    menuItem(
        edit, "mnuEditTimeDate", QStringLiteral("Ώρα/Ημερομηνία"),
        [this] { mnuEditTimeDate_Click(); }, QKeySequence(Qt::Key_F5));

    QMenu *fonts = menu("mnuFonts", QStringLiteral("Γραμματοσειρές"));
    const auto setBold = [](QTextCharFormat &f, bool on) {
        f.setFontWeight(on ? QFont::Bold : QFont::Normal);
    };
    const auto setItalic = [](QTextCharFormat &f, bool on) { f.setFontItalic(on); };
    const auto setUnderline = [](QTextCharFormat &f, bool on) { f.setFontUnderline(on); };
    // Bold, italic and underline flip on the selection through toggle; their check marks are set
    // by ChangeMenus.
    menuItem(fonts, "mnuFontsBold", QStringLiteral("Έντονα"), [this, setBold] {
        toggle(isBold, setBold);
    })->setCheckable(true);
    menuItem(fonts, "mnuFontsItalic", QStringLiteral("Πλάγια"), [this, setItalic] {
        toggle(isItalic, setItalic);
    })->setCheckable(true);
    menuItem(fonts, "mnuFontsUnderline", QStringLiteral("Υπογραμμισμένα"), [this, setUnderline] {
        toggle(isUnderlined, setUnderline);
    })->setCheckable(true);
    fonts->addSeparator();
    menuItem(fonts, "mnuFontsFont", QStringLiteral("Γραμματοσειρά..."),
             [this] { mnuFontsFont_Click(); });
    menuItem(fonts, "mnuFontsColor", QStringLiteral("Χρώμα..."), [this] { mnuFontsColor_Click(); });

    QMenu *view = menu("mnuView", QStringLiteral("Προβολή"));
    QAction *toolbar = menuItem(view, "mnuViewToolbar", QStringLiteral("Εργαλεία"), [this] {
        // The toolbar's visibility follows the item's check state, which has already flipped by
        // the time triggered fires.
        m_toolBar->setVisible(m_actions.value(QStringLiteral("mnuViewToolbar"))->isChecked());
    });
    toolbar->setCheckable(true);
    toolbar->setChecked(true);
    QAction *status =
        menuItem(view, "mnuViewStatusBar", QStringLiteral("Γραμμή Πληροφοριών"), [this] {
            m_status->setVisible(m_actions.value(QStringLiteral("mnuViewStatusBar"))->isChecked());
        });
    status->setCheckable(true);
    status->setChecked(true);

    QMenu *help = menu("mnuHelp", QStringLiteral("&Βοήθεια"));
    menuItem(help, "mnuHelpAbout", QStringLiteral("&Περί"), [this] { mnuHelpAbout_Click(); });
}

QAction *frmWordPad::toolButton(const char *key, const char *name, const QString &text,
                                const QString &icon, const QString &tip,
                                const std::function<void()> &run)
{
    // The action's data holds the key word, separate from its object name.
    QAction *a = m_toolBar->addAction(QIcon::fromTheme(icon), text);
    a->setObjectName(QString::fromLatin1(name));
    a->setData(QString::fromLatin1(key));
    a->setToolTip(tip);
    // A failing command from the toolbar stops where it failed; each command reports its own.
    connect(a, &QAction::triggered, this, [run] { run(); });
    m_actions.insert(a->objectName(), a);
    return a;
}

void frmWordPad::buildToolBar()
{
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("tbToolBar"));
    m_toolBar->setIconSize(QSize(16, 16));
    // Each toolbar button triggers the menu action of that name, so the button and the menu share
    // one handler; the menus have to exist first.
    const auto menu = [this](const char *name) {
        return [this, name] { m_actions.value(QString::fromLatin1(name))->trigger(); };
    };
    toolButton("New", "tbNew", QStringLiteral("Νέο"), QStringLiteral("document-new"),
               QStringLiteral("Create a new file."), menu("mnuFileNew"));
    toolButton("Open", "tbOpen", QStringLiteral("Άνοιγμα"), QStringLiteral("document-open"),
               QStringLiteral("Open existing file."), menu("mnuFileOpen"));
    toolButton("Save", "tbSave", QStringLiteral("Αποθήκευση"), QStringLiteral("document-save"),
               QStringLiteral("Save current file"), menu("mnuFileSave"));
    m_toolBar->addSeparator();
    toolButton("Print", "tbPrint", QStringLiteral("Εκτύπωση"), QStringLiteral("document-print"),
               QStringLiteral("Print current file."), menu("mnuFilePrint"));
    m_toolBar->addSeparator();
    toolButton("Cut", "tbCut", QStringLiteral("Αποκοπή"), QStringLiteral("edit-cut"),
               QStringLiteral("Cut selected text."), menu("mnuEditCut"));
    toolButton("Copy", "tbCopy", QStringLiteral("Αντιγραφή"), QStringLiteral("edit-copy"),
               QStringLiteral("Copy to clipboard."), menu("mnuEditCopy"));
    toolButton("Paste", "tbPaste", QStringLiteral("Επικόλληση"), QStringLiteral("edit-paste"),
               QStringLiteral("Paste from clipboard."), menu("mnuEditPaste"));
    m_toolBar->addSeparator();
    toolButton("Delete", "tbDelete", QStringLiteral("Διαγραφή"), QStringLiteral("edit-delete"),
               QStringLiteral("Delete selected text."), menu("mnuEditDelete"));
    m_toolBar->addSeparator();
    for (const auto &[key, name, text, icon, tip, item] :
         {std::tuple{"Bold", "tbBold", "B", "format-text-bold", "Bold font.", "mnuFontsBold"},
          std::tuple{"Italic", "tbItalic", "I", "format-text-italic", "Italic font.",
                     "mnuFontsItalic"},
          std::tuple{"Underline", "tbUnderline", "U", "format-text-underline", "Underline font.",
                     "mnuFontsUnderline"}})
        toolButton(key, name, QString::fromLatin1(text), QString::fromLatin1(icon),
                   QString::fromLatin1(tip), menu(item))
            ->setCheckable(true);
    m_toolBar->addSeparator();
    toolButton("Find", "tbFind", QStringLiteral("Εύρεση"), QStringLiteral("edit-find"),
               QStringLiteral("Find text in document."), menu("mnuEditFind"));
    m_toolBar->addSeparator();
    // An action group is exclusive by default, so only one alignment stays checked.
    auto *group = new QActionGroup(this);
    for (const auto &[key, name, text, icon, tip, align] :
         {std::tuple{"Align Left", "tbAlignLeft", "Αριστερά", "format-justify-left",
                     "Align text left.", Qt::AlignLeft},
          std::tuple{"Center", "tbCenter", "Κέντρο", "format-justify-center", "Align text center.",
                     Qt::AlignHCenter},
          std::tuple{"Align Right", "tbAlignRight", "Δεξιά", "format-justify-right",
                     "Align text right.", Qt::AlignRight}}) {
        const Qt::Alignment a = align;
        QAction *act = toolButton(key, name, QString::fromUtf8(text), QString::fromLatin1(icon),
                                  QString::fromLatin1(tip), [this, a] { m_box->setAlignment(a); });
        act->setCheckable(true);
        group->addAction(act);
    }
    // The toolbar starts with left alignment checked.
    m_actions.value(QStringLiteral("tbAlignLeft"))->setChecked(true);
}

void frmWordPad::buildFindBar()
{
    m_findBar = new QToolBar(this);
    m_findBar->setObjectName(QStringLiteral("tbFind"));
    // Sizes are given in twips and converted to pixels.
    m_findBar->setFixedHeight(Twips::toPx(630));
    m_text1 = new QLineEdit(m_findBar);
    m_text1->setObjectName(QStringLiteral("Text1"));
    m_text1->setFixedWidth(Twips::toPx(3450));
    m_findBar->addWidget(m_text1);
    m_cmdFind = new QPushButton(QStringLiteral("Εύρεση"), m_findBar);
    m_cmdFind->setObjectName(QStringLiteral("cmdFind"));
    m_findBar->addWidget(m_cmdFind);
    m_cmdFindNext = new QPushButton(QStringLiteral("Εύρεση Επομένου"), m_findBar);
    m_cmdFindNext->setObjectName(QStringLiteral("cmdFindNext"));
    m_findBar->addWidget(m_cmdFindNext);
    m_findBar->hide();
    // Any edit of the search text enables Find.
    connect(m_text1, &QLineEdit::textChanged, this, [this] { m_cmdFind->setEnabled(true); });
    connect(m_cmdFind, &QPushButton::clicked, this, &frmWordPad::cmdFind_Click);
    // The Find Next button and the menu item share one handler.
    connect(m_cmdFindNext, &QPushButton::clicked, this, &frmWordPad::mnuEditFindNext_Click);
}

void frmWordPad::buildStatusBar()
{
    m_status = new QStatusBar(this);
    m_status->setObjectName(QStringLiteral("sbStatusBar"));
    m_status->setSizeGripEnabled(false);
    m_status->setFixedHeight(Twips::toPx(270));
    // The lock keys' panels are left out: the platform does not tell their state.
    m_insert = new QLabel(m_status);
    m_insert->setObjectName(QStringLiteral("sbInsert"));
    m_date = new QLabel(m_status);
    m_date->setObjectName(QStringLiteral("sbDate"));
    m_time = new QLabel(m_status);
    m_time->setObjectName(QStringLiteral("sbTime"));
    m_status->addPermanentWidget(m_insert);
    m_status->addPermanentWidget(m_date);
    m_status->addPermanentWidget(m_time);
    // The date, time and insert-mode panels are refreshed once a second.
    auto *clock = new QTimer(this);
    connect(clock, &QTimer::timeout, this, &frmWordPad::updateStatus);
    clock->start(1000);
    updateStatus();
}

void frmWordPad::updateStatus()
{
    const QDateTime now = ui().now();
    // Overwrite mode shows "ΑΝΤ", insert mode "ΕΙΣ".
    m_insert->setText(m_box->overwriteMode() ? QStringLiteral("ΑΝΤ") : QStringLiteral("ΕΙΣ"));
    m_date->setText(QLocale().toString(now.date(), QStringLiteral("dd/MM/yyyy")));
    m_time->setText(QLocale().toString(now.time(), QStringLiteral("HH:mm")));
}

void frmWordPad::refresh()
{
    ChangeToolBar();
    ChangeMenus();
}

void frmWordPad::ChangeMenus()
{
    // Saving needs unsaved changes; cut, copy and delete need a selection; paste needs something
    // the box can paste. A mark is checked only when the whole selection has the style, because a
    // mixed answer is not true.
    const bool selected = m_box->textCursor().hasSelection();
    const auto enable = [this](std::initializer_list<const char *> names, bool on) {
        for (const char *n : names)
            if (QAction *a = m_actions.value(QString::fromLatin1(n)))
                a->setEnabled(on);
    };
    enable({"mnuFileSave", "mnuFileSaveAs", "tbSave"}, m_changed);
    enable({"mnuEditCut", "mnuEditCopy", "mnuEditDelete", "tbCut", "tbCopy", "tbDelete"}, selected);
    enable({"mnuEditPaste", "tbPaste"}, m_box->canPaste());
    m_actions.value(QStringLiteral("mnuFontsBold"))->setChecked(selectionHas(isBold) == true);
    m_actions.value(QStringLiteral("mnuFontsItalic"))->setChecked(selectionHas(isItalic) == true);
    m_actions.value(QStringLiteral("mnuFontsUnderline"))
        ->setChecked(selectionHas(isUnderlined) == true);
}

void frmWordPad::DeleteSelectedText()
{
    m_box->textCursor().removeSelectedText();
}

void frmWordPad::ChangeToolBar()
{
    m_actions.value(QStringLiteral("tbBold"))->setChecked(selectionHas(isBold) == true);
    m_actions.value(QStringLiteral("tbItalic"))->setChecked(selectionHas(isItalic) == true);
    m_actions.value(QStringLiteral("tbUnderline"))->setChecked(selectionHas(isUnderlined) == true);
}

// With no selection, the answer comes from the format typing would use. Otherwise every fragment
// overlapping the range from start to end is tested: the result is false when none has the style,
// true when all do, and empty when they are mixed. For bold "ab" followed by plain "cd", both
// selected, the result is empty.
std::optional<bool>
frmWordPad::selectionHas(const std::function<bool(const QTextCharFormat &)> &test) const
{
    const QTextCursor c = m_box->textCursor();
    if (!c.hasSelection())
        return test(m_box->currentCharFormat());
    const int start = c.selectionStart();
    const int end = c.selectionEnd();
    bool any = false;
    bool all = true;
    for (QTextBlock b = m_box->document()->findBlock(start); b.isValid() && b.position() < end;
         b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            // Fragments that end at or before the start, or begin at or after the end, are
            // skipped.
            if (f.position() + f.length() <= start || f.position() >= end)
                continue;
            const bool on = test(f.charFormat());
            any = any || on;
            all = all && on;
        }
    }
    if (!any)
        return false;
    if (all)
        return true;
    return std::nullopt;
}

void frmWordPad::toggle(const std::function<bool(const QTextCharFormat &)> &test,
                        const std::function<void(QTextCharFormat &, bool)> &set)
{
    // Mixed counts as off: the whole selection takes the property.
    const bool on = selectionHas(test) == true;
    QTextCharFormat f;
    set(f, !on);
    // Merges into the selection, or with no selection into the format used for the next typing.
    m_box->mergeCurrentCharFormat(f);
    refresh();
}

void frmWordPad::updateCaption()
{
    setWindowTitle(MainMod::AppName + QLatin1Char(' ') + m_docName);
}

// Returns whether the caller may go on. It is true with nothing unsaved, false on Cancel, and the
// save's own result on Yes, so a cancelled or failed save also stops the caller. On No the changes
// are dropped.
bool frmWordPad::keepChanges(const QString &question)
{
    if (!m_changed)
        return true;
    const MsgAnswer a = Ui::msg(QStringLiteral("Το αρχείο έχει αλλάξει.\n\n") + question,
                                MsgButtons::YesNoCancel, MsgIcon::Exclamation, windowTitle());
    if (a == MsgAnswer::Cancel)
        return false;
    if (a == MsgAnswer::Yes)
        return mnuFileSave_Click();
    return true;
}

void frmWordPad::mnuFileNew_Click()
{
    if (!keepChanges(QStringLiteral("Θέλετε να αποθηκευτούν οι αλλαγές;")))
        return;
    // While loading, the clear and the font reset do not count as edits.
    m_loading = true;
    m_box->clear();
    m_box->document()->setDefaultFont(m_lastFont);
    m_loading = false;
    m_changed = false;
    m_dropped.clear();
    m_fileName.clear();
    m_docName = kUnnamed;
    setWindowTitle(MainMod::AppName + QStringLiteral(" Κειμενογράφος ") + m_docName);
    refresh();
}

void frmWordPad::mnuFileOpen_Click()
{
    if (!keepChanges(QStringLiteral("Θέλετε να αποθηκευτούν οι αλλαγές;")))
        return;
    FileDialogOptions opts;
    opts.title = QStringLiteral("Άνοιγμα");
    opts.filter = DocumentFile::Filter;
    const QString path = ui().openFile(opts);
    if (path.isEmpty())
        return;
    // The callback takes the opened document, names the window after the path and marks the
    // document unchanged. errorTitle is passed to the read as well.
    DocumentFile::read(
        this, path, DocumentFile::Rich::ByName, m_lastFont,
        [this, path](DocumentFile::Opened opened) {
            takeDocument(std::move(opened));
            m_fileName = path;
            m_docName = path;
            updateCaption();
            m_changed = false;
            refresh();
        },
        errorTitle());
}

void frmWordPad::takeDocument(DocumentFile::Opened opened)
{
    // The document read becomes the box's own, with its pictures: no copy of a long text.
    m_loading = true;
    // Ownership moves out of the result, and the box becomes the document's parent.
    QTextDocument *document = opened.document.release();
    document->setParent(m_box);
    document->setUndoRedoEnabled(true);
    // The box's first document goes with the box's setDocument; one read before is ours.
    const QPointer<QTextDocument> old = m_box->document();
    m_box->setDocument(document);
    // The QPointer turns null if setDocument has already deleted the old document, so it is never
    // deleted twice.
    if (old && old->parent() == m_box)
        delete old.data();
    // The connection watched the old document, so the new one has to be connected again.
    watchDocument();
    m_box->moveCursor(QTextCursor::Start);
    m_loading = false;
    // Set after loading, so it describes the new document.
    m_dropped = opened.dropped;
}

void frmWordPad::watchDocument()
{
    connect(m_box->document(), &QTextDocument::contentsChanged, this, [this] {
        if (m_loading)
            return;
        m_changed = true;
        refresh();
    });
}

bool frmWordPad::mayDrop()
{
    if (m_dropped.isEmpty())
        return true;
    return Ui::msg(QStringLiteral("Το έγγραφο έχει στοιχεία που ο Κειμενογράφος δεν κρατά:\n") +
                       m_dropped.join(QLatin1Char('\n')) +
                       QStringLiteral("\n\nΑν αποθηκευτεί, θα χαθούν. Να αποθηκευτεί χωρίς αυτά;"),
                   MsgButtons::YesNo, MsgIcon::Exclamation, windowTitle()) == MsgAnswer::Yes;
}

bool frmWordPad::write(const QString &path)
{
    // The choice between rich text and plain text follows the file name.
    const bool rich = DocumentFile::isRichTextName(path);
    // A plain-text file keeps no formatting at all, so only rich text asks.
    if (rich && !mayDrop())
        return false;
    // Plain text is written as UTF-8 with no formatting.
    const QByteArray bytes =
        rich ? RtfWriter::write(*m_box->document()) : m_box->toPlainText().toUtf8();
    if (const QString error = FileWrite::write(path, bytes); !error.isEmpty()) {
        saveFailed(path, error);
        return false;
    }
    // Left out once with the user's consent, they are not asked about again.
    if (rich)
        m_dropped.clear();
    return true;
}

void frmWordPad::saveFailed(const QString &path, const QString &reason)
{
    Ui::msg(QStringLiteral("Το αρχείο δεν αποθηκεύτηκε.\n") + path + QLatin1Char('\n') +
                SystemMessage::greek(reason),
            MsgButtons::Ok, MsgIcon::Critical, errorTitle());
}

// Returns whether the document was saved; keepChanges depends on this. A document without a file
// goes to Save As.
bool frmWordPad::mnuFileSave_Click()
{
    if (m_docName == kUnnamed)
        return mnuFileSaveAs_Click();
    if (!write(m_fileName))
        return false;
    m_changed = false;
    refresh();
    return true;
}

bool frmWordPad::mnuFileSaveAs_Click()
{
    FileDialogOptions opts;
    opts.title = QStringLiteral("Αποθήκευση ως");
    opts.filter = DocumentFile::Filter;
    opts.defaultExt = QStringLiteral("rtf");
    const QString path = ui().saveFile(opts);
    // An empty path means the dialog was cancelled, and nothing is renamed.
    if (path.isEmpty() || !write(path))
        return false;
    m_fileName = path;
    m_docName = path;
    updateCaption();
    m_changed = false;
    refresh();
    return true;
}

void frmWordPad::mnuFilePrint_Click()
{
    // The rich text is printed with margins of 1440 twips on every side.
    QPrinter printer(QPrinter::HighResolution);
    printer.setCopyCount(1);
    printer.setDocName(m_docName.trimmed());
    PrintJobs::suggestPdf(printer, m_docName);
    if (!ui().printDialog(printer))
        return;
    try {
        // A stopped printer keeps the job: said, never taken for printed.
        if (const QString waiting =
                RichTextPrint::PrintRichText(*m_box->document(), printer, 1440, 1440, 1440, 1440);
            !waiting.isEmpty())
            Ui::msg(waiting, MsgButtons::Ok, MsgIcon::Exclamation, errorTitle());
    } catch (const PrintError &e) {
        Ui::msg(QStringLiteral("Κειμενογράφος Error: ") + e.description(), MsgButtons::Ok,
                MsgIcon::Critical, errorTitle());
    }
}

void frmWordPad::mnuEditPaste_Click()
{
    if (!m_box->canPaste()) {
        refresh();
        return;
    }
    // Pasted at the cursor with its formatting; the cursor then stands before it.
    const int at = m_box->textCursor().selectionStart();
    m_box->paste();
    QTextCursor c = m_box->textCursor();
    c.setPosition(at);
    m_box->setTextCursor(c);
    refresh();
}

void frmWordPad::mnuEditTimeDate_Click()
{
    const QDateTime now = ui().now();
    // The stamp replaces any selection, and the cursor is then set before it.
    const int at = m_box->textCursor().selectionStart();
    m_box->textCursor().insertText(QLocale().toString(now.date(), QStringLiteral("dd/MM/yyyy")) +
                                   QLatin1Char(' ') +
                                   QLocale().toString(now.time(), QStringLiteral("HH:mm:ss")));
    QTextCursor c = m_box->textCursor();
    c.setPosition(at);
    m_box->setTextCursor(c);
    refresh();
}

void frmWordPad::mnuFontsFont_Click()
{
    const std::optional<QFont> font = ui().font(m_lastFont);
    if (!font)
        return;
    m_lastFont = *font;
    QTextCharFormat f;
    // Only the properties the dialog set are merged, so the rest of each character's format stays
    // as it was.
    f.setFont(*font, QTextCharFormat::FontPropertiesSpecifiedOnly);
    m_box->mergeCurrentCharFormat(f);
    refresh();
}

void frmWordPad::mnuFontsColor_Click()
{
    const std::optional<QColor> colour = ui().colour(m_lastColour);
    if (!colour)
        return;
    m_lastColour = *colour;
    QTextCharFormat f;
    f.setForeground(*colour);
    m_box->mergeCurrentCharFormat(f);
}

void frmWordPad::mnuEditFind_Click()
{
    // The command shows or hides the find bar in turn, and moves the focus to its box when it
    // shows.
    const bool show = m_findBar->isHidden();
    m_findBar->setVisible(show);
    if (show)
        m_text1->setFocus();
}

void frmWordPad::cmdFind_Click()
{
    m_cmdFindNext->setEnabled(true);
    m_box->setFocus();
    // Every search starts from the top of the document.
    const QTextCursor found = m_box->document()->find(m_text1->text(), 0);
    if (found.isNull()) {
        Ui::msg(QStringLiteral("Τέλος του κειμένου\nΤο κείμενο δεν βρέθηκε!!!"), MsgButtons::Ok,
                MsgIcon::Information, MainMod::AppName);
        return;
    }
    m_box->setTextCursor(found);
}

void frmWordPad::mnuEditFindNext_Click()
{
    m_box->setFocus();
    // The search starts one past the current selection's start, so the match already selected is
    // not found again. With no further match nothing changes and nothing is said.
    const QTextCursor found =
        m_box->document()->find(m_text1->text(), m_box->textCursor().selectionStart() + 1);
    if (!found.isNull())
        m_box->setTextCursor(found);
}

void frmWordPad::mnuHelpAbout_Click()
{
    Ui::msg(MainMod::AppName + QStringLiteral(" Κειμενογράφος Έκδοση ") + MainMod::Version());
}

void frmWordPad::closeEvent(QCloseEvent *event)
{
    // Closing is refused only when the user cancels or the save does not go through.
    if (!keepChanges(QStringLiteral("Θέλετε να αποθηκεύσετε τις αλλαγές;"))) {
        event->ignore();
        return;
    }
    event->accept();
}

void frmWordPad::changeEvent(QEvent *event)
{
    // States are checked again each time the window becomes active.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        refresh();
    QWidget::changeEvent(event);
}

bool frmWordPad::eventFilter(QObject *watched, QEvent *event)
{
    // Insert flips overwrite mode and updates the panel at once, without waiting for the clock.
    if (watched == m_box && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Insert) {
        m_box->setOverwriteMode(!m_box->overwriteMode());
        updateStatus();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
