#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

// The shared body of the two field definition windows: frames of rows, each row a caption
// box and (mostly) a flag box bound to its own column of the CustomFields row. The window
// writes exactly the columns of its rows, nothing else of the row.
class FieldDefsWindow : public QWidget
{
    Q_OBJECT
public:
    // The "Επικύρωση" button: writes the captions as typed and the flags, then closes.
    // A failed write keeps the window open with the edits. When the row could not be read
    // at loading, nothing is written: the boxes never held the row's values.
    void save();

protected:
    explicit FieldDefsWindow(QWidget *parent = nullptr);

    struct Row
    {
        QLineEdit *text = nullptr;
        QCheckBox *check = nullptr;
        QString captionColumn;
        QString flagColumn; // empty: the row has no flag
    };

    QGroupBox *addFrame(const QString &name, const QString &caption, int left, int top, int width,
                        int height);
    // The "Περιγραφή" / "ΕΝ" heading row at the top of a frame.
    void addHeading(QGroupBox *frame);
    // A row at `top`: label, caption box `textName` and, with a flag column, check box
    // `checkName` at `checkLeft`.
    Row &addRow(QGroupBox *frame, const QString &label, int top, int labelWidth,
                const QString &textName, int textWidth, const QString &captionColumn,
                const QString &checkName = QString(), int checkLeft = 0,
                const QString &flagColumn = QString());
    QPushButton *addConfirmButton(int left, int top, int width, int height);
    // Fills the boxes from the row (a Null caption gives an empty box, a Null flag a clear box).
    void load();

    // Sets the tab order to the given chain.
    void chainTabOrder(const QList<QWidget *> &chain);

    QList<Row> m_rows;

private:
    [[nodiscard]] QStringList columns() const;

    bool m_loaded = false;
};
