#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;

// Sets the number the next order ticket carries.
class frmFixaa : public QWidget
{
    Q_OBJECT
public:
    frmFixaa();

    // Brings the window forward in the main window, loading it when it is not open.
    static frmFixaa *showWindow();

    void Command1_Click();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_number = nullptr;
    QPushButton *m_update = nullptr;
    bool m_shown = false;
};
