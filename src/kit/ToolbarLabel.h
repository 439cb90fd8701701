#pragma once

#include <QLabel>

// A picture label of a window's command bar: a click on an enabled label runs its command;
// a disabled one shows its picture greyed and reacts to nothing.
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

private:
    bool m_pressed = false;
};
