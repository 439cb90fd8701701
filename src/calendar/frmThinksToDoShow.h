#pragma once

#include <QWidget>

class QAction;
class QComboBox;
class QLabel;
class QTreeWidget;

// "Εμφάνιση Εργασιών": the to-dos of every user or of one, with new, edit and delete through
// the to-do window and the printed list of the logged-in user's to-dos.
class frmThinksToDoShow : public QWidget
{
    Q_OBJECT
public:
    frmThinksToDoShow();

    // Loads the window when it is not open and puts it in front.
    static frmThinksToDoShow *bringForward();

    void FillUsers();
    void FillList();

    // The toolbar's and the labels' commands.
    void newToDo();
    void editToDo();
    void deleteToDo();
    void printList();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // Disabled while the to-do editor it opened is open; brought forward, it brings the editor.
    void waitForEditor();

    QComboBox *m_filter = nullptr;
    QLabel *m_label1 = nullptr;
    QTreeWidget *m_list = nullptr;
    QAction *m_new = nullptr;
    QAction *m_edit = nullptr;
    QAction *m_delete = nullptr;
};
