#pragma once

#include <QDialog>

class QLineEdit;

// The mail account the merged e-mails go out through: server, user and sender's address.
// The password is not here: each run asks for it and forgets it.
class MergeMailSettings : public QDialog
{
    Q_OBJECT

public:
    explicit MergeMailSettings(QWidget *parent = nullptr);

    // Checks and saves; the dialog stays open on a value it cannot take.
    void accept() override;

private:
    QLineEdit *m_server = nullptr;
    QLineEdit *m_user = nullptr;
    QLineEdit *m_from = nullptr;
};
