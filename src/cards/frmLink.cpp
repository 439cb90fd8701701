/*
 * Lets the user pick a file or folder on a mounted volume, type a description and save it as a
 * card link. The first exec() runs Form_Load, which fills the volume list and then either starts a
 * new link at the folder remembered from this run or loads the existing link aa. When there is
 * nothing to show, it sets UnloadNow instead. The drive combo and the folder tree both go through
 * setFolder, which rebuilds both lists and updates the run-wide currentFolder and volumeFolders.
 * Command2 inserts or updates the link, and reject compares typed() with the m_asLoaded snapshot
 * before letting an edit go.
 */
#include "cards/frmLink.h"

#include "cards/LinkFiles.h"
#include "cards/LinkStore.h"
#include "data/Links.h"
#include "kit/ChildWindow.h"
#include "kit/FieldBehaviour.h"
#include "kit/FormKit.h"
#include "platform/Fonts.h"
#include "platform/Twips.h"
#include "platform/TypedBoxes.h"
#include "platform/UiServices.h"
#include "session/ErrorBox.h"
#include "session/MainMod.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QStorageInfo>
#include <QStyle>
#include <QTreeWidget>

namespace {

// Where the lists stand between two openings in this run, and the folder last shown on each
// volume: what the drive, folder and file lists of the old system kept as the process's
// current drive and folder. The process's own working folder is left alone.
QString &currentFolder()
{
    // Empty until the first successful setFolder in this run; Form_Load then falls back to the
    // process's working folder.
    static QString folder;
    return folder;
}
QHash<QString, QString> &volumeFolders()
{
    // Keyed by the volume root that volumeRoot returns; Drive1_Change reads it with the root
    // itself as the default.
    static QHash<QString, QString> folders;
    return folders;
}

QString volumeRoot(const QString &path)
{
    const QStorageInfo info(path);
    // A path with no valid storage info (for example one that does not exist) maps to "/", so
    // callers always get some root to look up.
    return info.isValid() ? info.rootPath() : QStringLiteral("/");
}

// The mounted volumes a user keeps files on: no kernel or system file systems.
QList<QStorageInfo> userVolumes()
{
    static const QSet<QByteArray> systemTypes = {
        "proc",       "sysfs",   "devtmpfs",  "devpts",   "cgroup",      "cgroup2",
        "securityfs", "debugfs", "tracefs",   "mqueue",   "pstore",      "bpf",
        "configfs",   "fusectl", "hugetlbfs", "autofs",   "binfmt_misc", "efivarfs",
        "rpc_pipefs", "nsfs",    "ramfs",     "squashfs", "overlay"};
    static const QStringList systemPlaces = {QStringLiteral("/proc"), QStringLiteral("/sys"),
                                             QStringLiteral("/dev"),  QStringLiteral("/run"),
                                             QStringLiteral("/snap"), QStringLiteral("/boot")};
    QList<QStorageInfo> out;
    for (const QStorageInfo &v : QStorageInfo::mountedVolumes()) {
        if (!v.isValid())
            continue;
        const QString root = v.rootPath();
        // The root volume is kept whatever its file system type, so "/" on an overlay still shows.
        bool system = root != QLatin1String("/") && systemTypes.contains(v.fileSystemType());
        for (const QString &place : systemPlaces) {
            // The trailing slash keeps "/bootx" listed while "/boot/efi" and "/run/user/1000" are
            // dropped; mounts under "/run/media/" stay listed.
            if ((root == place || root.startsWith(place + QLatin1Char('/'))) &&
                !root.startsWith(QStringLiteral("/run/media/")))
                system = true;
        }
        if (!system)
            out.append(v);
    }
    return out;
}

QString driveText(const QStorageInfo &v)
{
    const QString root = QDir::toNativeSeparators(v.rootPath());
    const QString name = v.displayName();
    // Example: root "/mnt/data" named "DATA" gives "/mnt/data  [DATA]"; an empty name, or a name
    // equal to the root, gives just the root.
    return name.isEmpty() || name == v.rootPath()
               ? root
               : root + QStringLiteral("  [") + name + QLatin1Char(']');
}

} // namespace

