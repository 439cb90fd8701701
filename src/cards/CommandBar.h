#pragma once

#include <QObject>
#include <array>

class QLabel;
class ToolbarLabel;

// The card window's command bar: the picture labels lblClick(0..12) over the strip lbloff,
// and the pictures ImgButton(1..35) that lie over them: the hover picture of command k is
// ImgButton(k), the pressed one ImgButton(k + 11), the greyed one ImgButton(k + 23) (for
// the exit command 11, ImgButton(35)). The pointer coming onto a command plays "NIMOver.wav"
// once, a press "NIMClick.wav".
class CommandBar : public QObject
{
    Q_OBJECT
public:
    CommandBar(const std::array<ToolbarLabel *, 13> &labels, QWidget *strip);
    // Builds the strip and the thirteen labels on the window, at their places, with their
    // round pictures and tips.
    static CommandBar *build(QWidget *window);

    // Enables or disables command k (1..11), showing its greyed picture while disabled.
    void setEnabled(int k, bool enabled);
    [[nodiscard]] bool isEnabled(int k) const;
    // The tip command k shows when pointed at (why it is off, for one).
    void setTip(int k, const QString &tip);
    // Adding or editing: only save (9) and cancel (10) work.
    void editState();
    // Every hover, pressed and greyed picture hidden (the labels keep their state).
    void hideAll();
    // Every hover and pressed picture hidden; the greyed ones stay as the labels' state has them.
    void hideLit();
    void hidePressed(int k);
    // ImgButton(index), or nullptr where a command has no picture.
    [[nodiscard]] QLabel *picture(int index) const;

signals:
    // Label k (0..12) was clicked.
    void clicked(int k);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    [[nodiscard]] static int greyedIndex(int k) { return k == 11 ? 35 : k + 23; }
    void show(int index, bool shown);
    [[nodiscard]] bool shown(int index) const;

    std::array<ToolbarLabel *, 13> m_labels{};
    QWidget *m_strip = nullptr;
    std::array<QLabel *, 36> m_pictures{};
};
