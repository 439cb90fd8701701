#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;

// The entry-password window: hands over to the user log-in in that mode, admits at once when
// no entry password is set, or asks for it.
class frmLogin : public QWidget
{
    Q_OBJECT
public:
    frmLogin();

    // Shows the window and decides at once how the user gets in.
    void Start();

    bool LoginSucceeded = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void check();
    void admit();

    QLineEdit *m_password = nullptr;
    QLabel *m_wrong = nullptr;
    QString m_stored;
    bool m_handedOver = false;
};
