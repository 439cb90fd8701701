#pragma once

#include <QWidget>
#include <atomic>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTableWidget;
class QTreeWidget;

// Imports the records of a table of the ODBC data source "DbfCn" into the cards or the
// movements: source table, destination table, then the pairing of fields by drag and drop and
// the run.
class frmImportDBF : public QWidget
{
    Q_OBJECT

public:
    explicit frmImportDBF(QWidget *parent = nullptr);
    ~frmImportDBF() override;

    // Opens the window, or brings the open one forward unchanged.
    static void bringForward();
    // "Ακύρωση" of the grid's pop-up: undoes the pairing of the row last offered.
    static void mnuCancelField_Click();

    // The format of a dragged source field.
    static const QString DragFormat;

    [[nodiscard]] bool running() const { return m_running; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FillTables();
    void FillCombo();
    void FillSourceFields(const QString &table);
    void FillTargetFields(const QString &table);
    void ListView2_DblClick();
    void lvPinakes_DblClick();
    void Command1_Click();
    void Command2_Click();
    void ShowProgress(int percent);
    void startDrag(const QPoint &viewportPos);
    void AutoScrollDrag(double xTwips, double yTwips);
    void PlaceDragGhost();
    void dropField(const QString &field, const QPoint &viewportPos);
    void showCancelPopup(const QPoint &viewportPos);
    void setRunning(bool running);
    QMenu *popupMenu();

    QLabel *m_lblfrom = nullptr;
    QLabel *m_lblto = nullptr;
    QGroupBox *m_frame1 = nullptr;
    QGroupBox *m_frame2 = nullptr;
    QGroupBox *m_frame3 = nullptr;
    QGroupBox *m_frame4 = nullptr;
    QTreeWidget *m_listView2 = nullptr;
    QTreeWidget *m_lvPinakes = nullptr;
    QLabel *m_lblCountOne = nullptr;
    QLabel *m_label3 = nullptr;
    QLabel *m_label2 = nullptr;
    QLabel *m_label1 = nullptr;
    QTableWidget *m_source = nullptr;
    QTableWidget *m_target = nullptr;
    QLineEdit *m_text1 = nullptr;
    QComboBox *m_combo1 = nullptr;
    QPushButton *m_command1 = nullptr;
    QPushButton *m_command2 = nullptr;
    QPushButton *m_command3 = nullptr;
    QProgressBar *m_progressBar1 = nullptr;
    QStatusBar *m_statusBar1 = nullptr;
    QLabel *m_panel1 = nullptr;
    QLabel *m_panel2 = nullptr;
    QMenu *m_ownMenu = nullptr;

    bool m_closeOnActivate = false;
    int m_dragRow = -1;
    int m_dragCol = 0;
    int m_nowRow = -1;
    bool m_running = false;
    // Set by a close while the run works on its own thread, which asks it at every record.
    std::atomic<bool> m_stop = false;
    bool m_closeAfterRun = false;
};
