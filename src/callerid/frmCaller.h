#pragma once

#include "callerid/DialWindow.h"

class QLabel;
class QLineEdit;

// The card dialler: opened by a card's telephone button with that telephone's number, it dials
// at once, with the dialling prefix ("Settings"/"Prefix") in front.
class frmCaller : public DialWindow
{
    Q_OBJECT

public:
    explicit frmCaller(QWidget *parent = nullptr);

    // The number to dial (the card window puts the telephone's text here unchanged).
    void setText1(const QString &number);
    [[nodiscard]] QString text1() const;
    // Dial when the window comes up.
    void setCallNow(bool callNow) { m_callNow = callNow; }
    [[nodiscard]] bool callNow() const { return m_callNow; }

protected:
    void showEvent(QShowEvent *event) override;
    void dialClicked() override;
    void done(int result) override;

private:
    void Form_Activate();
    void dialStored();

    bool m_callNow = false;
    QString m_modemPort;
    QLineEdit *m_text1;
    QLabel *m_label3;
};
