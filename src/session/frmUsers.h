#pragma once

#include <QWidget>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QMenu;
class QAction;
class QPushButton;
class QTreeWidget;

// Users and rights groups: list, add, edit and delete the users who may log in.
class frmUsers : public QWidget
{
    Q_OBJECT

public:
    explicit frmUsers(QWidget *parent = nullptr);

    // Commands of the list's pop-up menu.
    void mnuDeleteUser_Click();
    void mnuEditUser_Click();
    void mnuNewUser_Click();

private:
    void FillList();
    void showSystemLock();
    void showPopup(const QPoint &pos);
    void Command1_Click();
    void setEditing(bool on);
    [[nodiscard]] qint64 selectedAa() const;
    void refuse(const QString &text, QWidget *focus);

    QTreeWidget *m_list = nullptr;
    QGroupBox *m_frame = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_password = nullptr;
    QComboBox *m_group = nullptr;
    QPushButton *m_save = nullptr;
    QMenu *m_menu = nullptr;
    QAction *m_newUser = nullptr;
    QAction *m_editUser = nullptr;
    QAction *m_deleteUser = nullptr;

    bool EditMode = false;
    qint64 m_editAa = 0; // the user being edited
    QString m_editName;  // its name when the edit began
};
