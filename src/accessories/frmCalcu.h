#pragma once

#include "accessories/CalcEngine.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

// The calculator: one window for the run, its keys worked by mouse or, while "=" has the
// focus, from the keyboard.
class frmCalcu : public QWidget
{
    Q_OBJECT

public:
    explicit frmCalcu(QWidget *parent = nullptr);

    // Brings the calculator forward, loading it first when it is closed.
    static frmCalcu *bringForward();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPushButton *key(const QString &name, const QString &caption, int left, int top,
                     int width = 495);
    // Shows the engine's state and gives the "=" key the focus when asked.
    void show(bool focusBack);
    void cmdEqual_Click();

    CalcEngine &m_engine;
    QLineEdit *m_display = nullptr;
    QLabel *m_mem = nullptr;
    QPushButton *m_equal = nullptr;
};
