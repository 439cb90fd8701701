#pragma once

#include <QDialog>

class QLineEdit;

// The owner's letterhead details: name (required), address, telephone, e-mail.
class frmOwner : public QDialog
{
    Q_OBJECT
public:
    frmOwner();

    void Command1_Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLineEdit *m_name = nullptr;
    QLineEdit *m_address = nullptr;
    QLineEdit *m_phone = nullptr;
    QLineEdit *m_email = nullptr;
};
