#pragma once

#include <QDialog>
#include <memory>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class SerialPort;

// A caller-ID line's port set-up: lists the serial ports (or takes a typed device path), asks the
// modem on a picked port to identify itself ("ATI3") and stores the port in the line's setting when
// a modem answers. Line 1 is this window; line 2 is frmOptions2.
class frmOptions : public QDialog
{
    Q_OBJECT

public:
    explicit frmOptions(QWidget *parent = nullptr);
    ~frmOptions() override;

    // The setting the window stores ("ComPort" or "ComPort2").
    [[nodiscard]] QString settingKey() const;

protected:
    frmOptions(int line, QWidget *parent);
    void done(int result) override;

private:
    void Combo1_Click(const QString &device);
    void ProbeModem();
    void cmdOpenPort_Click();
    void CheckModemReply(const QString &text);
    void received();
    void clearReply();

    int m_line;
    QString m_device;
    // The replies gathered since the last verdict, as the port sent them.
    QString m_reply;
    std::unique_ptr<SerialPort> m_port;
    QComboBox *m_combo;
    QLabel *m_label5;
    QLabel *m_label6;
    QPlainTextEdit *m_output;
    QPushButton *m_openPort;
};
