#pragma once

#include <QDialog>
#include <memory>
#include <optional>

class ModemDial;
class QLabel;
class QLineEdit;
class QToolButton;
class SerialPort;

// What the dial pad and the card dialler share: the yellow number field, the green handset
// that dials and the red one that hangs up, each with a grey cover while it cannot be used,
// and the dial through the modem.
class DialWindow : public QDialog
{
    Q_OBJECT

public:
    ~DialWindow() override;

    // A call is up: the dial handset is covered and the port is open.
    [[nodiscard]] bool callUp() const;
    [[nodiscard]] bool dialling() const;

protected:
    DialWindow(const QString &name, int heightTwips, const QString &dialName,
               const QString &hangUpName, QWidget *parent);

    // Dials the number through the modem on the device; a number that is not all dial
    // characters is refused with a message (false).
    bool Dial(const QString &device, const QString &number);
    void hangUp();
    void done(int result) override;
    [[nodiscard]] SerialPort &port() { return *m_port; }
    void setHangUpCovered(bool covered);
    // Enter in the number box dials, as the green handset does; Tab goes on from the box to
    // the green handset and the red one, which Space and Enter press.
    void dialsOnEnter(QLineEdit *number);

    // The green handset was clicked while it was free.
    virtual void dialClicked() = 0;

private:
    void showCall(bool up);

    std::unique_ptr<SerialPort> m_port;
    ModemDial *m_dial;
    QToolButton *m_dialButton;
    QToolButton *m_hangUpButton;
    QLabel *m_dialCover;
    QLabel *m_hangUpCover;
};
