#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

// User log-in: the fixed "Admin" account or a row of the users file. Shown at start in user
// log-in mode and again after each log-off; a successful log-in opens the main window.
class frmLogon : public QDialog
{
    Q_OBJECT

public:
    explicit frmLogon(QWidget *parent = nullptr);

signals:
    // Emitted once the user is admitted and the log-in state is set.
    void admitted();

private:
    void Command1_Click();
    void Command2_Click();
    void ShowStatus(const QString &text);
    void logOn(int group);

    QLabel *m_label1 = nullptr;
    QLabel *m_label2 = nullptr;
    QLineEdit *m_text1 = nullptr;
    QLineEdit *m_text2 = nullptr;
    QPushButton *m_command1 = nullptr;
    QPushButton *m_command2 = nullptr;
    QStatusBar *m_statusBar = nullptr;
};
