#pragma once

#include <QLabel>

// A picture label that acts as a command button (the windows' lblClick actions).
class ClickLabel : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};
