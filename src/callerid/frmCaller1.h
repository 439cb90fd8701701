#pragma once

#include "callerid/DialWindow.h"

#include <QByteArray>
#include <QStringList>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class SerialTimer;

// The dial pad: the user types a number and dials it through the modem (without the dialling
// prefix); picking a port in its list, or typing a device path, tests the modem there and
// stores the port as the modem's ("Settings"/"ModemPort").
class frmCaller1 : public DialWindow
{
    Q_OBJECT

public:
    // How long a modem test listens: this many ticks of the window's one-second timer.
    static constexpr int kTestTicks = 3;

    explicit frmCaller1(QWidget *parent = nullptr);
    ~frmCaller1() override;

    // The ports that open, in the system's order.
    [[nodiscard]] QStringList PortTests();
    // A modem test is listening.
    [[nodiscard]] bool testing() const { return m_ticks > 0; }

protected:
    void dialClicked() override;
    void done(int result) override;

private:
    void Combo1_Click(const QString &device);
    void Timer1_Timer();
    void endTest();

    bool m_loading = true;
    QString m_modemPort;
    QString m_testPort;
    QByteArray m_collected;
    int m_ticks = 0;
    std::unique_ptr<SerialTimer> m_timer1;
    QLineEdit *m_text1;
    QLineEdit *m_text2;
    QComboBox *m_combo;
    QLabel *m_status;
};
