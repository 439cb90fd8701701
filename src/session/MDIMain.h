#pragma once

#include <QHash>
#include <QMainWindow>
#include <QStringList>
#include <functional>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTimer;

// The main window: the frame with the menu bar, the status bar and every child window.
//
// Windows of the other subsystems hook in through Hooks::command (session/Hooks.h): a command set
// under a menu item's object name ("mnuCards", "mnuNewCategory", ...) runs when that item is
// chosen, and the item is enabled; items without a command stay disabled. The start-up hooks
// "frmTodayShow", "frmNameDay" and "frmAlarm" (load it hidden) run at load as the settings
// say (at the program's start, once the shown window has been painted). Commands set after a main
// window was built take effect at its next load.
class MDIMain : public QMainWindow
{
    Q_OBJECT
public:
    // Keeps the window's place and size for the next start, as a close does.
    void saveBounds();
    MDIMain();
    ~MDIMain() override;

    // The loaded main window, or nullptr.
    [[nodiscard]] static MDIMain *instance();

    // Whether the menu item of that name has a command.
    [[nodiscard]] static bool hasCommand(const QString &name);
    // The items this window serves itself (no command), and the commands that are no item
    // (the start-up hooks).
    [[nodiscard]] static const QStringList &ownItems();
    [[nodiscard]] static const QStringList &startupCommands();

    // When the start-up windows open: within Load, or once the main window has been painted
    // after it is shown (the program's start, so the frame is on screen before they read).
    enum class StartUpWindows { WithLoad, AfterFirstPaint };
    // Load steps in order; false when the user declined the agreement (the window is not
    // to be shown and the program ends).
    [[nodiscard]] bool Load(StartUpWindows when = StartUpWindows::WithLoad);

    // A menu item or one of the hidden pop-up menus by object name.
    [[nodiscard]] QAction *menuItem(const QString &name) const;
    [[nodiscard]] QMenu *popupMenu(const QString &name) const;

    // Child windows. showChild() adds the window once (it is deleted when closed) and shows
    // and activates it; addChild() only adds it, hidden.
    QMdiSubWindow *showChild(QWidget *window);
    QMdiSubWindow *addChild(QWidget *window);
    // The loaded child window with this object name, or nullptr.
    [[nodiscard]] QWidget *childWindow(const QString &objectName) const;
    template<class W> [[nodiscard]] W *childWindow() const
    {
        for (QWidget *w : childWindows())
            if (auto *c = qobject_cast<W *>(w))
                return c;
        return nullptr;
    }
    // Brings the window forward: loads it with make() unless one of that name is loaded.
    QWidget *bringForward(const QString &objectName, const std::function<QWidget *()> &make);
    // Closes the child window of that name; false when it refused to close.
    bool closeChild(const QString &objectName);
    // Loaded child windows, oldest first.
    [[nodiscard]] QList<QWidget *> childWindows() const;
    [[nodiscard]] QMdiArea *mdiArea() const { return m_mdi; }

    // Contact naming 1 (contacts), 2 (customers) or 3 (members): captions and tick.
    void ApplyNaming(int naming);
    void MnuCat_Click(int index);

    // Runs the start-up hook of that name ("frmAlarm" loads the reminder window hidden).
    void runHook(const QString &name);

    void mnuExit_Click();
    void mnuLogOff_Click();
    void mnuHelp1_Click();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void openStartUpWindows();
    // Runs the warm-up once no list fills, nothing turns events in a loop of its own (a job, a
    // dialog) and no menu is open; looks again a moment later until then.
    void warmUpWhenIdle();
    void buildMenus();
    void buildStatusBar();
    void applyLogInMode();
    void applyIcons();
    void hookCommands();
    void updateClock();
    bool unloadOthers();
    QAction *item(QMenu *menu, const QString &name, const QString &caption);
    QMenu *submenu(QMenu *parent, const QString &name, const QString &caption);

    QMdiArea *m_mdi = nullptr;
    QLabel *m_date = nullptr;
    QLabel *m_time = nullptr;
    QLabel *m_user = nullptr;
    QTimer *m_clock = nullptr;
    QHash<QString, QMenu *> m_popups;
    bool m_loggingOff = false;
    // The user chose to close while a job ran: the close follows its end.
    bool m_closeAfterJob = false;
    bool m_startUpPending = false;
    bool m_iconsPending = false;
    // The program's start: the warm-up follows the start-up windows.
    bool m_warmUpPending = false;
    // The event loop's level the start-up windows were opened from: deeper is a fill or dialog.
    int m_idleLoopLevel = 0;
    // The looks in a row that found the program idle.
    int m_idleLooks = 0;
};