frmLink::frmLink(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmLink"));
    ChildWindow::closesOnCtrlW(this);
    // Sizes and positions here are in twips; the window is fixed at 6660 by 3285 twips.
    setFixedSize(Twips::toPx(6660), Twips::toPx(3285));
    setFont(Fonts::font(QStringLiteral("Tahoma"), 8.25));

    m_drive1 = FormKit::place(new QComboBox(this), QStringLiteral("Drive1"), 120, 120, 3135, 315);

    m_dir1 = FormKit::place(new QTreeWidget(this), QStringLiteral("Dir1"), 120, 480, 3135, 1665);
    m_dir1->setHeaderHidden(true);
    m_dir1->setRootIsDecorated(false);
    m_dir1->setIndentation(Twips::toPx(180));
    m_dir1->setItemsExpandable(false);

    m_file1 = FormKit::place(new QListWidget(this), QStringLiteral("File1"), 3360, 120, 3135, 2040);
    m_file1->setSelectionMode(QAbstractItemView::SingleSelection);

    m_label1 = FormKit::label(this, QStringLiteral("Label1"), QStringLiteral(" Περιγραφή"),
                              Fonts::font(QStringLiteral("Tahoma"), 9, true), 120, 2280, 6375, 255,
                              FormKit::Fit::Keep);
    m_label1->setAutoFillBackground(true);
    m_label1->setStyleSheet(QStringLiteral("color: #000080; background: #ffff00;"));

    m_text1 =
        FormKit::textBox(this, QStringLiteral("Text1"), Links::DescriptionLength, 120, 2520, 6375);
    FieldBehaviour::install(m_text1, false);

    m_command1 = FormKit::button(this, QStringLiteral("Command1"),
                                 QStringLiteral("Άνοιγμα Αρχείου"), 120, 2880, 2055, 375);
    m_command2 = FormKit::button(this, QStringLiteral("Command2"),
                                 QStringLiteral("Αποθήκευση Σύνδεσης"), 2280, 2880, 2055, 375);
    m_command3 = FormKit::button(this, QStringLiteral("Command3"), QStringLiteral("Έξοδος"), 4440,
                                 2880, 2055, 375);
    // With auto-default off, none of the three buttons becomes the one Enter presses while the
    // description has focus.
    for (QPushButton *b : {m_command1, m_command2, m_command3})
        b->setAutoDefault(false);

    setTabOrder(m_drive1, m_dir1);
    setTabOrder(m_dir1, m_file1);
    setTabOrder(m_file1, m_text1);
    setTabOrder(m_text1, m_command1);
    setTabOrder(m_command1, m_command2);
    setTabOrder(m_command2, m_command3);

    // activated fires only on a user choice, so the setCurrentIndex in selectDriveOf does not
    // reload the folders.
    connect(m_drive1, &QComboBox::activated, this, [this] { Drive1_Change(); });
    connect(m_dir1, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem *item) { setFolder(item->data(0, Qt::UserRole).toString()); });
    connect(m_command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(m_command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(m_command3, &QPushButton::clicked, this, [this] { reject(); });
    FormKit::mnemonics(this);
}

int frmLink::exec()
{
    // Loading runs only once per window, and the snapshot is taken after it, so reject sees only
    // what the user changed afterwards.
    if (!m_loaded) {
        m_loaded = true;
        Form_Load();
        m_asLoaded = typed();
    }
    // The user has already seen why there is nothing to show.
    if (UnloadNow) {
        // Form_Load has already shown its message; EditDate is cleared just as closeEvent would
        // clear it.
        EditDate = false;
        return QDialog::Rejected;
    }
    return QDialog::exec();
}

QStringList frmLink::typed() const
{
    // Browsing the folders changes nothing until a file is chosen.
    const QString file = selectedFile();
    // Example: description "Invoice", folder "/home/a", file "x.pdf" gives {"Invoice",
    // "/home/a/x.pdf"}; with no file chosen the second entry is "".
    return {m_text1->text(), file.isEmpty() ? file : QDir(m_folder).filePath(file)};
}

void frmLink::reject()
{
    // A file only looked at (opened) with no description is no link being made.
    if (isVisible() && typed() != m_asLoaded && !m_text1->text().isEmpty() &&
        !ChildWindow::dialogMayGo(windowTitle().trimmed(), [this] { Command2_Click(); }))
        return;
    // The question comes only when the window is showing, something changed and the description is
    // filled; dialogMayGo gets Command2_Click as the way to save first.
    QDialog::reject();
}

void frmLink::closeEvent(QCloseEvent *event)
{
    EditDate = false;
    QDialog::closeEvent(event);
}

QString frmLink::selectedFile() const
{
    const QList<QListWidgetItem *> sel = m_file1->selectedItems();
    return sel.isEmpty() ? QString() : sel.first()->text();
}

void frmLink::Form_Load()
{
    UnloadNow = false;
    fillDrives();
    if (!EditDate) {
        setWindowTitle(QStringLiteral(" Καταχώρηση Νέας Σύνδεσης !"));
        QString start = currentFolder();
        // A remembered folder that has since vanished falls back to the working folder, and if
        // that cannot be read, to the home folder.
        if (start.isEmpty() || !QFileInfo(start).isDir())
            start = QDir::currentPath();
        selectDriveOf(start);
        if (!setFolder(start)) {
            selectDriveOf(QDir::homePath());
            setFolder(QDir::homePath());
        }
        m_text1->clear();
        return;
    }

    setWindowTitle(QStringLiteral(" Διόρθωση Σύνδεσης!"));
    // A missing row with no error means the link was deleted; a failed query shows its error.
    // Either way exec() returns Rejected.
    const Store::Result<Links::Record> found = LinkStore::link(MainMod::gConn(), aa);
    const std::optional<Links::Record> &row = found.value;
    if (!row) {
        if (found.ok())
            Ui::msg(QStringLiteral("Η συγκεκριμένη σύνδεση έχει ακυρωθεί !"), MsgButtons::Ok,
                    MsgIcon::Critical);
        else
            ErrorBox::showDetail(found.error);
        UnloadNow = true;
        return;
    }
    m_text1->setText(row->description);
    if (!LinkFiles::exists(row->link)) {
        Ui::msg(QStringLiteral("Δεν υπάρχει πλέον το αρχείο!"));
        UnloadNow = true;
        return;
    }
    const QString path = LinkFiles::localPath(row->link);
    QString folder = path;
    QString file;
    // A folder link keeps the whole path as the folder and leaves file empty, so selectFile does
    // nothing.
    if (!LinkFiles::isFolderLink(path)) {
        const QFileInfo info(path);
        folder = info.absolutePath();
        file = info.fileName();
    }
    selectDriveOf(folder);
    setFolder(folder);
    selectFile(file);
    // The card comes from the record, so saving an edit keeps the link on its own card.
    NowCode = row->codeCards;
}

void frmLink::fillDrives()
{
    m_drive1->clear();
    for (const QStorageInfo &v : userVolumes())
        m_drive1->addItem(driveText(v), v.rootPath());
}

void frmLink::selectDriveOf(const QString &path)
{
    const QString root = volumeRoot(path);
    int index = m_drive1->findData(root);
    // The added entry stays until fillDrives clears the list again.
    if (index < 0) {
        // A volume the list leaves out (a temporary file system): list it while it is used.
        m_drive1->addItem(driveText(QStorageInfo(root)), root);
        index = m_drive1->count() - 1;
    }
    m_drive1->setCurrentIndex(index);
    // m_driveIndex follows each successful volume change.
    m_driveIndex = index;
}

void frmLink::Drive1_Change()
{
    const QString root = m_drive1->currentData().toString();
    for (;;) {
        // Tries the folder last shown on that volume, or the volume root when that folder is gone.
        QString target = volumeFolders().value(root, root);
        if (!QFileInfo(target).isDir())
            target = root;
        if (QStorageInfo(root).isReady() && setFolder(target)) {
            m_driveIndex = m_drive1->currentIndex();
            return;
        }
        // The drive list stays on the chosen volume, the folder list where it was.
        if (Ui::msg(QStringLiteral("Δεν υπάρχει πρόσβαση, να δοκιμάσω πάλι?"), MsgButtons::OkCancel,
                    MsgIcon::None, QStringLiteral("Error")) != MsgAnswer::Ok)
            return;
    }
}

bool frmLink::setFolder(const QString &path)
{
    const QFileInfo info(path);
    // The folder must be both readable (to list it) and executable (to enter it); on failure
    // nothing changes.
    if (path.isEmpty() || !info.isDir() || !info.isReadable() || !info.isExecutable())
        return false;
    // Example: "/home/a/../b/" becomes "/home/b", which is also what the two run-wide records
    // store.
    m_folder = QDir::cleanPath(info.absoluteFilePath());
    currentFolder() = m_folder;
    volumeFolders().insert(volumeRoot(m_folder), m_folder);
    fillFolders();
    fillFiles();
    return true;
}

void frmLink::fillFolders()
{
    m_dir1->clear();
    const QStyle *style = QApplication::style();
    const QIcon open = style->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style->standardIcon(QStyle::SP_DirClosedIcon);

    // The chain from the volume's top folder down to the folder shown, then its subfolders.
    const QString root = volumeRoot(m_folder);
    QStringList chain;
    for (QDir d(m_folder);;) {
        chain.prepend(d.absolutePath());
        // Example: m_folder "/home/a/b" on root "/" gives the chain "/", "/home", "/home/a",
        // "/home/a/b". The loop also stops at the file system top or when cdUp fails.
        if (d.absolutePath() == root || d.isRoot() || !d.cdUp())
            break;
    }
    QTreeWidgetItem *parent = nullptr;
    for (const QString &p : chain) {
        // The top item shows the native path of the volume; the items below show only their own
        // names.
        const QString name = parent ? QFileInfo(p).fileName() : QDir::toNativeSeparators(p);
        auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_dir1);
        item->setText(0, name);
        item->setIcon(0, open);
        item->setData(0, Qt::UserRole, p);
        item->setExpanded(true);
        parent = item;
    }
    const QDir dir(m_folder);
    // Subfolders, sorted by name with case ignored, hang under the shown folder with a closed
    // icon; activating one calls setFolder with its path.
    for (const QFileInfo &sub :
         dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        auto *item = new QTreeWidgetItem(parent);
        item->setText(0, sub.fileName());
        item->setIcon(0, closed);
        item->setData(0, Qt::UserRole, sub.absoluteFilePath());
    }
    if (parent) {
        parent->setExpanded(true);
        // The shown folder becomes the tree's current item.
        m_dir1->setCurrentItem(parent);
    }
}

