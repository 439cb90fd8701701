/*
 * Opens Qt's standard dialogs the way the program builds them, after GreekLocale::install, and
 * fails if any text a user could read equals an entry in a list of Qt's English strings. Each data
 * row holds a factory that takes a printer, so the print dialogs get one the test owns.
 * dialogsSpeakGreek shows the dialog, expands the hidden options, gathers its texts with
 * visibleTexts and reports every English match at once. A temporary folder holding a Greek-named
 * file and subfolder gives the file dialogs entries to list. textBoxMenusSpeakGreek applies the
 * same check to text-box context menus.
 */
#include "platform/GreekLocale.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <functional>
#include <memory>

// Qt's own dialogs, opened as the program opens them, show none of Qt's English texts.
class tst_qtdialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void dialogsSpeakGreek_data();
    void dialogsSpeakGreek();
    void textBoxMenusSpeakGreek();

private:
    // Lives as long as the test object, so every file dialog row opens on a folder with content.
    // QTemporaryDir deletes the folder when it is destroyed.
    QTemporaryDir m_dir;
};

namespace {

// A menu item reads "&Paste\tCtrl+V": the caption is before the tab.
QString withoutShortcut(const QString &text)
{
    // Section 0 is everything before the first tab, so a caption without a tab comes back whole.
    return text.section(QLatin1Char('\t'), 0, 0);
}

// What a user reads in a dialog: captions, labels, buttons, list choices, column heads, tool
// buttons and their tips.
QStringList visibleTexts(QWidget *w)
{
    // Texts are matched whole and exactly, ampersands included. A caption counts as English only
    // if it equals a list entry character for character.
    QStringList texts{w->windowTitle()};
    for (auto *l : w->findChildren<QLabel *>())
        texts << l->text();
    for (auto *b : w->findChildren<QAbstractButton *>())
        texts << b->text() << b->toolTip();
    for (auto *g : w->findChildren<QGroupBox *>())
        texts << g->title();
    for (auto *c : w->findChildren<QComboBox *>()) {
        for (int i = 0; i < c->count(); ++i)
            texts << c->itemText(i);
    }
    for (auto *t : w->findChildren<QTabWidget *>()) {
        for (int i = 0; i < t->count(); ++i)
            texts << t->tabText(i);
    }
    for (auto *h : w->findChildren<QHeaderView *>()) {
        // A header without a model has no columns to read.
        if (!h->model())
            continue;
        for (int i = 0; i < h->model()->columnCount(); ++i)
            texts << h->model()->headerData(i, h->orientation()).toString();
    }
    for (auto *a : w->findChildren<QAction *>())
        texts << a->text() << a->toolTip();
    for (auto *e : w->findChildren<QLineEdit *>()) {
        // createStandardContextMenu returns a new menu that the caller owns. unique_ptr deletes it
        // before the next line edit. This collects the edit-box captions that only show on a right
        // click.
        std::unique_ptr<QMenu> menu(e->createStandardContextMenu());
        for (auto *a : menu->actions())
            texts << withoutShortcut(a->text());
    }
    // Drops empty entries, such as untitled windows and buttons without tips, so an empty result
    // really means no text was found.
    texts.removeAll(QString());
    return texts;
}

// Qt's English, as it would show through if a translation were missing.
const QStringList &englishTexts()
{
    // Static, so the list is built on first use and shared by every row. Because matching is
    // exact, mnemonic variants such as "OK" and "&OK" are listed separately.
    static const QStringList texts = {
        "Look in:",
        "File &name:",
        "Files of type:",
        "&Open",
        "&Save",
        "Open",
        "Save",
        "Cancel",
        "OK",
        "&OK",
        "&Cancel",
        "Back",
        "Forward",
        "Parent Directory",
        "Create New Folder",
        "List View",
        "Detail View",
        "Name",
        "Size",
        "Type",
        "Date Modified",
        "Directory:",
        "&Choose",
        "Computer",
        "All Files (*)",
        "Print",
        "&Print",
        "&Options >>",
        "Printer",
        "&Name:",
        "P&roperties",
        "Location:",
        "Type:",
        "Output &file:",
        "Print range",
        "Print all",
        "Pages from",
        "Copies:",
        "Collate",
        "Reverse",
        "Options",
        "Color Mode",
        "Grayscale",
        "Double Sided Printing",
        "Print to File (PDF)",
        "Page Setup",
        "Paper",
        "Page size:",
        "Width:",
        "Height:",
        "Orientation",
        "Portrait",
        "Landscape",
        "Margins",
        "Page Layout",
        "Page order:",
        "Pages per sheet:",
        "Print Preview",
        "Next page",
        "Previous page",
        "Zoom in",
        "Zoom out",
        "Fit width",
        "Fit page",
        "Page setup",
        "Select Font",
        "&Font",
        "Font st&yle",
        "&Size",
        "Effects",
        "Stri&keout",
        "&Underline",
        "Sample",
        "Wr&iting System",
        "Select Color",
        "&Basic colors",
        "&Custom colors",
        "&Add to Custom Colors",
        "&Pick Screen Color",
        "Hu&e:",
        "&Red:",
        "&Green:",
        "Bl&ue:",
        "&Undo",
        "&Redo",
        "Cu&t",
        "&Copy",
        "&Paste",
        "Delete",
        "Select All",
        "&Yes",
        "&No",
        "Close",
        "Apply",
        "Help",
    };
    return texts;
}

using Make = std::function<QDialog *(QPrinter *)>;

} // namespace

