#pragma once

#include <QWidget>

class DateBox;
class QPushButton;

// Deletes every appointment and every logged call dated on or before a chosen day.
class frmFixFiles : public QWidget
{
    Q_OBJECT

public:
    explicit frmFixFiles(QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Command1_Click();

    DateBox *m_txtDate = nullptr;
    QPushButton *m_command1 = nullptr;
    bool m_shown = false;
};
