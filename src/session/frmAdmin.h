#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;

// Changes the password the log-in mode relies on: the entry password, or in user log-in mode
// the password of the fixed "Admin" account.
class frmAdmin : public QWidget
{
    Q_OBJECT

public:
    explicit frmAdmin(QWidget *parent = nullptr);

private:
    void Command1_Click();
    void refuse(const QString &text, QLineEdit *focus);

    QLineEdit *m_old = nullptr;
    QLineEdit *m_new = nullptr;
    QLineEdit *m_confirm = nullptr;
    QPushButton *m_command1 = nullptr;
};