void tst_qtdialogs::initTestCase()
{
    // initTestCase runs before any _data function. So the folder exists before the rows capture
    // its path, and the locale is installed before any dialog is built.
    QVERIFY(m_dir.isValid());
    QFile f(m_dir.filePath(QStringLiteral("πελάτες.txt")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("φάκελος")));
    GreekLocale::install();
}

void tst_qtdialogs::dialogsSpeakGreek_data()
{
    QTest::addColumn<Make>("make");
    const QString dir = m_dir.path();
    // Factories return dialogs with no parent; dialogsSpeakGreek takes ownership of each one.
    QTest::newRow("open file") << Make([dir](QPrinter *) {
        // Detail view adds the file list's column headers to the texts checked.
        auto *d = new QFileDialog(nullptr, QString(), dir, QStringLiteral("Κείμενο (*.txt)"));
        d->setFileMode(QFileDialog::ExistingFile);
        d->setViewMode(QFileDialog::Detail);
        return d;
    });
    QTest::newRow("save file") << Make([dir](QPrinter *) {
        auto *d = new QFileDialog(nullptr, QString(), dir);
        d->setAcceptMode(QFileDialog::AcceptSave);
        return d;
    });
    QTest::newRow("folder") << Make([dir](QPrinter *) {
        auto *d = new QFileDialog(nullptr, QString(), dir);
        d->setFileMode(QFileDialog::Directory);
        d->setOption(QFileDialog::ShowDirsOnly);
        return d;
    });
    // The print dialogs work on the printer passed in from dialogsSpeakGreek's stack.
    QTest::newRow("print") << Make([](QPrinter *p) { return new QPrintDialog(p); });
    QTest::newRow("page setup") << Make([](QPrinter *p) { return new QPageSetupDialog(p); });
    QTest::newRow("print preview") << Make([](QPrinter *p) { return new QPrintPreviewDialog(p); });
    QTest::newRow("font") << Make([](QPrinter *) { return new QFontDialog; });
    QTest::newRow("colour") << Make([](QPrinter *) { return new QColorDialog; });
    QTest::newRow("input") << Make([](QPrinter *) {
        auto *d = new QInputDialog;
        d->setLabelText(QStringLiteral("Όνομα:"));
        return d;
    });
    QTest::newRow("standard buttons") << Make([](QPrinter *) {
        auto *d = new QDialog;
        // Parented to the dialog, so the button box is deleted with it and findChildren reaches
        // all nine of its buttons.
        new QDialogButtonBox(
            QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes |
                QDialogButtonBox::No | QDialogButtonBox::Save | QDialogButtonBox::Open |
                QDialogButtonBox::Close | QDialogButtonBox::Apply | QDialogButtonBox::Help,
            d);
        return d;
    });
}

void tst_qtdialogs::dialogsSpeakGreek()
{
    QFETCH(Make, make);
    QPrinter printer;
    // Declared after printer, so the dialog is destroyed first, while the printer it refers to
    // still exists.
    std::unique_ptr<QDialog> dialog(make(&printer));
    dialog->show();
    // Texts are read only after the window is exposed, once the dialog has been shown.
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    // The print dialog's options appear only when asked for.
    for (auto *b : dialog->findChildren<QAbstractButton *>()) {
        // Clicking each ">>" button expands the print dialog's option panel, so its captions are
        // checked too.
        if (b->text().endsWith(QLatin1String(">>")))
            b->click();
    }
    const QStringList texts = visibleTexts(dialog.get());
    // An empty list would pass the English check by default, so some text must have been found.
    QVERIFY(!texts.isEmpty());
    QStringList english;
    for (const QString &t : texts) {
        if (englishTexts().contains(t))
            english << t;
    }
    // All matches are joined into the failure message, so one run names every untranslated
    // caption.
    QVERIFY2(english.isEmpty(), qPrintable(english.join(QStringLiteral(" | "))));
}

void tst_qtdialogs::textBoxMenusSpeakGreek()
{
    QTextEdit rich;
    QPlainTextEdit plain;
    // Both menus are new objects owned by the caller. Each is wrapped at once, so it is deleted at
    // the end of its pass.
    for (QMenu *menu : {rich.createStandardContextMenu(), plain.createStandardContextMenu()}) {
        std::unique_ptr<QMenu> owned(menu);
        QStringList texts;
        for (auto *a : menu->actions())
            texts << withoutShortcut(a->text());
        // The Greek paste caption must be present. This proves the translation loaded and the menu
        // is not simply empty of English.
        QVERIFY(texts.contains(QStringLiteral("Επι&κόλληση")));
        for (const QString &t : std::as_const(texts))
            QVERIFY2(!englishTexts().contains(t), qPrintable(t));
    }
}

QTEST_MAIN(tst_qtdialogs)
#include "tst_qtdialogs.moc"
