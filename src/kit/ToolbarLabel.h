#pragma once

#include <QLabel>

// A picture label of a window's command bar: a click on an enabled label runs its command;
// a disabled one shows its picture greyed and reacts to nothing. Given the focus
// (FormKit::reachedByKeys), Space and Enter press it as a click does.
class ToolbarLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ToolbarLabel(QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_pressed = false;
};
