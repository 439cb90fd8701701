#pragma once

#include "fields/ListStore.h"

#include <QWidget>

class ToolbarLabel;
class QAction;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QMenu;
class QToolBar;
class QTreeWidget;

// The shared body of the two list windows (card categories and value lists): a list of
// descriptions, a toolbar, an inline entry row and the pending row being added or edited.
// Each window keeps its own pending row, bound to the table it was opened on, so a save can
// never land in the other window's table.
class ListEditWindow : public QWidget
{
    Q_OBJECT
public:
    ~ListEditWindow() override;

    // Refills the list from the table and returns to browse state.
    void FillList();
    // The three operations of the pop-up menu and toolbar.
    void newEntry();
    void editEntry();
    void deleteEntry();

    [[nodiscard]] ListStore::Table table() const { return m_table; }
    [[nodiscard]] bool inEntryState() const { return m_pending.open; }

protected:
    struct Texts
    {
        QString caption;                    // window caption (the value lists set theirs per list)
        QString emptyMessage;               // save refused on an empty description
        QString popupMenu;                  // object name of the main window's hidden pop-up menu
        QString newItem, editItem, delItem; // its items: object names
        QString newText, editText, delText; // and captions
        int listPointSize = 12;
        bool withIcons = true;
    };

    ListEditWindow(ListStore::Table table, const Texts &texts, QWidget *parent = nullptr);
    void setTable(ListStore::Table table) { m_table = table; }
    // False when the logged-in user may not change this table.
    [[nodiscard]] virtual bool mayChange() const { return true; }

    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Pending
    {
        bool open = false;
        bool isNew = false;
        ListStore::Table table = ListStore::Table::CardKategory;
        qint64 code = 0;
    };

    void save();
    void enterEntryState();
    void leaveEntryState();
    // The pop-up menu on the row at a point of the list's viewport (a right-click's, or the
    // focused row's from the keys).
    void showPopup(const QPoint &viewportPos);
    [[nodiscard]] QMenu *popupMenu();
    [[nodiscard]] std::optional<qint64> selectedCode() const;
    // The chosen entry as stored, when no entry is open and the user may change the list.
    [[nodiscard]] std::optional<ListStore::Entry> entryToChange() const;

    ListStore::Table m_table;
    Texts m_texts;
    Pending m_pending;

    QToolBar *m_toolbar = nullptr;
    QAction *m_new = nullptr;
    QAction *m_edit = nullptr;
    QAction *m_update = nullptr;
    QAction *m_delete = nullptr;
    ToolbarLabel *m_exit = nullptr;
    QTreeWidget *m_list = nullptr;
    QGroupBox *m_frame = nullptr;
    QLineEdit *m_text = nullptr;
    QCheckBox *m_check = nullptr;
    QMenu *m_ownMenu = nullptr;
    bool m_enterPressed = false;
};
