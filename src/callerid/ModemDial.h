#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>

class SerialPort;
class SerialTimer;

// One dial through a modem: opens the port, sends "AT" and "ATX3", waits for the modem to
// answer, sends the dial string, then gives the modem time to dial. A modem that stays silent
// ends the dial with a message instead of waiting for ever.
class ModemDial : public QObject
{
    Q_OBJECT

public:
    // How long the modem has to answer "AT" and "ATX3".
    static constexpr int kAnswerMs = 5000;
    // How long dialling takes before the handset is the user's.
    static constexpr int kDialMs = 7000;

    ModemDial(SerialPort &port, QObject *parent = nullptr);
    ~ModemDial() override;

    // Starts a dial on the device; "ATDT " + number + ";H" follows the modem's answer.
    void start(const QString &device, const QString &number);
    // Stops waiting (hang-up, window closed); the port is the caller's to close.
    void cancel();
    [[nodiscard]] bool running() const { return m_state != State::Idle; }

signals:
    // The dial string went out and the modem had its time.
    void dialled();
    // The dial did not happen; the message says why. The port is closed.
    void failed(const QString &message);

private:
    enum class State { Idle, Answer, Dialling };
    void received();
    void fail(const QString &message);

    SerialPort &m_port;
    std::unique_ptr<SerialTimer> m_timer;
    State m_state = State::Idle;
    QByteArray m_dialString;
};
