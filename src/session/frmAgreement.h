#pragma once

#include <QDialog>

// The end-user terms, shown at start until they are accepted.
class frmAgreement : public QDialog
{
    Q_OBJECT
public:
    frmAgreement();

    void Command1_Click();
    void Command2_Click();
};