void frmLink::fillFiles()
{
    m_file1->clear();
    const QDir dir(m_folder);
    m_file1->addItems(dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase));
    // A fresh list has no selection, so typed() reports no file until the user picks one.
    m_file1->setCurrentRow(-1);
    m_file1->clearSelection();
}

void frmLink::selectFile(const QString &name)
{
    if (name.isEmpty())
        return;
    // Only an exact name match selects; a file missing from the list is silently left unselected.
    const QList<QListWidgetItem *> found = m_file1->findItems(name, Qt::MatchExactly);
    if (found.isEmpty())
        return;
    m_file1->setCurrentItem(found.first());
    found.first()->setSelected(true);
    m_file1->scrollToItem(found.first());
}

void frmLink::Command1_Click()
{
    const QString file = selectedFile();
    // Opening needs a chosen file; the folder alone is never opened.
    if (file.isEmpty())
        return;
    LinkFiles::open(LinkFiles::join(m_folder, file));
}

void frmLink::Command2_Click()
{
    // An empty description stops the save, and focus goes back to the box.
    if (m_text1->text().isEmpty()) {
        Ui::msg(QStringLiteral("Δεν έχετε συμπληρώσει την Περιγραφή του συνδέσμου !"));
        TypedBoxes::focusBack(m_text1);
        return;
    }
    Links::Record link;
    link.aa = aa;
    link.codeCards = NowCode;
    link.description = m_text1->text();
    // With no file chosen, join receives an empty name together with the folder.
    link.link = LinkFiles::join(m_folder, selectedFile());

    // An edit updates the link aa; otherwise a new link is inserted for NowCode.
    const Store::Result<qint64> saved = EditDate ? LinkStore::update(MainMod::gConn(), link)
                                                 : LinkStore::insert(MainMod::gConn(), link);
    if (!saved.ok()) {
        ErrorBox::showDetail(saved.error);
        return;
    }
    // Deleted from the card window meanwhile: saving must not bring it back.
    if (EditDate && *saved.value == 0)
        Ui::msg(QStringLiteral("Η συγκεκριμένη σύνδεση έχει ακυρωθεί !"), MsgButtons::Ok,
                MsgIcon::Critical);
    // Cleared before accept so the opener sees the window as no longer editing.
    EditDate = false;
    accept();
}
