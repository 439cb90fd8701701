#pragma once

#include <QPushButton>

// A command button with its picture above its caption, as the data-entry windows have them.
// Space and Enter press it, in a window that is no dialog too; its caption is its accessible
// name.
class PictureButton : public QPushButton
{
    Q_OBJECT
public:
    PictureButton(const QIcon &icon, const QString &caption, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};
