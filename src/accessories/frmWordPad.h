#pragma once

#include "accessories/DocumentFile.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QKeySequence>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStatusBar;
class QTextCharFormat;
class QTextEdit;
class QToolBar;

// The rich-text editor: a document in a window of its own (any number of them), opened and
// saved as RTF or plain text, formatted, searched and printed page by page.
class frmWordPad : public QWidget
{
    Q_OBJECT

public:
    explicit frmWordPad(QWidget *parent = nullptr);
    ~frmWordPad() override;

    // A new editor window, shown in front.
    static frmWordPad *openNew();

    void ChangeMenus();
    void DeleteSelectedText();
    void ChangeToolBar();

    [[nodiscard]] const QString &docName() const { return m_docName; }
    [[nodiscard]] bool docChanged() const { return m_changed; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAction *menuItem(QMenu *menu, const char *name, const QString &caption,
                      const std::function<void()> &run, const QKeySequence &keys = {});
    QAction *toolButton(const char *key, const char *name, const QString &text, const QString &icon,
                        const QString &tip, const std::function<void()> &run);
    void buildMenus();
    void buildToolBar();
    void buildFindBar();
    void buildStatusBar();
    void refresh();
    void updateCaption();
    void updateStatus();

    // The selection's state of one character property: true, false, or none when mixed.
    [[nodiscard]] std::optional<bool>
    selectionHas(const std::function<bool(const QTextCharFormat &)> &test) const;
    void toggle(const std::function<bool(const QTextCharFormat &)> &test,
                const std::function<void(QTextCharFormat &, bool)> &set);

    // Asks about unsaved changes; false when the user wants to stay (or the save failed).
    [[nodiscard]] bool keepChanges(const QString &question);
    void mnuFileNew_Click();
    void mnuFileOpen_Click();
    bool mnuFileSave_Click();
    bool mnuFileSaveAs_Click();
    void mnuFilePrint_Click();
    void mnuEditPaste_Click();
    void mnuEditTimeDate_Click();
    void mnuFontsFont_Click();
    void mnuFontsColor_Click();
    void mnuEditFind_Click();
    void cmdFind_Click();
    void mnuEditFindNext_Click();
    void mnuHelpAbout_Click();

    // The document read becomes the box's own.
    void takeDocument(DocumentFile::Opened opened);
    // Marks the window changed when the box's document changes.
    void watchDocument();
    // Asks before a save that would leave out what the file held and the editor cannot keep.
    [[nodiscard]] bool mayDrop();
    [[nodiscard]] bool write(const QString &path);
    void saveFailed(const QString &path, const QString &reason);

    QTextEdit *m_box = nullptr;
    QToolBar *m_toolBar = nullptr;
    QToolBar *m_findBar = nullptr;
    QLineEdit *m_text1 = nullptr;
    QPushButton *m_cmdFind = nullptr;
    QPushButton *m_cmdFindNext = nullptr;
    QStatusBar *m_status = nullptr;
    QLabel *m_insert = nullptr;
    QLabel *m_date = nullptr;
    QLabel *m_time = nullptr;
    QHash<QString, QAction *> m_actions;
    // The font and colour dialogs open as they were last left in this window.
    QFont m_lastFont;
    QColor m_lastColour;
    QString m_docName;
    QString m_fileName;
    // What the open file held that the editor cannot keep, until a save leaves it out.
    QStringList m_dropped;
    bool m_changed = false;
    bool m_loading = false;
};
